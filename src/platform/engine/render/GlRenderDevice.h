#pragma once
// The OpenGL 3.3 core device. Needs a current context (the app's window or
// the offscreen driver's) when created and whenever it is used; `create`
// returns null with the reason when the context is too old or the UI's
// shader will not build. The other programs build when first drawn with
// (a shader that will not build is logged once and its draws skipped),
// and lit variants idle for half a minute are deleted.
//
// The world is drawn into a target at the preset's render scale (with
// multisampling when asked), run through the image chain, stretched onto
// the window, and the UI is drawn over it at full resolution. The window
// has no depth of its own: with none the software driver copies and
// paints onto it through its scanline paths, and the targets are kept in
// its byte order so their copy takes that path. On a window with depth
// (REDMESA_WINDOW_DEPTH set, the reference those pictures are checked
// against) the world goes straight onto it at full scale without
// multisampling, and is copied out only for an image pass that draws. The shadow map is drawn
// again only when the server's revision of it moves. The sky comes after
// the opaque world, where nothing covers the far plane. Views marked
// overUi come after the UI, at the window's resolution, in a target of
// their own (multisampled when the preset is) laid over the window inside
// their viewport; on a window with depth and without multisampling,
// straight onto it after a depth clear.

#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/GlRenderTargets.h"
#include "platform/engine/render/RenderDevice.h"

#include <map>
#include <set>
#include <memory>

namespace rm {

class GlRenderDevice : public RenderDevice {
public:
    static std::unique_ptr<GlRenderDevice> create(std::string& error);
    ~GlRenderDevice() override;

    std::string name() const override;
    bool drawsPixels() const override { return true; }
    // Which lit program draws a case: cases that compile to the same code share one.
    // points is how many lamps reach the draw; fog, whether any of it lies past the fog's start.
    // emissive: the material has a share of colour that ignores light.
    static uint32_t litVariantKey(int pattern, bool unlit, int shadowTaps, int points, bool specular, bool fog = true,
                                  bool emissive = false);
    // Whether a lit case works out the sun, the sky's light and the fog per
    // vertex (no highlight, which changes across a face): the pixels then
    // pay only for the pattern, the shadow's compare and the lamps.
    static bool litPerVertex(bool unlit, bool specular);
    // The lamp count a variant is compiled for: 0, 1, 2, 4 or 8. The loop
    // then runs to a constant and unrolls, each lamp read at a fixed index;
    // a run-time index costs a software rasteriser a gather per pixel.
    static int pointSlots(int points);
    // The sky's gradient as the sky shader reads it: `texels` RGBA texels
    // along 0.5 + 0.5 * sign(h) * sqrt(|h|) for the height h of a direction.
    static std::vector<uint8_t> skyStrip(const SkyData& sky, int texels);
    // How the copy of the world onto the window gives the picture. The
    // software driver copies a blue-first target onto a window without
    // depth on its scanline path, which on some windows writes red and blue
    // the other way round; a probe tells, at each size, which to use.
    enum class WindowCopy {
        Unprobed,
        Plain,           // the copy as it stands
        SwappedRedBlue,  // the copy exchanging red and blue, every pixel alike
        General,         // neither alike everywhere: red-first targets, the general path
    };
    // The verdict on the window read back after a pure red was copied onto it.
    static WindowCopy judgeWindowCopy(const std::vector<uint8_t>& rgba);

    DeviceMesh createMesh(const Mesh& mesh) override;
    void updateMesh(DeviceMesh id, const Mesh& mesh) override;
    void destroyMesh(DeviceMesh id) override;
    DeviceTexture createTexture(int width, int height, const uint8_t* rgba, bool smooth) override;
    void updateTexture(DeviceTexture id, int width, int height, const uint8_t* rgba) override;
    void destroyTexture(DeviceTexture id) override;
    // Kept as one red byte a pixel on the device, a quarter of RGBA.
    DeviceTexture createCoverageTexture(int width, int height, const uint8_t* coverage) override;
    void updateCoverageTexture(DeviceTexture id, int width, int height, const uint8_t* coverage) override;

    void beginFrame(const FrameSetup& setup) override;
    void renderShadow(const ShadowView& shadow) override;
    void renderView(const ViewData& view) override;
    ImagePass beginImagePass() override;
    void blit(const ImagePass& pass, const Material* material) override;
    void endImagePass(const ImagePass& pass) override;
    void drawUi(const UiBatch& batch) override;
    void endFrame() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void finish() override;
    // Deletes every lit variant: a level's patterns and lamp counts are its
    // own, and a program costs the software driver about 1.4 MB.
    void sceneChanged() override;

private:
    GlRenderDevice() = default;
    struct GlMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        size_t vboBytes = 0, iboBytes = 0;
    };
    struct Region {
        int x = 0, y = 0, w = 1, h = 1;  // pixels of a target
    };

    std::string m_renderer;
    GlProgram m_lit, m_shadow, m_sky, m_ui;
    GlProgram m_uiFlat;  // the UI's untextured rectangles, the same pixels for less work
    GlProgram m_post[3];  // by mode: copy, blood, vignette
    std::string m_postSource[3];
    GlProgram m_windowCopyPlain;  // the copy onto the window, over its rectangle
    GlProgram m_copySwapped;      // ...exchanging red and blue
    std::string m_copySwappedSource;
    WindowCopy m_windowCopy = WindowCopy::Unprobed;
    int m_probed[4] = {0, 0, 0, 0};  // the scene's and the window's sizes it was probed at
    // Copies a pure red of the scene's size onto the window as compose does and reads it back.
    WindowCopy probeWindowCopy(int w, int h);
    void bindWindowForCopy();
    DeviceTexture makeTexture(int width, int height, unsigned format, const uint8_t* pixels, bool smooth);
    void refillTexture(DeviceTexture id, int width, int height, unsigned format, const uint8_t* pixels);
    // Lit programs compiled for one pattern and one set of lighting switches,
    // made on first use; m_lit (all switches uniform) stands in for any
    // that fails to build, and is built only then.
    std::map<uint32_t, GlProgram> m_litVariants;
    // REDMESA_GENERAL_LIT set: every lit draw goes through m_lit, the
    // reference the variants' pictures are checked against.
    bool m_generalLit = false;
    // REDMESA_PIXEL_LIT set: no case is lit per vertex, the reference for
    // the pictures of those that are.
    bool m_pixelLit = false;
    // The frame each variant last drew in: one idle for a while (another
    // level's pattern) is deleted, as each costs the driver about a megabyte.
    std::map<uint32_t, uint64_t> m_variantUsed;
    uint64_t m_frames = 0;
    void dropIdleVariants(uint64_t idleFrames);
    // The GLSL compiler's built-in functions (about 6 MB on the software
    // driver) are made at the first compile and kept by the driver; they
    // are given back once no program has been built for a while, and the
    // next compile makes them again.
    bool m_canReleaseCompiler = false;  // GL 4.1 or ARB_ES2_compatibility
    bool m_compilerHeld = false;
    // REDMESA_KEEP_COMPILER_CODE unset: the driver's code generator gives
    // its resident code pages back with the compiler.
    bool m_releaseCompilerCode = true;
    size_t releaseCompilerCode() const;
    uint64_t m_lastBuildFrame = 0;
    bool build(GlProgram& p, const char* vertex, const char* fragment, std::string& error);
    void releaseIdleCompiler();
    GlProgram& litVariant(int pattern, bool unlit, int shadowTaps, int points, bool specular, bool fog, bool emissive);
    std::map<DeviceMesh, GlMesh> m_meshes;
    std::map<DeviceTexture, unsigned> m_textures;
    uint32_t m_nextId = 1;
    unsigned m_instanceVbo = 0;
    size_t m_instanceBytes = 0;
    unsigned m_emptyVao = 0;
    unsigned m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    unsigned m_white = 0;
    unsigned m_skyGradient = 0;  // the strip of m_skyColors, made on the first sky
    SkyData m_skyColors;

    FrameSetup m_setup;
    GlRenderTargets m_targets;
    bool m_windowDepth = false;  // the window has a depth buffer to draw the world in
    bool m_direct = false;       // this frame's world is drawn straight to the window
    bool m_copied = false;       // ...and an image pass has copied it out
    int m_sceneW = 0, m_sceneH = 0;  // the world's pixels this frame
    bool m_shadowReady = false;
    // The server's revision of what the shadow map holds (0 = nothing).
    uint64_t m_shadowRevision = 0;
    uint64_t m_stillRevision = 0;  // ...and of its static layer
    int m_current = 0;
    bool m_resolved = false, m_composed = false, m_passWrote = false;

    std::set<const GlProgram*> m_failed;  // programs that would not build, not tried again

    bool init(std::string& error);
    // Builds a program the first time something draws with it (only the
    // UI's is made up front: the first frames are the splash); false when
    // it would not build.
    bool ensure(GlProgram& p, const char* name, const char* vertex, const char* fragment);
    unsigned worldFbo() const;
    void resolve();
    void compose();
    static Region region(const Vec4& viewport, int width, int height);
    void drawView(const ViewData& view);
    void renderOverUi(const ViewData& view);
    void uploadInstances(const std::vector<InstanceData>& instances);
    void bindInstances(uint32_t firstInstance);
    void fillMesh(GlMesh& m, const Mesh& mesh);
};

} // namespace rm
