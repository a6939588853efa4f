#pragma once
// The GPU behind one interface, after the server has decided everything:
// meshes and textures by id, then each frame
//
//   beginFrame, renderShadow, renderView... (depth order),
//   beginImagePass/blit/endImagePass... (the full-screen chain),
//   drawUi, renderView... (the views marked overUi), endFrame
//
// GlRenderDevice draws with OpenGL 3.3 core; NullRenderDevice records the
// lists so tests and --headless runs need no display.

#include "platform/engine/render/ImagePass.h"
#include "platform/engine/render/RenderFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rm {

class Mesh;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual std::string name() const = 0;
    // False on the null device: nothing reaches a screen.
    virtual bool drawsPixels() const = 0;

    virtual DeviceMesh createMesh(const Mesh& mesh) = 0;
    virtual void updateMesh(DeviceMesh id, const Mesh& mesh) = 0;
    virtual void destroyMesh(DeviceMesh id) = 0;
    // RGBA8, rows bottom to top.
    virtual DeviceTexture createTexture(int width, int height, const uint8_t* rgba, bool smooth = true) = 0;
    // Replaces the whole picture, size included, under the same id.
    virtual void updateTexture(DeviceTexture id, int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(DeviceTexture id) = 0;
    // One byte a pixel, sampled as red (a glyph page's coverage), rows
    // bottom to top. A device that keeps only RGBA gets it spread out.
    virtual DeviceTexture createCoverageTexture(int width, int height, const uint8_t* coverage) {
        return createTexture(width, height, spread(width, height, coverage).data(), true);
    }
    virtual void updateCoverageTexture(DeviceTexture id, int width, int height, const uint8_t* coverage) {
        updateTexture(id, width, height, spread(width, height, coverage).data());
    }

    virtual void beginFrame(const FrameSetup& setup) = 0;
    virtual void renderShadow(const ShadowView& shadow) = 0;
    virtual void renderView(const ViewData& view) = 0;

    // One link of the image chain: `source` holds the picture so far. A
    // component draws it through a material into `destination` with blit;
    // if it draws nothing, the picture passes on unchanged.
    virtual ImagePass beginImagePass() = 0;
    virtual void blit(const ImagePass& pass, const Material* material) = 0;
    virtual void endImagePass(const ImagePass& pass) = 0;

    virtual void drawUi(const UiBatch& batch) = 0;
    virtual void endFrame() = 0;

    // The finished frame (after endFrame, before it is presented): RGBA8
    // rows top to bottom. False when the device has no pixels.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual void finish() {}
    // Another scene is live: what only the old one drew with may go. The
    // new scene's first frames make again whatever it needs.
    virtual void sceneChanged() {}

    const FrameStats& stats() const { return m_stats; }

protected:
    FrameStats m_stats;

    static std::vector<uint8_t> spread(int width, int height, const uint8_t* coverage) {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) rgba[i * 4] = coverage[i];
        return rgba;
    }
};

} // namespace rm
