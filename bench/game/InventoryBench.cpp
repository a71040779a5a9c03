// The inventory panel with 500 models: opening it, and one frame while its list scrolls through.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WorldTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/RoutineRunner.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/main/InventoryItemView.h"
#include "game/screens/main/InventoryRarityTabs.h"
#include "game/screens/main/InventorySubScreen.h"
#include "game/screens/main/MainScreen.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"

namespace {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// Sizes the generated inventory and is reported as the "models" counter of both benchmarks, so the
// figure shown follows the data.
constexpr int kModels = 500;
// Each Tick gets this same step, so animations advance by 1/60 s of game time however long the
// frame took to compute; 35 ticks are about 0.58 s.
constexpr float kFrame = 1.0f / 60.0f;

// Both handlers drop their message, so writing log output adds nothing to the measured times.
class QuietLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

// 500 models spread over the rarities as a long-time player would have them.
Game::PlayerData::Json Inventory()
{
    using Game::PlayerData::Json;
    Json models = Json::array();
    for (int i = 0; i < kModels; ++i) {
        // The last digit of i picks the rarity: 0 to 6 is COMMON, 7 and 8 RARE, 9 EXCEPTIONAL.
        // Over 500 models that makes 350, 100 and 50.
        const char* rarity = i % 10 < 7 ? "COMMON" : (i % 10 < 9 ? "RARE" : "EXCEPTIONAL");
        const std::string n = std::to_string(i);
        // The quantity below is 0 for multiples of 7, which is 72 of the 500 models, and otherwise
        // 1 to 3. Model 8, for example, gets 1 + 8 % 3 = 3, and model 14 gets 0.
        models.push_back({{"id", std::string("m").append(n)},
                          {"displayName", std::string("Model ").append(n)},
                          {"blueprintId", std::string("bp").append(n)},
                          {"blueprintVersion", 1},
                          {"rarity", rarity},
                          {"quantity", i % 7 == 0 ? 0 : 1 + i % 3}});
    }
    // The prices use the same three rarity names as the models above, so a renamed rarity has to
    // change in both places.
    return Json{{"models", models}, {"sellPrices", {{"COMMON", 10}, {"RARE", 30}, {"EXCEPTIONAL", 90}}}};
}

// Rebuilds the whole scene from an empty world and returns the main screen, or null if the manager
// shows nothing of that type. Both benchmarks start here, so neither depends on what the other
// left behind.
Game::UI::MainScreen* Setup()
{
    static bool registered = false;
    // Setup runs again for every iteration of the opening benchmark, but the types are registered
    // once per process.
    if (!registered) {
        registered = true;
        auto& registry = Engine::Reflect::Registry::Instance();
        Engine::RegisterTypes(registry);
        Engine::RegisterWorldTypes(registry);
        Game::UI::RegisterTypes(registry);
    }
    Engine::Application::ResetWorld();
    Engine::Resources::SetRoot((std::filesystem::path(GAME_SOURCE_DIR) / "assets").string());
    Engine::Debug::logger().SetLogHandler(std::make_shared<QuietLog>());
    // Thumbnails come at once from memory: the figure is the panel's own work.
    auto texture = std::make_shared<Engine::Texture2D>(8, 8);
    // The lambda holds its own shared pointer, so the texture outlives this function. Every
    // request gets that one 8x8 texture, whatever its arguments.
    Game::UI::InventoryItemView::Thumbnails() = [texture](const std::string&, int) {
        return Game::Utils::AsyncResult<std::shared_ptr<Engine::Texture2D>>::WithData(texture);
    };
    Game::PlayerData::Json document{{"inventory", Inventory()},
                                    {"level", {{"value", 9}, {"experience", {{"current", 0}, {"max", 100}}}}}};
    auto playerState = Game::Api::States::PlayerState::FromDocument(document);
    // The player is filled before the screen is shown below, so the inventory is already there
    // when the screen is created.
    Game::PlayerData::Player::Instance().InitializePlayerState(playerState);

    SceneObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::CanvasScaler>()->referenceResolution = glm::vec2(1080.0f, 1920.0f);
    SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    SceneObject::Create("Factory")->AddComponent<Corvane::UI::UIManagerFactory>();
    SceneObject::Create("Runner")->AddComponent<Game::Utils::RoutineRunner>();
    SceneObject* managerObject = RectTransform::CreateObject("UIManager", canvas);
    // The object stays inactive until popupsContainer is assigned, so the manager is never active
    // with that field unset.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<Corvane::UI::UIManager>();
    manager->popupsContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Popups", canvas)->transform());
    managerObject->SetActive(true);
    auto* screen = dynamic_cast<Game::UI::MainScreen*>(manager->ShowScreen("MainScreen"));
    // Two frames run before the screen is handed over, which keeps the first work of a new scene
    // out of both timings.
    for (int i = 0; i < 2; ++i)
        Engine::Application::Tick(kFrame);
    return screen;
}

// A null screen or an inventory of another type both give null, so callers have one pointer to
// test. The screen's map must already be set.
Game::UI::InventorySubScreen* Panel(Game::UI::MainScreen* screen)
{
    return screen ? dynamic_cast<Game::UI::InventorySubScreen*>(screen->map->inventory.get()) : nullptr;
}

// From the dock's button to the panel at rest, every tab filled.
void BM_OpenInventory500(benchmark::State& state)
{
    int cells = 0;
    for (auto _ : state) {
        // An opening can be measured only on a panel not yet opened, so each iteration builds a
        // new scene with the clock stopped.
        state.PauseTiming();
        auto* screen = Setup();
        auto* panel = Panel(screen);
        if (!panel) {
            state.SkipWithError("no inventory panel");
            return;
        }
        // CellsBuilt is a running count, so the cells of this opening are the difference from the
        // value taken just before the click.
        const int before = Game::UI::InventoryItemView::CellsBuilt();
        state.ResumeTiming();
        screen->onInventoryButtonClick();
        for (int i = 0; i < 35; ++i)
            Engine::Application::Tick(kFrame);
        cells = Game::UI::InventoryItemView::CellsBuilt() - before;
    }
    state.counters["models"] = kModels;
    // 35 must match the tick loop above, here and in the counter below. That counter divides the
    // measured time by 35 times the iterations: openings of 70 ms each would show as 0.002 s.
    state.counters["frames"] = 35;
    // Seconds per frame of the opening, its slide included.
    state.counters["frame_time"] =
        benchmark::Counter(35, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cells_built"] = cells;
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_OpenInventory500)->Unit(benchmark::kMillisecond);

// One frame of the common tab's list scrolling from top to bottom and back, recycling its cells.
void BM_ScrollInventory500Frame(benchmark::State& state)
{
    auto* screen = Setup();
    auto* panel = Panel(screen);
    if (!panel || !panel->rarityTabs) {
        state.SkipWithError("no inventory panel");
        return;
    }
    // The panel is opened and brought to rest before the timed loop, so only scrolling frames are
    // measured.
    screen->onInventoryButtonClick();
    for (int i = 0; i < 35; ++i)
        Engine::Application::Tick(kFrame);
    auto* list = panel->rarityTabs->tabs[0]->LoopScroll.get();
    auto* scroll = list->scrollRect();
    const int before = Game::UI::InventoryItemView::CellsBuilt();
    // Position 1 is the top and 0 the bottom, so one way takes about 500 frames. The step turns
    // round once an end is reached or passed, and the next frame moves back inside the range.
    float position = 1.0f, step = -0.002f;
    for (auto _ : state) {
        position += step;
        if (position <= 0.0f || position >= 1.0f)
            step = -step;
        scroll->SetVerticalNormalizedPosition(position);
        Engine::Application::Tick(kFrame);
    }
    state.counters["models"] = kModels;
    // The list belongs to the scene, so it has to be read before ResetWorld below.
    state.counters["cells_in_use"] = static_cast<double>(list->VisibleCells().size());
    // This is the total for the whole run, not per frame, and leaves out the cells built while
    // opening.
    state.counters["cells_built_while_scrolling"] = Game::UI::InventoryItemView::CellsBuilt() - before;
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_ScrollInventory500Frame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
