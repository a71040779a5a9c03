// The island map: building it for a player with every island unlocked, and one frame while scrolling.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/IslandController.h"
#include "game/map/MapHooks.h"
#include "game/map/MapScroll.h"
#include "player/challenges/ChallengeResult.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerState.h"

namespace {

using Engine::SceneObject;

class QuietLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

class ActiveScreen : public Game::Map::IMapMainScreen
{
public:
    bool IsMapActive() const override { return true; }
    bool IsCurrentModeEditing() const override { return false; }
    void IsMapScrolling(bool) override {}
};

// Four islands of four stages with two spots each, the first three completed, the last being played.
Game::PlayerData::Json World()
{
    using Game::PlayerData::Json;
    Json islands = Json::array();
    for (int i = 1; i <= 4; ++i) {
        Json stages = Json::array();
        for (int s = 1; s <= 4; ++s) {
            std::string id = "island" + std::to_string(i) + "-stage" + std::to_string(s);
            Json spots = Json::array();
            for (int p = 1; p <= 2; ++p)
                spots.push_back({{"id", id + "-spot" + std::to_string(p)},
                                 {"state", {{"id", "Activated"}, {"activationCost", 10}}}});
            stages.push_back({{"id", id},
                              {"displayName", id},
                              {"blueprintId", "duck"},
                              {"blueprintVersion", 1},
                              {"state",
                               {{"id", i < 4 ? "Completed" : "Activated"},
                                {"activationCost", 10},
                                {"requiredLevel", 0},
                                {"requiredStages", Json::array()}}},
                              {"spots", spots}});
        }
        islands.push_back({{"id", "island" + std::to_string(i)},
                           {"state", {{"id", "Activated"}, {"requiredLevel", 0}, {"requiredStages", Json::array()}}},
                           {"stages", stages}});
    }
    return Json{{"islands", islands}};
}

void Setup()
{
    Engine::Application::ResetWorld();
    Engine::Debug::logger().SetLogHandler(std::make_shared<QuietLog>());
    static ActiveScreen screen;
    Game::Map::MapHooks::Current().mainScreen = [] { return &screen; };
    Game::PlayerData::Json document{{"world", World()},
                                    {"level", {{"value", 9}, {"experience", {{"current", 0}, {"max", 100}}}}}};
    auto playerState = Game::Api::States::PlayerState::FromDocument(document);
    Game::PlayerData::Player::Instance().InitializePlayerState(playerState);
    for (int n = 1; n <= 5; ++n)
        Engine::Resources::RegisterTemplate("Templates/Maps/map_" + std::to_string(n), [](SceneObject& root) {
            auto* island = root.AddComponent<Game::Map::IslandController>();
            island->MapHeight = 20;
            for (const char* p : {"paral1", "paral2", "paral3"})
                SceneObject::Create(p, &root);
            SceneObject* spots = SceneObject::Create("spots", &root);
            for (int s = 0; s < 4; ++s) {
                auto* marker = SceneObject::Create("stage", &root);
                marker->transform().SetLocalPosition({0, 2.0f + 4.0f * float(s), 0});
                island->stagesPositions.emplace_back(&marker->transform());
            }
            for (int s = 0; s < 8; ++s) {
                auto* marker = SceneObject::Create("spot", spots);
                marker->transform().SetLocalPosition({1, 1.0f + 2.0f * float(s), 0});
                island->spotsPositions.emplace_back(&marker->transform());
            }
            island->hintContainer = Engine::Ref<SceneObject>(SceneObject::Create("hint", &root));
        });
    auto content = [](SceneObject& root) {
        auto* parent = SceneObject::Create("modelParent", &root);
        SceneObject::Create("model", parent)->AddComponent<Engine::SpriteRenderer>();
    };
    Engine::Resources::RegisterTemplate("Templates/Maps/StagesContent", content);
    Engine::Resources::RegisterTemplate("Templates/Maps/SpotContent", content);
}

Game::Map::MapScroll* Build()
{
    SceneObject* root = SceneObject::Create("Map");
    auto* scroll = root->AddComponent<Game::Map::MapScroll>();
    scroll->cam = Engine::Ref<Engine::Transform>(&SceneObject::Create("Camera")->transform());
    scroll->paral1 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral1")->transform());
    scroll->paral2 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral2")->transform());
    scroll->paral3 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral3")->transform());
    scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
    return scroll;
}

void BM_BuildMapAllIslandsUnlocked(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::ResetWorld();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Build());
    }
    state.counters["islands"] = 4;
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_BuildMapAllIslandsUnlocked)->Unit(benchmark::kMillisecond);

void BM_MapFrameWhileScrolling(benchmark::State& state)
{
    Setup();
    Build();
    Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    glm::vec2 pos{540, 1500};
    Engine::Input::InjectTouchBegin(1, pos);
    Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    float dy = -8.0f;
    for (auto _ : state) {
        pos.y += dy;
        if (pos.y < 200 || pos.y > 1800)
            dy = -dy;
        Engine::Input::InjectTouchMove(1, pos);
        Engine::Application::Tick(Engine::Time::fixedDeltaTime());
    }
    Engine::Input::InjectTouchEnd(1);
    Engine::Application::ResetWorld();
}
BENCHMARK(BM_MapFrameWhileScrolling)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
