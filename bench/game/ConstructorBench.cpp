// The construction game: its per-frame step with a model fully placed (time per voxel per frame)
// and the start of a challenge up to its first playable frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/game/BenchChallenge.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Debug.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/InputManager.h"
#include "game/constructor/ConstructorTypes.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GamePlayScreenParameters.h"
#include "game/screens/ScreenTypes.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace {

using Game::GameData::BlueprintDefinition;
using Game::Logic::Gameplay::Constructor::GameVoxelConstructor;
using Game::PlayerData::Json;

using GameBench::BenchChallenge;

// Gives each benchmark a fresh world: input, tasks, canvas, event system and UI manager, with stub
// tasks in place. It has to run before Start, which shows a screen through the UI manager.
void Setup()
{
    // Type registration and the log filter belong to the process, so they are done once;
    // everything after this block is repeated on each call.
    static bool once = false;
    if (!once) {
        once = true;
        auto& registry = Engine::Reflect::Registry::Instance();
        Engine::RegisterTypes(registry);
        Engine::RegisterWorldTypes(registry);
        Corvane::Tasks::RegisterTypes(registry);
        Game::UI::RegisterTypes(registry);
        Game::Logic::Gameplay::Constructor::RegisterTypes(registry);
        Engine::Debug::logger().filterLogType = Engine::LogType::Error;
    }
    // Drops the objects of the previous run first, so that two sets of managers never stand side
    // by side.
    Engine::Application::ResetWorld();
    Engine::Resources::SetRoot((std::filesystem::path(GAME_SOURCE_DIR) / "assets").string());
    Engine::SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
    Game::Inputs::InputManager::Instance();
    Engine::SceneObject::Create("Tasks")->AddComponent<Corvane::Tasks::TaskManager>();
    // The interface: a canvas, the factory and the UI manager.
    Engine::SceneObject* canvas = Engine::UI::RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject::Create("Factory")->AddComponent<Corvane::UI::UIManagerFactory>();
    Engine::SceneObject* managerObject = Engine::UI::RectTransform::CreateObject("UIManager", canvas);
    // The object is inactive while the manager is added and given its popups container, so by the
    // time it is activated the container is in place.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Corvane::UI::UIManager>();
    // The cast is unchecked and relies on CreateObject giving the object a RectTransform.
    manager->popupsContainer = static_cast<Engine::UI::RectTransform*>(
        &Engine::UI::RectTransform::CreateObject("Popups", canvas)->transform());
    managerObject->SetActive(true);
    // The task settings are one shared instance that outlives a world reset, so they are emptied
    // before the same tasks are parsed into them again.
    Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
    // Six tasks with empty groups, so starting one by name finds a definition with no steps in it.
    // The text must be set before the parser below reads it under the same resource name.
    Engine::Resources::SetOverlayText("Data/bench-tasks", R"(
        task SetInputEnabled { params { bool enable = true; } group consecutive { } }
        task TimeAlert { group consecutive { } }
        task ChangePlatform { group consecutive { } }
        task FinishChallengeWon { group consecutive { } }
        task PlaceVoxel { group consecutive { } }
        task PlaceVoxelWrong { group consecutive { } }
    )");
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/bench-tasks");
    parser.ParseNow();
}

// Every cell of a box, all of it fixed, so the whole model stands from the start.
std::shared_ptr<BlueprintDefinition> FullBox(int side)
{
    // A side of 30 gives 30 * 30 * 30 = 27,000 voxels.
    Json voxels = Json::array();
    // The position is written as x|z|y, so the second voxel of the loop (x 0, y 0, z 1) becomes
    // 0|1|0. The box is a cube, so the swap changes the order of the cells but not the set. The
    // colour is the sum modulo 4, which stays within the four palette entries and differs between
    // neighbours.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            for (int z = 0; z < side; ++z)
                voxels.push_back({{"position", std::to_string(x) + "|" + std::to_string(z) + "|" + std::to_string(y)},
                                  {"color", (x + y + z) % 4}});
    // fixedRows equals the height of the box, which is what makes every row fixed.
    Json doc = {{"id", "box"},
                {"version", 1},
                {"fixedRows", side},
                {"size", {{"x", side}, {"y", side}, {"z", side}}},
                {"palette", {"FF0000", "00FF00", "0000FF", "FFFFFF"}},
                {"voxels", voxels}};
    return std::make_shared<BlueprintDefinition>(doc);
}

// The packaged blueprint with the most voxels, all of it fixed.
std::shared_ptr<BlueprintDefinition> LargestPackaged()
{
    std::shared_ptr<BlueprintDefinition> best;
    // The folder is found from the source path set at build time. It has to exist, because this
    // form of the directory iterator throws when it cannot open it.
    std::filesystem::path folder = std::filesystem::path(GAME_SOURCE_DIR) / "devserver" / "content" / "blueprints";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // With exceptions turned off, text that is not JSON gives a discarded value, and the file
        // is passed over.
        Json doc = Json::parse(content, nullptr, false);
        if (doc.is_discarded())
            continue;
        // Overrides the blueprint's own number of fixed rows with its full height, z being the
        // height here.
        doc["fixedRows"] = doc["size"]["z"];
        auto blueprint = std::make_shared<BlueprintDefinition>(doc);
        // The comparison is strict, so of two equally large blueprints the first one listed stays:
        // with 500, 800 and 800 voxels the second file is kept. The listing order is up to the
        // file system.
        if (!best || blueprint->VoxelsDef().size() > best->VoxelsDef().size())
            best = blueprint;
    }
    // Null if no file could be parsed; the benchmarks use the result without a test, so at least
    // one valid blueprint is required.
    return best;
}

// The gameplay state's set-up; frames until the constructor is ready; then the start.
GameVoxelConstructor* Start(const std::shared_ptr<BlueprintDefinition>& blueprint)
{
    using Corvane::Utils::Assets::AssetsManager;
    Engine::SceneObject* level =
        Engine::Instantiate(AssetsManager::LoadTemplate("Templates/Screens/Gameplay/EmptyLevel"));
    auto* constructor = level->AddComponent<GameVoxelConstructor>();
    // The constructor gets its blueprint and the bench challenge before it is asked for the
    // palette order or told to build the model.
    constructor->Initialize(blueprint, std::make_shared<BenchChallenge>(), nullptr, level);
    Engine::SceneObject* palette =
        Engine::Instantiate(AssetsManager::LoadTemplate("Templates/Screens/Gameplay/TilesSelectionUI"));
    // The template must carry this menu component, since the menu is used straight away.
    auto* menu = palette->GetComponent<Game::Logic::Gameplay::Menu::VoxelColorsMenu>();
    constructor->ColorsMenu(menu);
    menu->SetupColorPalette(blueprint->Palette(), blueprint->PaletteStock(), constructor->GetPaletteOrder(*blueprint));
    constructor->InitializeVoxelModel();
    // Building the model is spread over engine frames, so the world is ticked in steps of 1/60 s
    // until the constructor reports ready. There is no frame limit.
    while (!constructor->ReadyToStartPlaying())
        Engine::Application::Tick(1.0f / 60.0f);
    // Clears the ready flag that the loop waited for, before the game starts.
    constructor->ReadyToStartPlaying(false);
    auto parameters = std::make_shared<Game::UI::GamePlayScreenParameters>(constructor->RulesManager(), nullptr,
                                                                           nullptr, nullptr, nullptr);
    // The screen has to be shown first because StartGame takes it as its argument.
    Corvane::UI::UIScreen* screen = Corvane::UI::UIManager::Instance()->ShowScreen(
        "GameplayScreen", parameters, Corvane::UI::UIScreenShowMode::ClosePrevious);
    constructor->StartGame(screen);
    // One frame after the start, so StartUp's time includes the first playable frame and PerFrame
    // begins after it.
    Engine::Application::Tick(1.0f / 60.0f);
    return constructor;
}

// Times UpdateGame alone, with no engine tick in the loop; set-up and start lie outside the
// measurement.
void PerFrame(benchmark::State& state, const std::shared_ptr<BlueprintDefinition>& blueprint)
{
    Setup();
    GameVoxelConstructor* constructor = Start(blueprint);
    // Without this check a game that had not started would be reported as a very fast step.
    if (!constructor->IsPlaying()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        constructor->UpdateGame();
    const double voxels = static_cast<double>(blueprint->VoxelsDef().size());
    state.counters["voxels"] = voxels;
    // The rate flag divides the count by the time and the invert flag turns that over, giving
    // seconds per voxel and frame. For 27,000 voxels, 1,000 iterations and 2.7 s this is 2.7 /
    // 27,000,000 = 100 ns.
    state.counters["time_per_voxel_per_frame"] = benchmark::Counter(
        voxels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Application::ResetWorld();
}

void BM_UpdateGame_Box30(benchmark::State& state)
{
    // Static, so the 27,000-voxel document is built once even if the library calls this function
    // several times.
    static auto blueprint = FullBox(30);
    PerFrame(state, blueprint);
}
BENCHMARK(BM_UpdateGame_Box30)->Unit(benchmark::kNanosecond);

void BM_UpdateGame_LargestPackaged(benchmark::State& state)
{
    // Static for the same reason: the folder is scanned and its files parsed only on the first
    // call.
    static auto blueprint = LargestPackaged();
    PerFrame(state, blueprint);
}
BENCHMARK(BM_UpdateGame_LargestPackaged)->Unit(benchmark::kNanosecond);

// A whole engine frame with the full model standing.
void BM_Frame_Box30(benchmark::State& state)
{
    static auto blueprint = FullBox(30);
    Setup();
    GameVoxelConstructor* constructor = Start(blueprint);
    for (auto _ : state) {
        // The engine tick and the constructor's step are timed together, so comparing with the
        // Box30 step above shows the engine's share.
        Engine::Application::Tick(1.0f / 60.0f);
        constructor->UpdateGame();
    }
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_Frame_Box30)->Unit(benchmark::kMillisecond);

// Measures Start from an empty world to its first frame. Each iteration needs a new world, which
// Setup provides while the clock is stopped.
void StartUp(benchmark::State& state, const std::shared_ptr<BlueprintDefinition>& blueprint)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Also tears down the model left by the previous iteration, so that cost stays out of the
        // figure.
        Setup();
        state.ResumeTiming();
        GameVoxelConstructor* constructor = Start(blueprint);
        benchmark::DoNotOptimize(constructor);
    }
    state.counters["voxels"] = static_cast<double>(blueprint->VoxelsDef().size());
    // Removes the model of the last iteration, which no further Setup in this loop would clear.
    Engine::Application::ResetWorld();
}

void BM_StartUp_Box30(benchmark::State& state)
{
    static auto blueprint = FullBox(30);
    StartUp(state, blueprint);
}
// The count is fixed at 2 because one start with 27,000 voxels is long; the packaged blueprint
// below leaves the count to the library.
BENCHMARK(BM_StartUp_Box30)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StartUp_LargestPackaged(benchmark::State& state)
{
    static auto blueprint = LargestPackaged();
    StartUp(state, blueprint);
}
BENCHMARK(BM_StartUp_LargestPackaged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
