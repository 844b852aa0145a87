// The frame loop's own cost: one frame with 1,000 behaviours that do nothing, so what is measured is
// the walk, the fixed step and the end-of-frame bookkeeping. Once with behaviours that override
// Update and LateUpdate, once with behaviours that override no per-frame hook (as none of a
// soldier's behaviours does), and an empty scene's frame as the floor of both.
#include <benchmark/benchmark.h>

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"

namespace {

class Idle : public engine::Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
    void LateUpdate() override { benchmark::DoNotOptimize(this); }
};

class Plain : public engine::Behaviour {};

template <typename B>
void RunFrames(benchmark::State& state) {
    engine::MainThread::BindToCurrentThread();
    engine::Time time(engine::Time::Mode::Virtual);
    engine::Scene scene;
    engine::FrameLoop loop(scene, time);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateObject("Idle").AddBehaviour<B>();
    loop.RunFrame(0.02);                       // every Start runs before timing
    for (auto _ : state) loop.RunFrame(0.02);  // one fixed step per frame
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_EmptyFrameWith1000Behaviours(benchmark::State& state) { RunFrames<Idle>(state); }
BENCHMARK(BM_EmptyFrameWith1000Behaviours)->Arg(1000);

void BM_EmptyFrameWithPlainBehaviours(benchmark::State& state) { RunFrames<Plain>(state); }
BENCHMARK(BM_EmptyFrameWithPlainBehaviours)->Arg(0)->Arg(1000);

struct Ping {
    int value = 0;
};
struct Receiver {
    int sum = 0;
    void OnPing(const Ping& ping) { sum += ping.value; }
};

// A signal fired to 10 subscribers: the price of one synchronous delivery.
void BM_SignalFireTo10Subscribers(benchmark::State& state) {
    engine::di::SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<Receiver> receivers(10);
    for (auto& receiver : receivers) bus.Subscribe<Ping>(&receiver, &Receiver::OnPing);
    for (auto _ : state) bus.Fire(Ping{1});
    benchmark::DoNotOptimize(receivers.front().sum);
}
BENCHMARK(BM_SignalFireTo10Subscribers);

}  // namespace

BENCHMARK_MAIN();
