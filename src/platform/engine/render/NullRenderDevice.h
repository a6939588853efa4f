#pragma once
// A device with no GPU: it keeps ids for meshes and textures and records
// each frame's views, shadow list, image passes and UI batch, so tests can
// check what would have been drawn and headless runs need no display.

#include "platform/engine/render/RenderDevice.h"

#include <map>
#include <set>

namespace rm {

class NullRenderDevice : public RenderDevice {
public:
    std::string name() const override { return "null"; }
    bool drawsPixels() const override { return false; }

    DeviceMesh createMesh(const Mesh& mesh) override;
    void updateMesh(DeviceMesh id, const Mesh& mesh) override;
    void destroyMesh(DeviceMesh id) override;
    DeviceTexture createTexture(int width, int height, const uint8_t* rgba, bool smooth) override;
    void updateTexture(DeviceTexture id, int width, int height, const uint8_t* rgba) override;
    void destroyTexture(DeviceTexture id) override;

    void beginFrame(const FrameSetup& setup) override;
    void renderShadow(const ShadowView& shadow) override;
    void renderView(const ViewData& view) override;
    ImagePass beginImagePass() override;
    void blit(const ImagePass& pass, const Material* material) override;
    void endImagePass(const ImagePass& pass) override;
    void drawUi(const UiBatch& batch) override;
    void endFrame() override;
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }

    // What a frame asked of the device, in the order asked.
    enum class Call { Shadow, View, ImagePass, Ui };

    // The last finished frame.
    const FrameSetup& setup() const { return m_setup; }
    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<ViewData>& views() const { return m_views; }
    const ShadowView& shadow() const { return m_shadow; }
    const UiBatch& ui() const { return m_ui; }
    // Materials the image chain drew through, in order (null = plain copy).
    const std::vector<const Material*>& passes() const { return m_passes; }
    int frames() const { return m_frames; }
    // Shadow maps a GPU would have drawn: frames whose shadow revision
    // differed from the one before.
    int shadowRedraws() const { return m_shadowRedraws; }
    // ...and of those, the ones that drew the static layer again.
    int stillShadowRedraws() const { return m_stillRedraws; }
    size_t liveMeshes() const { return m_meshes.size(); }
    size_t liveTextures() const { return m_textures.size(); }
    // Triangles of a live mesh, 0 when the id is unknown.
    size_t meshTriangles(DeviceMesh id) const;

private:
    uint32_t m_nextId = 1;
    std::map<DeviceMesh, size_t> m_meshes;
    std::set<DeviceTexture> m_textures;
    FrameSetup m_setup;
    std::vector<ViewData> m_views, m_building;
    ShadowView m_shadow;
    UiBatch m_ui;
    std::vector<const Material*> m_passes, m_passesBuilding;
    std::vector<Call> m_calls, m_callsBuilding;
    FrameStats m_counting;
    int m_frames = 0;
    int m_shadowRedraws = 0, m_stillRedraws = 0;
    uint64_t m_shadowRevision = 0, m_stillRevision = 0;
};

} // namespace rm
