// Checking the task triggers: 200 triggers, each locked by 3 conditions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/xml/XmlAttribute.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockChecker.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/engine/triggers/TaskTriggersService.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"

namespace {

using namespace Corvane::TaskTriggers;
using Corvane::Utils::SessionFlags;

constexpr int kTriggers = 200;

// Each trigger: a session flag that holds, a run count that holds and a session flag that fails
// unless "open" is set, so a check scans every trigger and every condition.
std::string GeneratedFile()
{
    std::string text = "<config><taskTriggers>\n";
    for (int i = 0; i < kTriggers; ++i) {
        const std::string n = std::to_string(i);
        text += "<taskTrigger name=\"trigger" + n + "\" taskName=\"Task" + n + "\" priority=\"" +
                std::to_string(i % 7) + "\">\n  <lock>\n    <sessionFlags key=\"seen" + n +
                "\" value=\"false\"/>\n    <taskTriggerId id=\"other" + n +
                "\" equals=\"0\"/>\n    <sessionFlags key=\"open\" value=\"true\"/>\n  </lock>\n</taskTrigger>\n";
    }
    return text + "</taskTriggers></config>\n";
}

void Setup()
{
    static bool done = false;
    if (done) {
        return;
    }
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Corvane::Xml::RegisterTypes(registry);
    RegisterTypes(registry);
    char pattern[] = "/tmp/trigger-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    Engine::Application::SetPersistentDataPath(dir ? dir : "/tmp");
    Engine::PlayerPrefs::DeleteAll();
    Corvane::Locks::LockService::Instance().AddChecker("taskTriggerId",
                                                       std::make_shared<Corvane::Locks::TaskTriggerIdUnlockChecker>());
    Engine::Resources::SetOverlayText("Data/bench-triggers", GeneratedFile());
    TaskTriggersSettingsParser<Corvane::Locks::MultipleUnlockDto> parser("Data/bench-triggers");
    parser.ParseNow();
    done = true;
}

// A check that finds nothing: every trigger's run count and all three conditions are read.
void BM_CheckTriggers200x3(benchmark::State& state)
{
    Setup();
    SessionFlags::SetFlag("open", false);
    TaskTriggersService service;
    int raised = 0;
    Engine::Subscription watch(service.TaskTriggerAvailable,
                               [&](TaskTriggersService&, const TaskTiggersServiceEventArgsPtr&) { ++raised; });
    for (auto _ : state) {
        service.CheckTriggers();
    }
    state.counters["raised"] = raised;
}
BENCHMARK(BM_CheckTriggers200x3)->Unit(benchmark::kMicrosecond);

// Choosing the trigger to start when all of them are open: every lock evaluated, then sorted by priority.
void BM_AvailableTriggers200x3Sorted(benchmark::State& state)
{
    Setup();
    SessionFlags::SetFlag("open", true);
    TaskTriggersService service;
    std::size_t found = 0;
    for (auto _ : state) {
        auto available = service.GetAvailableTaskTrigger(Corvane::Tasks::Value(std::string("MainScreen")), true);
        found = available.size();
        benchmark::DoNotOptimize(available.data());
    }
    state.counters["available"] = static_cast<double>(found);
}
BENCHMARK(BM_AvailableTriggers200x3Sorted)->Unit(benchmark::kMicrosecond);

// Reading the 200-trigger file.
void BM_ReadTriggersFile200x3(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        Corvane::Locks::LockSettings::Instance().Clear();
        TaskTriggersSettings::Instance().SetDefinitions(nullptr);
        state.ResumeTiming();
        TaskTriggersSettingsParser<Corvane::Locks::MultipleUnlockDto> parser("Data/bench-triggers");
        parser.ParseNow();
    }
}
BENCHMARK(BM_ReadTriggersFile200x3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
