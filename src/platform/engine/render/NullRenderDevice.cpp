/*
 * Stands in for a graphics device by recording what it is asked to draw. Between beginFrame and
 * endFrame, views, passes and calls collect in the building lists and counts in m_counting;
 * endFrame publishes them, so until then the published lists and stats are those of the frame
 * before. The shadow view and the UI batch are stored directly and change as soon as they are
 * passed in.
 */
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/Mesh.h"

namespace rm {

DeviceMesh NullRenderDevice::createMesh(const Mesh& mesh) {
    // Meshes and textures draw from one counter, so a mesh and a texture never get the same id.
    DeviceMesh id = m_nextId++;
    m_meshes[id] = mesh.triangleCount();
    return id;
}

void NullRenderDevice::updateMesh(DeviceMesh id, const Mesh& mesh) {
    if (auto it = m_meshes.find(id); it != m_meshes.end()) it->second = mesh.triangleCount();
}

void NullRenderDevice::destroyMesh(DeviceMesh id) { m_meshes.erase(id); }

DeviceTexture NullRenderDevice::createTexture(int, int, const uint8_t*, bool) {
    DeviceTexture id = m_nextId++;
    m_textures.insert(id);
    return id;
}

void NullRenderDevice::updateTexture(DeviceTexture, int, int, const uint8_t*) {}

void NullRenderDevice::destroyTexture(DeviceTexture id) { m_textures.erase(id); }

size_t NullRenderDevice::meshTriangles(DeviceMesh id) const {
    auto it = m_meshes.find(id);
    return it == m_meshes.end() ? 0 : it->second;
}

void NullRenderDevice::beginFrame(const FrameSetup& setup) {
    m_setup = setup;
    m_building.clear();
    m_passesBuilding.clear();
    m_callsBuilding.clear();
    m_shadow = {};
    m_ui.clear();
    m_counting = {};
}

void NullRenderDevice::renderShadow(const ShadowView& shadow) {
    m_shadow = shadow;
    m_callsBuilding.push_back(Call::Shadow);
    // A redraw counts when the revision differs from the last one seen, and these members outlive
    // the frame. The still revision is compared just inside that case, so it is noticed only when
    // the main revision changes too.
    if (shadow.size > 0 && shadow.revision != m_shadowRevision) {
        m_shadowRevision = shadow.revision;
        m_shadowRedraws++;
        if (shadow.stillRevision != m_stillRevision) {
            m_stillRevision = shadow.stillRevision;
            m_stillRedraws++;
        }
    }
    m_counting.shadowDrawCalls += int(shadow.draws.size());
}

void NullRenderDevice::renderView(const ViewData& view) {
    m_building.push_back(view);
    m_callsBuilding.push_back(Call::View);
    m_counting.views++;
    // The skybox counts as one draw: 5 commands with a sky make 6 calls.
    m_counting.worldDrawCalls += int(view.draws.size()) + (view.clear == ClearFlags::Skybox ? 1 : 0);
    // Widened before multiplying, so large instance counts do not overflow an int. 200 triangles
    // in 50 instances count as 10000.
    for (const DrawCommand& c : view.draws) m_counting.triangles += (long long)c.triangles * c.instanceCount;
}

ImagePass NullRenderDevice::beginImagePass() {
    ImagePass p;
    // The scaled size is cut down to whole pixels: 1280 x 720 at 0.75 gives 960 x 540.
    p.width = int(float(m_setup.width) * m_setup.renderScale);
    p.height = int(float(m_setup.height) * m_setup.renderScale);
    p.device = this;
    m_callsBuilding.push_back(Call::ImagePass);
    return p;
}

void NullRenderDevice::blit(const ImagePass&, const Material* material) {
    m_passesBuilding.push_back(material);
    m_counting.drawCalls++;
}

void NullRenderDevice::endImagePass(const ImagePass&) {}

void NullRenderDevice::drawUi(const UiBatch& batch) {
    m_ui = batch;
    m_callsBuilding.push_back(Call::Ui);
    m_counting.uiDrawCalls += int(batch.commands.size());
}

void NullRenderDevice::endFrame() {
    m_views = std::move(m_building);
    // A moved-from vector has no promised contents, so it is cleared explicitly.
    m_building.clear();
    m_passes = std::move(m_passesBuilding);
    m_passesBuilding.clear();
    m_calls = std::move(m_callsBuilding);
    m_callsBuilding.clear();
    // drawCalls already holds the blits; 1 blit, 3 world, 2 shadow and 1 UI call make 7.
    m_counting.drawCalls += m_counting.worldDrawCalls + m_counting.shadowDrawCalls + m_counting.uiDrawCalls;
    m_stats = m_counting;
    ++m_frames;
}

} // namespace rm
