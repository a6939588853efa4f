#pragma once
// The framebuffers the GL device draws into: the scene pair at the preset's
// render scale with its multisampled twin, the target of the views over the
// UI with its twin, and the sun's shadow map. Needs the device's context
// current whenever it is used; frees what it made when destroyed.

namespace rm {

class GlRenderTargets {
public:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
    };

    GlRenderTargets() = default;
    GlRenderTargets(const GlRenderTargets&) = delete;
    GlRenderTargets& operator=(const GlRenderTargets&) = delete;
    ~GlRenderTargets();

    // The scene pair at w×h, with `msaa` samples drawn first when above 1.
    void ensureScene(int w, int h, int msaa);
    // Whether the pair's colour is kept blue first (the window's order on
    // the software driver, whose scanline copy reads no other) or red first.
    // A change makes the pair again at its next ensureScene.
    void setBlueFirst(bool on);
    bool blueFirst() const { return m_blueFirst; }
    // The pair's second target, for an image pass to draw into.
    void ensureSecond();
    // Frees the pair while the world is drawn straight to the window.
    void releaseScene();
    const Target& scene(int i) const { return m_scene[i]; }
    int sceneWidth() const { return m_sceneW; }
    int sceneHeight() const { return m_sceneH; }
    // Where the world is drawn: the twin when there is one.
    unsigned sceneDrawFbo() const { return m_msaaFbo ? m_msaaFbo : m_scene[0].fbo; }
    // The twin's samples into scene(0); nothing without a twin.
    void resolveScene();

    // At the window's resolution, four samples when asked and the driver has them.
    void ensureOverlay(int w, int h, bool multisampled);
    const Target& overlay() const { return m_overlay; }
    int overlayWidth() const { return m_overlayW; }
    int overlayHeight() const { return m_overlayH; }
    unsigned overlayDrawFbo() const { return m_overlayMsaaFbo ? m_overlayMsaaFbo : m_overlay.fbo; }
    // The twin's samples inside the pixel rectangle into overlay().
    void resolveOverlay(int x, int y, int w, int h);
    // Frees it while those views go straight to the window.
    void releaseOverlay();

    // A size×size depth texture compared on sampling, and its framebuffer.
    void ensureShadow(int size);
    unsigned shadowFbo() const { return m_shadowFbo; }
    unsigned shadowTexture() const { return m_shadowTex; }
    int shadowSize() const { return m_shadowSize; }
    // A second map of that size for the casters that stand still, copied
    // under the moving ones each time those move.
    void ensureStillShadow();
    unsigned stillShadowFbo() const { return m_stillFbo; }

private:
    int m_sceneW = 0, m_sceneH = 0, m_sceneMsaa = 0;
    bool m_blueFirst = true;
    Target m_scene[2];
    unsigned m_msaaFbo = 0, m_msaaColor = 0, m_msaaDepth = 0;
    Target m_overlay;
    unsigned m_overlayMsaaFbo = 0, m_overlayMsaaColor = 0, m_overlayMsaaDepth = 0;
    int m_overlayW = 0, m_overlayH = 0;
    bool m_overlayMultisampled = false;
    unsigned m_shadowFbo = 0, m_shadowTex = 0;
    unsigned m_stillFbo = 0, m_stillTex = 0;
    int m_shadowSize = 0;

    void freeScene();
    void freeOverlay();
    void freeShadow();
};

} // namespace rm
