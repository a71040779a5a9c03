/*
 * Builds a small map in code for the map tests, on top of the server fixture's player. SetUp
 * installs hooks that write into the fixture's own lists, an asset manager that supplies silent
 * music, and the managers the map relies on; TearDown takes the global parts out again. A test
 * signs up and loads the player, may complete stages, then calls RegisterTemplates and after it
 * BuildMap, because the map makes its islands from the templates while it is initialised. StageOf
 * and SpotOf then find controllers on the built map. The set of code templates is shared with the
 * asset manager, which uses it to refuse packaged ones.
 */
#include "tests/game/map/MapRig.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/InputManager.h"
#include "game/map/IslandController.h"
#include "game/map/MapScroll.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "player/challenges/ChallengeResult.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/Stage.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundManager.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tests/game/support/UIScene.h"

namespace MapTests {

using Engine::SceneObject;

namespace {
// Packaged assets, with silent island music unless the test took a clip away. Once a test registers
// its map templates in code, the packaged map templates and effects are out of its way.
class MusicAssets : public Corvane::Utils::Assets::MobileAssetsManager
{
public:
    // Both sets belong to the fixture and are only pointed to, so what a test adds later counts
    // from the next load on. The manager must be gone before the fixture is; MapFixture::TearDown
    // sees to that.
    MusicAssets(std::set<std::string>* missing, std::set<std::string>* codeTemplates)
        : missing_(missing), codeTemplates_(codeTemplates)
    {}
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) override
    {
        // A template under one of the two map folders loads only if its path was registered in
        // code. With map_1 left out and others registered, a request for Templates/Maps/map_1
        // gives null even if a packaged one exists. Paths are registered without an extension, so
        // it is stripped before the lookup. While the set is empty nothing is refused.
        if (type == std::type_index(typeid(Engine::Template)) && !codeTemplates_->empty() &&
            (path.rfind("Templates/Maps/", 0) == 0 || path.rfind("Particles/Map/", 0) == 0) &&
            !codeTemplates_->count(Engine::Resources::StripExtension(path)))
            return nullptr;
        const std::string prefix = "AudioClips/Music/island";
        if (type == std::type_index(typeid(Engine::AudioClip)) && path.rfind(prefix, 0) == 0) {
            // The path is compared as requested, so a test must name the clip in full, such as
            // AudioClips/Music/island1.
            if (missing_->count(path))
                return nullptr;
            // The first request leaves an empty slot here and fills it; later ones for the same
            // path get the same clip. The clip is named after the last part of the path, such as
            // island1, the name a test finds on the playing channel.
            auto& clip = clips_[path];
            if (!clip)
                clip = Engine::AudioClip::CreateSilent(path.substr(path.rfind('/') + 1), 120);
            return clip;
        }
        return MobileAssetsManager::LoadAsset(type, path);
    }

private:
    std::set<std::string>* missing_;
    std::set<std::string>* codeTemplates_;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> clips_;
};

SceneObject* Child(const std::string& name, SceneObject& parent, float y)
{
    SceneObject* o = SceneObject::Create(name, &parent);
    o->transform().SetLocalPosition({0.0f, y, 0.0f});
    return o;
}

// Stage and spot contents share this shape: a parent raised by 0.5 with the half-size sprite
// object under it.
void ModelPicture(SceneObject& root)
{
    SceneObject* parent = Child("modelParent", root, 0.5f);
    SceneObject* model = Child("model", *parent, 0.0f);
    model->AddComponent<Engine::SpriteRenderer>();
    model->transform().SetLocalScale(glm::vec3(0.5f));
}
} // namespace

void MapFixture::SetUp()
{
    ServerFixture::SetUp();
    // The flag is static, so a camera position saved by an earlier test would otherwise decide
    // where this one's map opens.
    Game::Map::MapScroll::hasSavedCameraPos = false;
    Corvane::Utils::Assets::AssetsManager::SetInstance(std::make_unique<MusicAssets>(&musicMissing, &codeTemplates));
    auto& hooks = Game::Map::MapHooks::Current();
    // The hooks capture the fixture and must not be called once it is gone, so TearDown resets
    // them before anything else.
    hooks.mainScreen = [this]() -> Game::Map::IMapMainScreen* { return &screen; };
    hooks.showMessage = [this](const std::string& t, const std::string& m) { messages.emplace_back(t, m); };
    hooks.onFreeSpotTap = [this](const std::shared_ptr<Game::PlayerData::Spot>& s) { spotTaps.push_back(s->Id); };
    hooks.playStoryLevel = [this](const std::shared_ptr<Game::PlayerData::Stage>& s) { plays.push_back(s->Id); };
    // The configured tasks the map starts, doing nothing here.
    SetResourceText("Data/task-config",
                    "task ShakeCamera { params { float duration = 0; } group consecutive { } }\n"
                    "task StageLockedMessage { params { string stage = \"\"; string island = \"\"; } "
                    "group consecutive { } }\n"
                    "task ShowActivatedIsland { group consecutive { } }\n");
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
    // The parser works as a routine and advances only when asked; the empty loop runs it to its
    // end, so the tasks are known before the map starts one.
    for (auto routine = parser.Parse(); routine.MoveNext();) {
    }
    SceneObject::Create("Tasks")->AddComponent<Corvane::Tasks::TaskManager>();
    SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
    Game::Testing::MakeUIScene();
    SceneObject::Create("SoundManager")->AddComponent<Corvane::Sound::SoundManager>();
    SceneObject::Create("MusicManager")->AddComponent<Game::Sound::MusicManager>();
    // Sets the step that Fixed uses: 50 fixed steps are one second.
    Engine::Time::SetFixedDeltaTime(0.02f);
}

void MapFixture::TearDown()
{
    Game::Map::MapHooks::Reset();
    Corvane::Utils::Assets::AssetsManager::SetInstance(nullptr);
    Engine::Resources::ClearTemplates();
    ServerFixture::TearDown();
    // Parsed settings and cached tasks live in singletons, so without these two calls the empty
    // tasks from SetUp would stay for the next test.
    Corvane::Tasks::TaskFactory::Instance().ClearCache();
    Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
}

void MapFixture::RegisterTemplates(const Templates& options)
{
    // Registers a template and notes its path together. Without the note, MusicAssets would refuse
    // the template although it is registered.
    auto reg = [this](const std::string& path, Engine::Template::Builder builder) {
        codeTemplates.insert(path);
        Engine::Resources::RegisterTemplate(path, std::move(builder));
    };
    for (int n = 1; n <= 6; ++n) {
        if (options.missing.count(n))
            continue;
        // A negative upperStageMarkers means no override. With 0, island 1 gets stageMarkers and
        // islands 2 to 6 get none.
        int markers = n > 1 && options.upperStageMarkers >= 0 ? options.upperStageMarkers : options.stageMarkers;
        // The options and the marker count are captured by value, because the builder runs when an
        // island is created, after this function has returned.
        reg("Templates/Maps/map_" + std::to_string(n), [options, markers](SceneObject& root) {
            auto* island = root.AddComponent<Game::Map::IslandController>();
            island->MapHeight = options.mapHeight;
            for (const char* p : {"paral1", "paral2", "paral3"})
                Child(p, root, 0.0f);
            SceneObject* spots = Child("spots", root, 0.0f);
            // Stage markers stand 4 apart from height 2 up: 2, 6, 10, 14 for four of them. Their
            // order in the list is what a stage's position number picks from, so stage1 has to go
            // in first.
            for (int s = 0; s < markers; ++s)
                island->stagesPositions.emplace_back(
                    &Child("stage" + std::to_string(s + 1), root, 2.0f + 4.0f * float(s))->transform());
            // Six spot markers, 3 apart: 1, 4, 7, 10, 13 and 16. Their number does not depend on
            // the options.
            for (int s = 0; s < 6; ++s)
                island->spotsPositions.emplace_back(
                    &Child("spot" + std::to_string(s + 1), *spots, 1.0f + 3.0f * float(s))->transform());
            if (options.hintContainer)
                island->hintContainer = Engine::Ref<SceneObject>(Child("hint", root, 8.0f));
        });
    }
    // If this is left out, the load gives null, as the path is in a guarded folder and not in the
    // set.
    if (options.stageTemplate)
        reg("Templates/Maps/StagesContent", [](SceneObject& root) { ModelPicture(root); });
    // The effects are empty objects, enough for the map to create and count them without any
    // particles.
    if (options.effects)
        for (const char* fx : {"FXRayBase", "FXBaseSpotIdle", "FXBaseSpotSelection", "FXCubosExplosionSuaveSpot",
                               "FXCubosExplosionSpot"})
            reg(std::string("Particles/Map/") + fx, [](SceneObject&) {});
    reg("Templates/Maps/SpotContent", [](SceneObject& root) { ModelPicture(root); });
    reg("Templates/Maps/map_locked", [](SceneObject& root) { Child("Level", root, 0.0f); });
    reg("Templates/Maps/map_coming_soon", [](SceneObject&) {});
}

// Needs the player loaded, and the templates registered if the map is to use them. The camera and
// the three parallax layers are wired before InitMapScroll, which places the islands and moves the
// camera.
Game::Map::MapScroll* MapFixture::BuildMap()
{
    SceneObject* map = SceneObject::Create("Map");
    cam = &SceneObject::Create("Camera")->transform();
    scroll = map->AddComponent<Game::Map::MapScroll>();
    scroll->cam = Engine::Ref<Engine::Transform>(cam);
    scroll->paral1 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral1")->transform());
    scroll->paral2 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral2")->transform());
    scroll->paral3 = Engine::Ref<Engine::Transform>(&SceneObject::Create("paral3")->transform());
    scroll->InitMapScroll(Game::GameData::EmptyChallengeResult::Create(nullptr));
    return scroll;
}

// Brings each stage to Completed through the game's commands, in the order given. A failed ASSERT
// leaves only this function, so the calling test runs on with the stages done so far.
void MapFixture::CompleteStages(const std::vector<std::string>& stageIds)
{
    auto map = Game::PlayerData::Player::Instance().Map();
    for (const auto& id : stageIds) {
        auto stage = map->GetStage(id);
        ASSERT_TRUE(stage) << id;
        if (stage->State == Game::PlayerData::StageState::Deactivated) {
            // The player is given exactly the activation cost first, and the frames in between let
            // the funds arrive before the purchase needs them.
            Commands().AddFunds("coins", stage->ActivationCost);
            Settle(5);
            Commands().ActivateStage(id, nullptr, nullptr);
            Settle(5);
        }
        bool done = false;
        Commands().CompleteStage(id, [&](const auto&) { done = true; });
        // The completion is answered in a later frame, so the frames are stepped until its
        // callback has set done; no answer in time fails the helper.
        ASSERT_TRUE(StepUntil([&] { return done; })) << id;
        Settle(5);
    }
}

void MapFixture::Fixed(int steps)
{
    Step(steps, Engine::Time::fixedDeltaTime());
}

// Needs BuildMap first. Islands whose reference is empty are skipped, and null means that no built
// island has a controller for the stage, for example because the stage template was missing.
Game::Map::StageController* MapFixture::StageOf(const std::string& stageId)
{
    for (auto& [n, island] : scroll->Islands())
        if (auto* i = island.get())
            if (auto* c = i->GetStageController(stageId))
                return c;
    return nullptr;
}

Game::Map::SpotController* MapFixture::SpotOf(const std::string& spotId)
{
    auto spot = Game::PlayerData::Player::Instance().Map()->GetSpot(spotId);
    if (!spot)
        return nullptr;
    for (auto& [n, island] : scroll->Islands())
        if (auto* i = island.get())
            if (auto* c = i->GetSpotController(*spot); c && c->spot() == spot)
                return c;
    return nullptr;
}

} // namespace MapTests
