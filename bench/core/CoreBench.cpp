// Costs of the component layer: the update dispatch per component and the
// delayed-call scheduler. Each figure sits beside a bare loop doing the same
// work without the engine, so the overhead reads as a ratio.

#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace rm;

namespace {

class Spinner : public Component {
public:
    void update() override { angle += 0.5f; }
    float angle = 0.0f;
};

// A plain virtual call per object: what the dispatch costs at the least.
struct BareUpdatable {
    virtual ~BareUpdatable() = default;
    virtual void update() { angle += 0.5f; }
    float angle = 0.0f;
};

void BM_UpdateDispatch(benchmark::State& state) {
    const int n = int(state.range(0));
    TestEngine t;
    t.loadScene("bench", [](SceneBuild&) {});
    for (int i = 0; i < n; ++i) t->createObject("o")->addComponent<Spinner>();
    t.step();  // starts
    for (auto _ : state) t->runUpdate();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// The same, with each object allocated beside a block the size of a
// GameObject, as components are: the cache sees the same spread.
void BM_BareVirtualUpdate(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<BareUpdatable>> objs;
    std::vector<std::unique_ptr<char[]>> owners;
    for (int i = 0; i < n; ++i) {
        owners.push_back(std::make_unique<char[]>(sizeof(GameObject)));
        objs.push_back(std::make_unique<BareUpdatable>());
    }
    for (auto _ : state)
        for (auto& o : objs) o->update();
    benchmark::DoNotOptimize(objs.front()->angle);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareVirtualUpdate)->Arg(10000);

// Schedules n calls over a second of game time and fires them all.
void BM_DelayedCalls(benchmark::State& state) {
    const int n = int(state.range(0));
    TestEngine t;
    t.loadScene("bench", [](SceneBuild&) {});
    auto* c = t->createObject("o")->addComponent<Spinner>();
    long fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) c->invoke("call", float(i % 50) * 0.02f, [&fired] { ++fired; });
        t.stepFrames(51);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelayedCalls)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
