// One task of 1,000 subtasks of mixed families (objects, transforms, values, components, waits),
// stepped frame by frame to its end.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "foundation/xml/XmlAttribute.h"
#include "game/tasks/LibraryTypes.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"

namespace {

using namespace Corvane::Tasks;

constexpr int kCycles = 100;
// Must equal the number of subtask lines in the text of MixedTask. With kCycles it gives 100 * 10
// = 1,000, the number the per_subtask counter divides by: an iteration of 2 ms shows as 2
// microseconds per subtask.
constexpr int kSubTasksPerCycle = 10;

// The registry is shared by the whole process, while the library may call a benchmark function
// several times to find its iteration count; the flag keeps the types from being registered again.
void Register()
{
    static bool done = false;
    if (!done) {
        auto& registry = Engine::Reflect::Registry::Instance();
        Engine::RegisterTypes(registry);
        Engine::RegisterWorldTypes(registry);
        Corvane::Xml::RegisterTypes(registry);
        Game::Tasks::RegisterTypes(registry);
        done = true;
    }
}

std::string MixedTask()
{
    // The params are declared once and shared by all the cycles, so each cycle writes over the
    // values the one before it left.
    std::string text = "task Mixed {\n    params { object obj; Vector3 p; string s; float r; bool n; }\n"
                       "    group consecutive {\n";
    for (int i = 0; i < kCycles; ++i) {
        // The order of these lines matters: obj must be created before the lines that target it, p
        // is read before it is incremented, and s is joined before it is formatted. The cycle ends
        // by destroying its object, and the next one puts a new one in obj.
        text += R"(
        Corvane.Tasks.Subtasks.Engine.CreateEmptySceneObjectSubTask(name: "bench", output: obj);
        Corvane.Tasks.Subtasks.Engine.SetPositionSubTask(target: obj, to: "1,2,3");
        Game.Tasks.GetPositionSubTask(target: obj, position: p);
        Corvane.Tasks.Subtasks.Engine.IncrementVector3SubTask(source: p, increment: "1,0,0", result: p);
        Corvane.Tasks.Subtasks.Misc.ConcatStringsSubTask(prefix: "a", suffix: "b", result: s);
        Corvane.Tasks.Subtasks.Misc.FormatStringsSubTask(format: "{0}!", replace: s, result: s);
        Corvane.Tasks.Subtasks.Misc.IsNullSubTask(target: obj, result: n);
        Corvane.Tasks.Subtasks.Engine.SetLocalScaleSubTask(target: obj, scale: 2);
        Corvane.Tasks.Subtasks.Misc.CalcSubTask(op: "multiply", a: 3, b: 4, result: r);
        Corvane.Tasks.Subtasks.Misc.DestroyEngineObjectSubTask(target: obj);
)";
    }
    return text + "    }\n}\n";
}

void BM_MixedTaskOf1000SubTasks(benchmark::State& state)
{
    Register();
    Engine::Application::ResetWorld();
    // The text is stored under the same name the parser is given. Building and parsing it happen
    // before the loop, so the time covers running the task and not reading it.
    Engine::Resources::SetOverlayText("Data/bench-library", MixedTask());
    Settings::TaskSettingsParser parser("Data/bench-library");
    parser.ParseNow();
    Engine::SceneObject::Create("TaskManager")->AddComponent<TaskManager>();
    int frames = 0;
    for (auto _ : state) {
        // Each iteration starts the task afresh and ticks whole frames until its status says it
        // has stopped. The time therefore includes the engine's own work per frame, and not just
        // the subtasks.
        auto status = TaskConfiguredManager::Instance().Execute("Mixed", TaskRecord{}, "");
        while (status->Running()) {
            Engine::Application::Tick(1.0f / 60.0f);
            ++frames;
        }
        // A task that stops on an error would look fast, so the benchmark is marked as failed with
        // the task's message. SkipWithError doesn't leave the loop, hence the break.
        if (!status->Succeeded()) {
            state.SkipWithError(status->ErrorMsg.c_str());
            break;
        }
    }
    // Seconds per subtask (shown in the unit of the time column's magnitude).
    state.counters["per_subtask"] = benchmark::Counter(
        kCycles * kSubTasksPerCycle, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // frames adds up over all iterations; kAvgIterations turns it into frames per run of the task.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    // The factory is a singleton outside the world, so its cache is cleared separately from the
    // reset.
    TaskFactory::Instance().ClearCache();
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_MixedTaskOf1000SubTasks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
