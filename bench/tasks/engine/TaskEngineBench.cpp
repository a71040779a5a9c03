// Reading a large task file, and stepping many running tasks.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/language/TaskReader.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace {

using namespace Corvane::Tasks;

// glibc gives freed memory back to the system once the heap's free top passes a threshold, and serves large
// blocks from fresh mappings: a benchmark that builds and frees the same data each iteration can then spend it
// faulting pages in again, or not, from one build to the next. Both are fixed high for the whole process, so
// every benchmark here runs on a heap that keeps its memory, as a long-running reader would.
[[maybe_unused]] const bool kHeapKept = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest it takes
    return true;
}();

// Yields for "frames" steps (for ever with a negative count).
class SpinSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<SpinSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    Engine::Routine Update() override
    {
        const int frames = TryGetParameterValue<int>("frames", -1);
        for (int i = 0; frames < 0 || i < frames; ++i) {
            co_yield nullptr;
        }
    }
};

void Register()
{
    static bool done = false;
    if (!done) {
        auto& registry = Engine::Reflect::Registry::Instance();
        Engine::RegisterTypes(registry);
        RegisterTypes(registry);
        registry.Register<SpinSubTask>("Bench.Spin");
        done = true;
    }
}

std::string GeneratedFile(int tasks)
{
    std::string text = "typedef Bench.Spin Spin;\n";
    for (int i = 0; i < tasks; ++i) {
        const std::string n = std::to_string(i);
        text += "// task number " + n + "\ntask Task" + n + " {\n    params {\n        int count = " + n +
                ";\n        float speed = 1.5;\n        string label = \"label " + n +
                "\";\n        bool on = true required;\n        Vector3 where = \"1, 2, 3\";\n    }\n"
                "    group consecutive {\n        Spin(frames: 3, speed: speed, text: \"x\");\n"
                "        group concurrent if on {\n            Spin(frames: count);\n            Spin(frames: 2);\n"
                "        }\n        Bench.Spin(frames: 1, label: label, flag: false);\n    }\n}\n";
    }
    return text;
}

void BM_ReadTaskFile2000(benchmark::State& state)
{
    Register();
    const std::string text = GeneratedFile(2000);
    for (auto _ : state) {
        Settings::Parsers::TaskReader reader(text, "Data/task-config");
        auto definitions = reader.Parse();
        benchmark::DoNotOptimize(definitions.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadTaskFile2000)->Unit(benchmark::kMillisecond);

void BM_Step1000TasksOf10SubTasks(benchmark::State& state)
{
    Register();
    Engine::Application::ResetWorld();
    Engine::Resources::SetOverlayText("Data/bench-config",
                                      "task Busy { group concurrent { Bench.Spin(); Bench.Spin(); Bench.Spin(); "
                                      "Bench.Spin(); Bench.Spin(); Bench.Spin(); Bench.Spin(); Bench.Spin(); "
                                      "Bench.Spin(); Bench.Spin(); } }");
    Settings::TaskSettingsParser parser("Data/bench-config");
    parser.ParseNow();
    auto* manager = Engine::SceneObject::Create("TaskManager")->AddComponent<TaskManager>();
    for (int i = 0; i < 1000; ++i) {
        TaskConfiguredManager::Instance().Execute("Busy", TaskRecord{}, "");
    }
    for (auto _ : state) {
        manager->Update();
    }
    state.counters["tasks"] = static_cast<double>(manager->Running().size());
    manager->ClearAllTasks();
    TaskFactory::Instance().ClearCache();
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_Step1000TasksOf10SubTasks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
