// The frame loop's own cost per component callback: 1,000 objects with three
// components each, every component overriding fixedUpdate, update and
// lateUpdate with a trivial body. No physics, no rendering.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"

namespace {

constexpr int OBJECT_COUNT = 1000;
constexpr int COMPONENTS_PER_OBJECT = 3;
constexpr int CALLBACKS_PER_FRAME = 3;  // one fixed step, update, lateUpdate at 1/60 s

// Sink the work so the compiler cannot drop the calls.
int gCounter = 0;

class Counter : public Component {
public:
    void fixedUpdate() override { ++gCounter; }
    void update() override { ++gCounter; }
    void lateUpdate() override { ++gCounter; }
};
class EarlyCounter : public Counter {
public:
    int executionOrder() const override { return -10; }
};
class LateCounter : public Counter {
public:
    int executionOrder() const override { return 10; }
};

void BM_FrameLoop_Callbacks(benchmark::State& state) {
    FrameLoop& loop = FrameLoop::instance();
    loop.resetForTests();
    loop.setRenderingEnabled(false);
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        GameObject* obj = GameObject::Create("bench");
        obj->addComponent<EarlyCounter>();
        obj->addComponent<Counter>();
        obj->addComponent<LateCounter>();
    }
    loop.runFrame(1.0f / 60.0f);  // start() and list merging happen here, not in the timing
    for (auto _ : state) {
        loop.runFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(gCounter);
    }
    const double callbacksPerFrame = double(OBJECT_COUNT) * COMPONENTS_PER_OBJECT * CALLBACKS_PER_FRAME;
    state.counters["ns_per_callback"] = benchmark::Counter(
        callbacksPerFrame * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["callbacks_per_frame"] = callbacksPerFrame;
    loop.resetForTests();
}
BENCHMARK(BM_FrameLoop_Callbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
