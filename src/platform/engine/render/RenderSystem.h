#pragma once
// The renderer's place in the engine. Owns the render server and a device
// (GL for a window or the offscreen driver, null for --headless and tests),
// and at the frame's render step (9) brings the server up to date with the
// render components, draws every camera, runs the image chain, draws the UI
// through whoever painted it, writes a pending screenshot, and presents.
//
// Made once per engine; it registers itself as a system and as the
// RenderSystem service and undoes both when destroyed (before the engine).
// Components sign in and out as they are enabled and disabled, so only
// active renderers cost anything.
//
//   auto render = std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderDevice>());

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/render/RenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rm {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderSystem : public EngineSystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* of(Engine& engine);

    RenderServer& server() { return m_server; }
    RenderDevice& device() { return *m_device; }
    Engine& engine() const { return m_engine; }

    // Drawable size in pixels (HiDPI: larger than the window's points).
    void setScreenSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setQuality(int index) { m_server.setQuality(index); }
    int quality() const { return m_server.quality(); }

    // Off for a headless run, which shows nobody anything: the render step
    // then skips the components' sync, the UI paint and the device, and only
    // presents. Components keep signing in, so turning it on again draws.
    void setDrawing(bool on) { m_drawing = on; }
    bool drawing() const { return m_drawing; }

    void onRender(Engine& engine) override;
    // After a scene change the next render frees the old scene's uploads,
    // then hands the heap's free pages back to the system.
    void onSceneLoaded(Engine& engine, Scene& scene) override;
    const FrameStats& lastStats() const { return m_stats; }

    // Called each frame to fill the UI batch (the UI toolkit's painter).
    void setUiPainter(std::function<void(UiBatch&, RenderDevice&)> painter) { m_uiPainter = std::move(painter); }
    // Called after the frame is drawn (the window swaps buffers there).
    void setPresent(std::function<void()> present) { m_present = std::move(present); }

    // Writes the next finished frame to a PNG. The result arrives with that
    // frame: empty on success, otherwise what went wrong.
    void requestScreenshot(std::string path);
    bool screenshotPending() const { return !m_screenshotPath.empty(); }
    const std::string& lastScreenshotError() const { return m_screenshotError; }
    // Writes RGBA rows (top first) as a PNG; empty on success.
    static std::string writePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba);

    // For a component's onRenderImage: draws the picture through `material`.
    static void blit(const ImagePass& pass, const Material* material);

    // Components sign in and out.
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(Camera* c);
    void remove(Camera* c);
    void add(Light* l);
    void remove(Light* l);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    size_t rendererCount() const { return m_renderers.size(); }
    const std::vector<Camera*>& cameras() const { return m_cameras; }

private:
    Engine& m_engine;
    std::unique_ptr<RenderDevice> m_device;
    RenderServer m_server;
    int m_width = 1280, m_height = 720;
    bool m_drawing = true;
    bool m_trimPending = false;
    FrameStats m_stats;
    std::function<void(UiBatch&, RenderDevice&)> m_uiPainter;
    std::function<void()> m_present;
    UiBatch m_ui;
    std::string m_screenshotPath, m_screenshotError;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<ParticleSystem*> m_particles;

    void runImagePasses(RenderDevice& device);
};

} // namespace rm
