/*
 * Once a frame onRender pulls the state of the signed-in components into the render server, has
 * the UI batch filled, and lets the server draw both; the server calls back into runImagePasses
 * for the full-screen effects. The component lists hold plain pointers they do not own, so a
 * component has to sign out before it dies. Whatever is still listed when the system goes is
 * detached by the destructor.
 */
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"

#include <stb_image_write.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rm {
namespace {
template <class T> void erase(std::vector<T*>& v, T* x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }
} // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderDevice> device)
    : m_engine(engine), m_device(std::move(device)) {
    m_engine.addSystem(this);
    m_engine.setService<RenderSystem>(this);
}

RenderSystem::~RenderSystem() {
    // detachSystem must not call remove() from these loops: erasing from the list being walked
    // would invalidate the iterator.
    for (MeshRenderer* r : m_renderers) r->detachSystem();
    for (Camera* c : m_cameras) c->detachSystem();
    for (Light* l : m_lights) l->detachSystem();
    for (ParticleSystem* p : m_particles) p->detachSystem();
    m_server.releaseDevice();
    // Cleared only if the service is still this object, so one registered later keeps its place.
    if (m_engine.service<RenderSystem>() == this) m_engine.setService<RenderSystem>(nullptr);
    m_engine.removeSystem(this);
}

RenderSystem* RenderSystem::of(Engine& engine) { return engine.service<RenderSystem>(); }

void RenderSystem::setScreenSize(int width, int height) {
    // A 0 x 0 size becomes 1 x 1, so width over height never divides by zero.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void RenderSystem::add(MeshRenderer* r) { m_renderers.push_back(r); }
void RenderSystem::remove(MeshRenderer* r) { erase(m_renderers, r); }
void RenderSystem::add(Camera* c) { m_cameras.push_back(c); }
void RenderSystem::remove(Camera* c) { erase(m_cameras, c); }
void RenderSystem::add(Light* l) { m_lights.push_back(l); }
void RenderSystem::remove(Light* l) { erase(m_lights, l); }
void RenderSystem::add(ParticleSystem* p) { m_particles.push_back(p); }
void RenderSystem::remove(ParticleSystem* p) { erase(m_particles, p); }

void RenderSystem::requestScreenshot(std::string path) {
    // There is one slot: a second request before the next drawn frame replaces the first. The
    // error is empty while the request waits, so it means success only once screenshotPending() is
    // false.
    m_screenshotPath = std::move(path);
    m_screenshotError.clear();
}

void RenderSystem::blit(const ImagePass& pass, const Material* material) {
    if (auto* device = static_cast<RenderDevice*>(pass.device)) device->blit(pass, material);
}

void RenderSystem::runImagePasses(RenderDevice& device) {
    // Sorting a copy leaves m_cameras in sign-in order and keeps this loop valid if an effect
    // signs a camera in or out. The sort is stable: cameras A, B, C with depths 1, 0, 1 run as B,
    // A, C.
    std::vector<Camera*> order = m_cameras;
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : order) {
        if (cam->drawOverUi) continue;  // drawn after the chain, onto the window
        for (Component* effect : cam->imageEffects()) {
            ImagePass pass = device.beginImagePass();
            effect->onRenderImage(pass);
            device.endImagePass(pass);
        }
    }
}

void RenderSystem::onSceneLoaded(Engine&, Scene&) {
    m_trimPending = true;
    if (m_device) m_device->sceneChanged();
}

void RenderSystem::onRender(Engine&) {
    // The heap keeps what a scene freed as its own; the level after would
    // find it again, but resident memory should show what is in use.
    auto trim = [this] {
        if (!m_trimPending) return;
        m_trimPending = false;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    };
    // With drawing off a requested screenshot stays pending until drawing is on again.
    if (!m_drawing) {
        trim();
        if (m_present) m_present();
        return;
    }
    for (MeshRenderer* r : m_renderers) r->sync();
    for (Camera* c : m_cameras) c->sync();
    for (Light* l : m_lights) l->sync();
    for (ParticleSystem* p : m_particles) p->sync();

    m_ui.clear();
    if (m_uiPainter) m_uiPainter(m_ui, *m_device);
    m_stats = m_server.render(*m_device, m_width, m_height, [this](RenderDevice& d) { runImagePasses(d); }, &m_ui);
    trim();

    if (!m_screenshotPath.empty()) {
        std::string path = std::move(m_screenshotPath);
        // A moved-from string may still hold text, so it is cleared to end the request; a failed
        // save is not retried.
        m_screenshotPath.clear();
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // Read before presenting, since a buffer swap may leave the back buffer undefined.
        if (!m_device->readPixels(w, h, rgba))
            m_screenshotError = "no picture to save: the " + m_device->name() + " render device draws no pixels";
        else
            m_screenshotError = writePng(path, w, h, std::move(rgba));
        if (m_screenshotError.empty())
            Log::infof("screenshot saved to {}", path);
        else
            Log::warningf("screenshot {} not saved: {}", path, m_screenshotError);
    }
    if (m_present) m_present();
}

std::string RenderSystem::writePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
    // Signs are checked before the casts, and size_t keeps the product from overflowing int. A
    // 1280 x 720 picture needs 3686400 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return "the picture is empty";
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no use for alpha
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write " + path;
    return {};
}

} // namespace rm
