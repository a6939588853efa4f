// The render server's CPU cost per frame on the null device, beside the
// bare work it cannot avoid. The GPU side is measured by the timedemo:
//   redmesa --offscreen --timedemo [--quality N] [--timedemo-frames N]
// which flies the showcase town and times bare clear and 7,000-triangle
// loops in the same run.

#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace rm;

struct Town {
    NullRenderDevice device;
    RenderServer server;
    std::vector<RenderServer::Handle> dynamic;
    std::vector<Bounds> bounds;

    Town(int staticParts, int movingParts) {
        const MaterialPtr materials[] = {Material::make(Rgba(1.0f), SurfacePattern::Planks), Material::make(Rgba(1.0f)),
                                         Material::make(Rgba(1.0f), SurfacePattern::Adobe)};
        for (int i = 0; i < staticParts; ++i) {
            InstanceDesc d;
            d.mesh = MeshBuilder::unitBox();
            d.material = materials[i % 3];
            d.world = trs(Vec3(float(i % 80) * 2.0f - 80.0f, 0, float(i / 80) * 2.0f - 60.0f));
            d.isStatic = true;
            server.createInstance(d);
            bounds.push_back(d.mesh->bounds().transformed(d.world));
        }
        for (int i = 0; i < movingParts; ++i) {
            InstanceDesc d;
            d.mesh = MeshBuilder::unitBox();
            d.material = materials[i % 2];
            d.world = trs(Vec3(float(i % 40) - 20.0f, 1, float(i / 40) - 10.0f));
            dynamic.push_back(server.createInstance(d));
            bounds.push_back(d.mesh->bounds().transformed(d.world));
        }
        CameraDesc cam;
        cam.position = Vec3(0, 2, -70);
        server.createCamera(cam);
        server.render(device, 1280, 720);  // batches built once
    }
};

// A frame of the showcase's size: 3,000 static parts, 600 moving ones.
void ServerFrame(benchmark::State& state) {
    Town town(3000, 600);
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (size_t i = 0; i < town.dynamic.size(); ++i)
            town.server.setInstanceTransform(town.dynamic[i], trs(Vec3(float(i % 40) - 20.0f, 1 + std::sin(t), float(i / 40) - 10.0f)));
        benchmark::DoNotOptimize(town.server.render(town.device, 1280, 720));
    }
    state.counters["drawCalls"] = town.device.stats().drawCalls;
}
BENCHMARK(ServerFrame)->Unit(benchmark::kMicrosecond);

// The floor: frustum-testing every part once and copying the moving ones' matrices.
void BareCullLoop(benchmark::State& state) {
    Town town(3000, 600);
    const Mat4 vp = perspective(60.0f, 16.0f / 9.0f, 0.1f, 450.0f) * viewMatrix(Vec3(0, 2, -70), Quat(1, 0, 0, 0));
    std::vector<InstanceData> out;
    for (auto _ : state) {
        const Frustum f = Frustum::fromMatrix(vp);
        out.clear();
        for (const Bounds& b : town.bounds)
            if (f.intersects(b)) out.push_back({Mat4(1.0f), Rgba(1.0f)});
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BareCullLoop)->Unit(benchmark::kMicrosecond);

// Rebuilding a static batch: what moving a static part costs.
void StaticRebuild(benchmark::State& state) {
    Town town(3000, 0);
    InstanceDesc d;
    d.mesh = MeshBuilder::unitBox();
    d.material = Material::make(Rgba(1.0f));
    d.isStatic = true;
    RenderServer::Handle h = town.server.createInstance(d);
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        town.server.setInstanceTransform(h, trs(Vec3(x, 0, 0)));
        benchmark::DoNotOptimize(town.server.render(town.device, 1280, 720));
    }
}
BENCHMARK(StaticRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
