// Frame loop cost: Tick over a scene of scene objects with one behaviour each.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace {

class Spinner : public Engine::Behaviour
{
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// The scene is built before the timed loop, so only the ticks are measured. Each iteration is one
// frame in which every object's behaviour has its Update to run.
void BM_FrameLoop(benchmark::State& state)
{
    Engine::Application::ResetWorld();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        Engine::SceneObject::Create("Object" + std::to_string(i))->AddComponent<Spinner>();
    for (auto _ : state)
        Engine::Application::Tick(1.0f / 60.0f);
    // Inverting the rate of object-frames gives the time for one of them: 10000 objects over 100
    // frames in 0.01 s are 1e6 object-frames, or 1e-8 s each, which the console shows as 10n.
    state.counters["ns_per_object_per_frame"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state)
{
    Engine::Application::ResetWorld();
    for (auto _ : state) {
        auto* o = Engine::SceneObject::Create("Temp");
        o->AddComponent<Spinner>();
        Engine::Object::Destroy(o);
        // The tick is inside the timed loop, so the figure is for creation, destruction and one
        // frame together.
        Engine::Application::Tick(1.0f / 60.0f);
    }
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_CreateAndDestroy);

} // namespace

BENCHMARK_MAIN();
