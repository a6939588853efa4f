/*
 * Measures how long the game's frames take along a fixed camera path, then times simpler loops on
 * the same machine to compare them with. Every loop follows one pattern: draw, swap, wait for the
 * device to finish, and store the elapsed time once the warm-up is over. The samples go through
 * summarize() and are printed at the end. The scene loop relies on the application's own present
 * step to wait for the device, whereas the bare loops do so themselves.
 */
#include "platform/engine/app/Timedemo.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Window.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GlBareLoop.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/RenderSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include <time.h>

namespace rm {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Processor time of every thread of the process (the rasteriser's too), in
// ms: a loaded machine stretches the clock far more than the work.
double cpuMs() {
    // Differences between two calls are what count; with several busy threads they can exceed the
    // elapsed clock time.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::string line(const char* label, const Timedemo::Figures& f) {
    // The rate comes from the median, so 8 ms prints as 125 fps, and an empty series prints 0
    // instead of dividing by zero.
    return fmt::format("  {:<22} median {:7.2f} ms   p95 {:7.2f} ms   p99 {:7.2f} ms   ({:.0f} fps)", label, f.median,
                       f.p95, f.p99, f.median > 0 ? 1000.0 / f.median : 0.0);
}

} // namespace

// Takes its samples by value because it sorts them. With no samples the figures keep their
// defaults.
Timedemo::Figures Timedemo::summarize(std::vector<double> ms) {
    Figures f;
    f.frames = ms.size();
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    // Nearest-rank percentile, always a time that was really measured: of 100 samples p95 is the
    // 95th smallest, index 94, and of 10 it is the largest.
    auto rank = [&](double p) {
        size_t i = size_t(std::ceil(p * double(ms.size()))) - 1;
        return ms[std::min(i, ms.size() - 1)];
    };
    // An even count averages the two middle samples: 4, 6, 8 and 20 give 7.
    f.median = ms.size() % 2 ? ms[ms.size() / 2] : 0.5 * (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]);
    f.p95 = rank(0.95);
    f.p99 = rank(0.99);
    double sum = 0;
    for (double v : ms) sum += v;
    f.mean = sum / double(ms.size());
    return f;
}

Timedemo::Timedemo(Application& app, RenderSystem& render, Window& window)
    : m_app(app), m_render(render), m_window(window) {}

// Needs a positive frame count, since the path position and the per-frame averages divide by it.
int Timedemo::run(int frames) {
    Engine& engine = m_app.engine();
    Camera* cam = Camera::main(engine);
    if (!cam) {
        GameObject* o = engine.createObject("TimedemoCamera");
        cam = o->addComponent<Camera>();
        // Runs one frame with the new camera in place before the sizes and bounds are read.
        m_app.frame(1.0f / 60.0f);
    }
    int width = 0, height = 0;
    m_window.drawableSize(width, height);
    m_render.setScreenSize(width, height);

    // The path: the extent of everything static, walked and then orbited.
    Bounds world = m_render.server().staticBounds();
    if (!world.valid()) world = Bounds{Vec3(-50, 0, -50), Vec3(50, 10, 50)};
    const Vec3 c = world.center();
    // The lower limit of 10 keeps the path from collapsing in a tiny or flat world.
    const Vec3 e = glm::max(world.extents(), Vec3(10.0f));
    const float ground = world.min.y;
    // Maps t from 0 to 1 onto the path. The first half walks along z at 1.7 above the ground while
    // looking from side to side: with c.z 0 and e.z 50 it goes from -35 to 35. The second half
    // circles the centre once from 14 up, at a radius of 27.5 if 50 is the larger extent. It
    // depends on t alone, so runs with the same frame count and bounds see the same views.
    auto pose = [&](float t, Vec3& eye, Vec3& target) {
        if (t < 0.5f) {
            float u = t / 0.5f;
            float z = c.z - e.z * 0.7f + u * e.z * 1.4f;
            eye = Vec3(c.x + std::sin(u * 9.0f) * 3.0f, ground + 1.7f, z);
            float yaw = std::sin(u * 6.2831853f * 2.0f) * 1.2f;
            target = eye + Vec3(std::sin(yaw), -0.05f, std::cos(yaw));
        } else {
            float u = (t - 0.5f) / 0.5f * 6.2831853f;
            float r = std::max(e.x, e.z) * 0.55f;
            eye = Vec3(c.x + std::cos(u) * r, ground + 14.0f, c.z + std::sin(u) * r);
            target = Vec3(c.x, ground + 2.0f, c.z);
        }
    };
    auto place = [&](float t) {
        Vec3 eye, target;
        pose(t, eye, target);
        cam->transform().setPosition(eye);
        cam->transform().setRotation(lookRotation(glm::normalize(target - eye)));
    };

    RenderDevice& device = m_render.device();
    const int warmup = 30;
    // Untimed frames at the starting pose, so that one-off costs of the first frames stay out of
    // the samples.
    for (int i = 0; i < warmup; ++i) {
        place(0.0f);
        m_app.frame(1.0f / 60.0f);
    }
    std::vector<double> scene;
    double drawCalls = 0, triangles = 0;
    int maxCalls = 0;
    const double sceneCpu0 = cpuMs();
    for (int i = 0; i < frames; ++i) {
        // t stops short of 1: four frames give 0, 0.25, 0.5 and 0.75.
        place(float(i) / float(frames));
        auto t0 = Clock::now();
        m_app.frame(1.0f / 60.0f);  // renders, swaps, then glFinish
        // Only the frame itself is timed; placing the camera comes before t0.
        scene.push_back(msSince(t0));
        drawCalls += m_render.lastStats().drawCalls;
        maxCalls = std::max(maxCalls, m_render.lastStats().drawCalls);
        triangles += double(m_render.lastStats().triangles);
    }
    const double sceneCpu = (cpuMs() - sceneCpu0) / double(frames);

    // Bare loop 1: clear and present.
    const int bareFrames = std::max(frames / 2, 60);
    std::vector<double> clear;
    for (int i = 0; i < bareFrames + warmup; ++i) {
        auto t0 = Clock::now();
        device.beginFrame({width, height, 1.0f, 0});
        device.endFrame();
        m_window.swap();
        device.finish();
        // The first 30 passes are drawn but not recorded.
        if (i >= warmup) clear.push_back(msSince(t0));
    }

    // ...and at the preset's scale and samples: its fixed cost, the clear of
    // its target and the copy of it onto the window, with nothing drawn.
    const QualityPreset& preset = m_render.server().preset();
    std::vector<double> empty;
    for (int i = 0; i < bareFrames + warmup; ++i) {
        auto t0 = Clock::now();
        device.beginFrame({width, height, preset.renderScale, preset.msaa});
        device.endFrame();
        m_window.swap();
        device.finish();
        if (i >= warmup) empty.push_back(msSince(t0));
    }

    // Bare loop 2: 7,000 lit triangles in one call, filling the view.
    MeshBuilder b;
    b.plane(trs(Vec3(0, 0, 20), Vec3(0.0f), Vec3(60, 1, 60)), hexColor(0xc8a070), 40);
    // Adds spheres in rows of six until the count is reached; i = 7 sits at x -4.5, y 4.0. The
    // last sphere can overshoot 7000, which is why the real count is read from the built mesh and
    // used in the printed labels.
    for (int i = 0; b.triangleCount() < 7000; ++i)
        b.sphere(trs(Vec3(float(i % 6) * 3.0f - 7.5f, 1.5f + float(i / 6) * 2.5f, 14.0f), Vec3(0.0f), Vec3(2.0f)),
                 hexColor(0x9a5a3a), 10, 20);
    MeshPtr mesh = b.build();
    auto material = Material::make(Rgba(1.0f));
    const size_t bareTriangles = mesh->triangleCount();
    DeviceMesh id = device.createMesh(*mesh);
    ViewData view;
    view.clear = ClearFlags::SolidColor;
    view.clearColor = Rgba(0.6f, 0.7f, 0.85f, 1.0f);
    view.eye = Vec3(0, 3, 0);
    view.view = viewMatrix(view.eye, lookRotation(glm::normalize(Vec3(0, 2, 14) - view.eye)));
    // Guards the aspect ratio against a height of zero.
    view.projection = perspective(60.0f, float(width) / float(std::max(height, 1)), 0.1f, 300.0f);
    view.sunDirection = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
    view.sunColor = Vec3(1.0f, 0.95f, 0.85f);
    view.fogEnd = 300.0f;
    view.draws.push_back({id, material.get(), 0, 1, uint32_t(bareTriangles), 0, false});
    view.instances.push_back({Mat4(1.0f), Rgba(1.0f)});
    std::vector<double> lit;
    for (int i = 0; i < bareFrames + warmup; ++i) {
        auto t0 = Clock::now();
        device.beginFrame({width, height, 1.0f, 0});
        device.renderView(view);
        device.endFrame();
        m_window.swap();
        device.finish();
        if (i >= warmup) lit.push_back(msSince(t0));
    }
    // The device's copy is no longer needed; the next loop builds its own from the mesh, which is
    // still held here.
    device.destroyMesh(id);

    // Bare loop 3, the baseline: the same triangles in one buffer, one call,
    // a plain diffuse shader, depth test and back-face culling, straight to
    // the window; none of the game's shading, targets or blits. The game's
    // window has no depth, so the loop has a window of its own made with
    // one, and its own context, as a bare program would.
    std::vector<double> bare;
    double bareCpu = 0;
    int bareDepthBits = 0;
    std::unique_ptr<Window> own;
    // A device that draws no pixels gets neither a window of its own nor any samples, so bare
    // stays empty and its figures print as zeros.
    if (device.drawsPixels()) {
        WindowOptions wo;
        wo.title = "Red Mesa bare loop";
        wo.width = width;
        wo.height = height;
        wo.vsync = false;
        wo.offscreen = m_window.offscreen();
        wo.depth = true;
        std::string error;
        own = Window::open(wo, error);
        if (!own) std::cerr << "timedemo: the bare loop's own window did not open (" << error << "), it draws in the game's\n";
    }
    Window& bareWindow = own ? *own : m_window;
    // Has to come before the baseline is built, so that its GL objects belong to the context that
    // will draw them.
    bareWindow.makeCurrent();
    {
        int w = width, h = height;
        if (own) own->drawableSize(w, h);
        // Lives in an inner block so that it is destroyed while its own context is still current,
        // ahead of the switch back below.
        GlBareLoop baseline(*mesh);
        bareDepthBits = GlBareLoop::windowDepthBits();
        if (baseline.ok() && device.drawsPixels()) {
            const Mat4 vp = view.projection * view.view;
            double cpu0 = 0;
            for (int i = 0; i < bareFrames + warmup; ++i) {
                // Processor time starts after the warm-up, to match the division by bareFrames.
                if (i == warmup) cpu0 = cpuMs();
                auto t0 = Clock::now();
                baseline.draw(w, h, vp, view.sunDirection);
                bareWindow.swap();
                device.finish();
                if (i >= warmup) bare.push_back(msSince(t0));
            }
            bareCpu = (cpuMs() - cpu0) / double(bareFrames);
        }
    }
    // The game's context is made current again before the extra window goes away, so later GL
    // calls don't land in a dead context.
    m_window.makeCurrent();
    own.reset();

    Figures fs = summarize(scene), fc = summarize(clear), fe = summarize(empty), fl = summarize(lit), fb = summarize(bare);
    const QualityPreset& q = preset;
    std::cout << fmt::format("timedemo: {} frames at {}x{}, preset {}, {} cores, {}\n", frames, width, height, q.name,
                             std::thread::hardware_concurrency(), device.name());
    std::cout << line("scene", fs) << fmt::format("   draw calls {:.0f}/frame (max {}), {:.0f} triangles/frame\n",
                                                  drawCalls / frames, maxCalls, triangles / frames);
    std::cout << line("bare clear + present", fc) << "\n";
    std::cout << line("preset, nothing drawn", fe) << fmt::format("   its target at {:.2f} of the window, copied onto it\n", q.renderScale);
    std::cout << line(fmt::format("bare {} lit tris", bareTriangles).c_str(), fl) << "\n";
    std::cout << line(fmt::format("bare {} diffuse tris", bareTriangles).c_str(), fb)
              << fmt::format("   one buffer, one call, a window with {} bits of depth\n", bareDepthBits);
    // These are time ratios, where larger means a slower scene: 8 ms against 2 ms prints 4.00x.
    // The two lines after it put the baseline on top instead, so the same times would give 0.25x
    // there.
    std::cout << fmt::format("  ratio scene / lit-triangle loop {:.2f}x, scene / clear loop {:.2f}x\n",
                             fl.median > 0 ? fs.median / fl.median : 0.0, fc.median > 0 ? fs.median / fc.median : 0.0);
    // Frame rate against the baseline's: 1 is as fast as the bare loop.
    std::cout << fmt::format("  scene speed / bare diffuse loop {:.2f}x\n", fs.median > 0 ? fb.median / fs.median : 0.0);
    std::cout << fmt::format("  processor time per frame, all threads: scene {:.2f} ms, bare diffuse {:.2f} ms, bare / scene {:.2f}x\n",
                             sceneCpu, bareCpu, sceneCpu > 0 ? bareCpu / sceneCpu : 0.0);
    std::cout.flush();
    return 0;
}

} // namespace rm
