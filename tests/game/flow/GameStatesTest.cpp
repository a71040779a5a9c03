// The game's state machine and its Loading, Main and GamePlay states: entry, first update, exit,
// and the routines that must not outlive their visit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/CorvaneSplash.h"
#include "foundation/core/RoutineRunner.h"
#include "game/contracts/IMapScroll.h"
#include "game/flow/ServiceWiring.h"
#include "game/flow/loading/LoadingTaskContainer.h"
#include "game/flow/loading/tasks/ConfigLoggingLoadingTask.h"
#include "game/flow/loading/tasks/IronSourceLoadingTask.h"
#include "game/flow/loading/tasks/LoadPropertiesLoadingTask.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateLoading.h"
#include "game/flow/states/GameStateMain.h"
#include "game/map/ModelPlacing.h"
#include "game/screens/preview/ModelPreviewPopup.h"
#include "game/screens/preview/ModelPreviewPopupParameters.h"
#include "game/views/GameCameraController.h"
#include "game/views/ModelPortraitManager.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/facades/GameplayFacade.h"
#include "player/model/JsonReader.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "player/settings/LocalProperties.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/triggers/TaskTriggersService.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Logic;
using Game::GameData::ChallengeResult;
using Game::Loading::Tasks::LoadPropertiesLoadingTask;
using Game::Loading::Tasks::LoadSettingsLoadingTask;
using Game::PlayerData::Json;

// The map scroll of the "Map" scene, as far as the Main state talks to it.
class FakeMapScroll : public Engine::Behaviour, public Game::Map::IMapScroll
{
public:
    // Keeps the results in order of arrival, so a test can count the map builds and compare each
    // result by pointer.
    void InitMapScroll(std::shared_ptr<ChallengeResult> result) override { initialised.push_back(result); }
    void AnimateActivatedStages() override { ++animations; }
    void SaveCameraPosition() override { ++saves; }
    std::vector<std::shared_ptr<ChallengeResult>> initialised;
    int animations = 0;
    int saves = 0;
};

// Stands in for the level's constructor: it records what the GamePlay state asks of it and lets a
// test end the level through the stored callback.
class FakeConstructor : public Engine::Behaviour, public IGameVoxelConstructor
{
public:
    void Initialize(std::shared_ptr<Game::GameData::BlueprintDefinition>,
                    std::shared_ptr<Game::GameData::ChallengeDefinition> definition, FinishGame onFinish,
                    Engine::SceneObject*) override
    {
        // The challenge is handed back by lvlDefinition(), and the callback is what a test calls
        // to finish the game.
        challenge = std::move(definition);
        onFinishGame = std::move(onFinish);
    }
    // Ready at once, so the state has no model building to wait for.
    void InitializeVoxelModel() override { ready = true; }
    std::vector<std::string> GetPaletteOrder(const Game::GameData::BlueprintDefinition&) override { return {}; }
    bool ReadyToStartPlaying() const override { return ready; }
    void ReadyToStartPlaying(bool value) override { ready = value; }
    bool IsPlaying() const override { return playing; }
    void UpdateGame() override { ++updates; }
    // Accepts a null screen, so play begins on the first call. ScreenWaitingConstructor narrows
    // this.
    void StartGame(Corvane::UI::UIScreen*) override
    {
        playing = true;
        ++starts;
    }
    void StartWaitAndShowHud(float) override {}
    std::shared_ptr<Game::Logic::Gameplay::GameRules::RulesManager> RulesManager() const override { return nullptr; }
    std::shared_ptr<Game::GameData::ChallengeDefinition> lvlDefinition() const override { return challenge; }
    void SetGameplayScreen(Corvane::UI::UIScreen*) override {}
    void OnBackToMain() override {}
    void OnBombPressed() override {}
    void StopGame() override {}
    void ResumeGame() override {}
    // There is no gameplay data behind this fake, so the state under test has to run with a null
    // here.
    Game::Logic::Gameplay::GameplayData* GameStateData() override { return nullptr; }
    Game::Logic::Gameplay::Constructor::BaseVoxelConstructor* AsBaseVoxelConstructor() override { return nullptr; }

    std::shared_ptr<Game::GameData::ChallengeDefinition> challenge;
    FinishGame onFinishGame;
    bool ready = false;
    bool playing = false;
    int updates = 0;
    int starts = 0;
};

// Stands in for the colour palette and records the aspect it was told and how often it was
// started.
class FakeMenu : public Engine::Behaviour, public IVoxelColorsMenu
{
public:
    void IsCameraEnabled(bool) override {}
    void SetupColorPalette(const std::vector<std::string>&, const std::map<std::string, int>&,
                           const std::vector<std::string>&) override
    {}
    void FixResolution(const std::string& value) override { aspect = value; }
    void StartGame() override { ++started; }
    Game::Logic::Gameplay::Menu::VoxelColorsMenu* AsVoxelColorsMenu() override { return nullptr; }
    std::string aspect;
    int started = 0;
};

// Never answers: a fetch stays pending.
class SilentBlueprints : public Game::Blueprints::IBlueprintsSource
{
public:
    // Neither callback is called or kept, so whoever asked goes on waiting for as long as the test
    // runs.
    void GetBlueprint(const std::string&, std::function<void(const Game::Blueprints::BlueprintPtr&)>,
                      Game::Blueprints::FailCallback) override
    {}
    void GetBlueprints(const std::vector<std::string>&,
                       std::function<void(const std::vector<Game::Blueprints::BlueprintPtr>&)>,
                       Game::Blueprints::FailCallback) override
    {}
};

// The smallest usable blueprint: one voxel at 0|0|0 whose colour 0 is the index of the single
// palette entry.
std::shared_ptr<Game::GameData::BlueprintDefinition> Duck()
{
    return std::make_shared<Game::GameData::BlueprintDefinition>(
        Json::parse(R"({"id": "duck", "version": 1, "size": {"x": 1, "y": 1, "z": 1}, "palette": ["FFCC00"],
                        "voxels": [{"position": "0|0|0", "color": 0}]})"));
}

// Refers to the same id and version as Duck(), so the two can be passed together as one level.
std::shared_ptr<Game::GameData::ChallengeDefinition> RandomChallenge()
{
    Json data{{"displayName", "Duck"}, {"blueprintId", "duck"}, {"blueprintVersion", 1}};
    return std::make_shared<Game::GameData::RandomChallengeDefinition>(&data);
}

// Runs the real state machine, service wiring and loading graph, with the server, the map scene
// and the task file replaced. The singletons and static flags involved outlive a test, so both
// SetUp and TearDown reset them.
class GameStatesTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Nothing here talks to a server: every request is answered 404.
        transport = std::make_shared<Engine::InProcessTransport>([](const Engine::WebRequestData&) {
            Engine::WebResponseData answer;
            answer.status = 404;
            answer.body = "";
            return std::optional<Engine::WebResponseData>(answer);
        });
        // Installed before any state starts, because the loading tasks send requests as soon as
        // they run.
        Engine::WebTransport::SetCurrent(transport);
        Game::PlayerData::Player::DestroyInstance();
        // These flags are static: a value left by an earlier test would carry over and change
        // which start-up work is done.
        LoadPropertiesLoadingTask::done = false;
        LoadSettingsLoadingTask::done = false;
        Game::Settings::GameSettings::Reset();
        Game::Settings::LocalProperties::Clear();
        Corvane::TaskTriggers::TaskTriggersService::SetInstance(nullptr);
        // Only these two tasks are defined. GameplayPreChallenge is left out on purpose of the
        // tests that expect an undefined task to count as ended.
        SetResourceText("Data/task-config", "task ButtonPressed { group consecutive { } }\n"
                                            "task RandomRewardAnimation { group consecutive { } }\n");
        SetResourceText("Data/task-triggers-config", "<config><taskTriggers></taskTriggers></config>");
        ServiceWiring::Install();
        Game::Testing::MakeUIScene();
        // The tests hand the Main state their own map scroll: an empty "Map" scene in place of the game's.
        Engine::SceneManager::RegisterScene("Map", [](Engine::Scene&) {});
        // The states start routines and tasks, and these two components are what runs them frame
        // by frame.
        Engine::SceneObject* managers = Engine::SceneObject::Create("Managers");
        managers->AddComponent<Game::Utils::RoutineRunner>();
        managers->AddComponent<Corvane::Tasks::TaskManager>();
    }
    void TearDown() override
    {
        // The empty "Map" goes with the test: later tests load the game's own scene file.
        Engine::World::Get().sceneBuilders.erase(GameStateMain::MAP_SCENE);
        // The factories set by tests capture local variables by reference, so they must not stay
        // registered once the test body has returned.
        GameplayParts::Set({});
        Game::Blueprints::BlueprintsManager::SetSource(nullptr);
        Game::Api::Commands::ClientServices::Reset();
        HeadlessTest::TearDown();
        // The transport stays current while the base class tears the world down and is removed
        // only afterwards.
        Engine::WebTransport::SetCurrent(nullptr);
        LoadPropertiesLoadingTask::done = false;
        LoadSettingsLoadingTask::done = false;
        // Both are cleared, the cached tasks and the settings they are made from, so that the next
        // test's task file is what counts.
        Corvane::Tasks::TaskFactory::Instance().ClearCache();
        Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        Game::PlayerData::Player::DestroyInstance();
    }

    // Returns the instance that the component registered for itself on being added, the same way
    // the tests reach it later.
    GameLogic* StartLogic()
    {
        Engine::SceneObject::Create("GameLogic")->AddComponent<GameLogic>();
        return GameLogic::Instance();
    }
    // Runs frames until the game is in the state (at most limit frames).
    bool StepUntilState(GameState state, int limit = 60)
    {
        // The check comes before the step, so a state already reached costs no frame. With the
        // limit of 60, the state must be reached within 59 steps to be seen.
        for (int i = 0; i < limit; ++i) {
            auto* logic = GameLogic::Instance();
            // Being in the state is not enough: its first update must have run too, since that is
            // where a state does its opening work.
            if (logic && logic->State() == state && logic->StateLogic() && logic->StateLogic()->stateUpdatesCount > 0)
                return true;
            Step();
        }
        return false;
    }
    // The expectation does not stop the test on failure; the caller still gets the machine and the
    // log is dumped.
    GameLogic* InMain()
    {
        GameLogic* logic = StartLogic();
        EXPECT_TRUE(StepUntilState(GameState::Main)) << Engine::Testing::Dump(log());
        return logic;
    }
    Corvane::UI::UIManager* UI() { return Corvane::UI::UIManager::Instance(); }

    std::shared_ptr<Engine::InProcessTransport> transport;
};

TEST_F(GameStatesTest, TheMachineStartsInLoadingAndCountsItsFirstUpdate)
{
    // With no machine in the scene the accessors return null and do not fail.
    EXPECT_EQ(GameLogic::GetGameStateLoading(), nullptr);
    EXPECT_EQ(GameLogic::GetGameStateMain(), nullptr);
    GameLogic* logic = StartLogic();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->State(), GameState::Loading);
    EXPECT_FLOAT_EQ(logic->StateTime(), 0.0f);
    ASSERT_NE(GameLogic::GetGameStateLoading(), nullptr);
    // An accessor returns its state only while that state is the current one, so Main is null
    // during Loading. Many tests below rely on this to tell which state is active.
    EXPECT_EQ(GameLogic::GetGameStateMain(), nullptr);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::Screen::NeverSleep);
    Step();
    // One frame gives exactly one update, and adding the component alone gives none.
    EXPECT_EQ(logic->StateLogic()->stateUpdatesCount, 1);
    EXPECT_EQ(EnumName(GameState::Loading), "Loading");
    EXPECT_EQ(EnumName(GameState::Main), "Main");
    EXPECT_EQ(EnumName(GameState::GamePlay), "GamePlay");
}

TEST_F(GameStatesTest, LoadingWaitsForTheMakersSplashOnlyWhenThereIsOne)
{
    // The splash has to exist before the machine starts, so that Loading finds it and waits.
    auto* splash = Engine::SceneObject::Create("Splash")->AddComponent<Corvane::Splash::CorvaneSplash>();
    StartLogic();
    Step(5);
    GameStateLoading* loading = GameLogic::GetGameStateLoading();
    ASSERT_NE(loading, nullptr);
    // After five frames the loader has not even been created, so the wait comes before the graph
    // and not between its tasks.
    EXPECT_EQ(loading->Loader(), nullptr);
    EXPECT_FALSE(log().Contains("Executing loading tasks"));
    // The splash reports its own end in the game; here the test does so, and then removes the
    // object as well.
    loading->OnCorvSplashEnded();
    Engine::Object::Destroy(&splash->gameObject());
    ASSERT_TRUE(StepUntilState(GameState::Main)) << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains("Executing loading tasks"));
    EXPECT_TRUE(log().Contains("Game state Main"));
}

TEST_F(GameStatesTest, WithoutASplashTheStartUpGraphRunsAndRestartRunsOnlyTheRestartGraph)
{
    GameLogic* logic = InMain();
    ASSERT_TRUE(logic);
    // The task names are read from the log, which is the one trace a finished loading graph leaves
    // for the test.
    for (const char* task :
         {"LoadPropertiesLoadingTask", "LoadSettingsLoadingTask", "ConfigLoggingLoadingTask", "IronSourceLoadingTask",
          "SignUpLoadingTask", "GetPlayerStateLoadingTask", "GetProductsLoadingTask", "CacheBlueprintsLoadingTask"})
        EXPECT_TRUE(log().Contains(std::string("Running ") + task)) << task;
    // The 404 comes from the fixture's transport. Main was reached all the same, so a failed app
    // id request does not stop the start-up.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Could not get IronSource app id: 404"));
    auto& triggers = Corvane::TaskTriggers::TaskTriggersService::Instance();
    // Emptied so that the checks below, above all the negative ones, see only what the restart
    // logged.
    log().Clear();
    logic->RestartApp();
    // The triggers are paused within the RestartApp call itself and resume once the restart graph
    // has led back to Main.
    EXPECT_TRUE(triggers.IsPaused());
    ASSERT_NE(GameLogic::GetGameStateLoading(), nullptr);
    ASSERT_TRUE(StepUntilState(GameState::Main)) << Engine::Testing::Dump(log());
    EXPECT_FALSE(triggers.IsPaused());
    EXPECT_TRUE(log().Contains("Running SignUpLoadingTask"));
    EXPECT_TRUE(log().Contains("Running GetPlayerStateLoadingTask"));
    // Settings and IronSource are set up once per process run, so the restart graph leaves them
    // out and only signs in and fetches the player again.
    EXPECT_FALSE(log().Contains("Running LoadSettingsLoadingTask"));
    EXPECT_FALSE(log().Contains("Running IronSourceLoadingTask"));
}

TEST_F(GameStatesTest, ARestartBeforeTheFirstStartUpCompletedLeavesTheTriggersRunning)
{
    GameLogic* logic = StartLogic();
    // One frame only, so that the start-up graph is still unfinished when the restart comes.
    Step();
    ASSERT_EQ(logic->State(), GameState::Loading);
    // The server's error popup reloads the game while the first start-up graph still runs.
    logic->RestartApp();
    auto& triggers = Corvane::TaskTriggers::TaskTriggersService::Instance();
    EXPECT_TRUE(triggers.IsPaused());
    ASSERT_TRUE(StepUntilState(GameState::Main)) << Engine::Testing::Dump(log());
    EXPECT_FALSE(triggers.IsPaused()) << "the start-up graph ran again and its completion resumes the triggers";
}

TEST_F(GameStatesTest, MainFirstEntryBuildsTheMapForAnEmptyResultWithBothFlagsSet)
{
    InMain();
    GameStateMain* main = GameLogic::GetGameStateMain();
    ASSERT_NE(main, nullptr);
    auto* scroll = Engine::SceneObject::Create("MapScroll")->AddComponent<FakeMapScroll>();
    // InMain() has already run this visit's first update. The scroll handed over now receives the
    // result in one of the next frames, once the map is there.
    main->MapScroll(scroll);
    Step(3);
    EXPECT_TRUE(log().Contains("MAIN State"));
    ASSERT_EQ(scroll->initialised.size(), 1u);
    // With no challenge played the map still gets a result object, not null, and that result
    // counts as not won.
    EXPECT_FALSE(scroll->initialised[0]->Won());
    // There is nothing to animate after an empty result, so both flags are set without a task
    // being run.
    EXPECT_TRUE(main->PostChallengeActionsStarted());
    EXPECT_TRUE(main->PostChallengeActionsFinished());
    EXPECT_NE(UI()->GetActiveScreen("MainScreen"), nullptr);
    ASSERT_NE(Engine::SceneManager::GetSceneByName("Map"), nullptr);
}

TEST_F(GameStatesTest, PostChallengeFlagsFollowTheTaskAndAMissingTaskCountsAsEnded)
{
    GameLogic* logic = InMain();
    Json effect{{"id", "NONE"}};
    // Two rounds with the same win: first with RandomRewardAnimation defined, then with no task
    // definitions left at all.
    for (const char* task : {"RandomRewardAnimation", "NoSuchTask"}) {
        SCOPED_TRACE(task);
        if (std::string(task) == "NoSuchTask") {
            // Clearing only one of the two would leave either a cached task or the settings to
            // build it from.
            Corvane::Tasks::TaskFactory::Instance().ClearCache();
            Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        }
        auto result =
            std::make_shared<ChallengeResult>(RandomChallenge(), true, Game::GameData::ChallengeEffectList{}, 0);
        logic->SwitchToState(GameState::Main, std::make_shared<GameStateMainParameters>(result));
        GameStateMain* main = GameLogic::GetGameStateMain();
        // Switching makes a new state object with fresh flags; the post-challenge task starts from
        // its updates, not from the switch.
        EXPECT_FALSE(main->PostChallengeActionsStarted());
        Step(3);
        EXPECT_TRUE(main->PostChallengeActionsStarted());
        Step(3);
        // In the second round no task exists to report its end, so the flag shows that a failed
        // start is treated as an end. Otherwise Main would wait forever.
        EXPECT_TRUE(main->PostChallengeActionsFinished());
    }
    // The second round's label is not a name the game asks for: the win still asks for
    // RandomRewardAnimation, so that name is in the error.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Task RandomRewardAnimation could not start"));
}

TEST_F(GameStatesTest, ASecondChallengeStartIsIgnoredWhileTheFirstIsStarting)
{
    // The silent source keeps the first replay waiting for its blueprint, so it is sure to be
    // still starting when the second call comes.
    Game::Blueprints::BlueprintsManager::SetSource(std::make_shared<SilentBlueprints>());
    Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    InMain();
    GameStateMain* main = GameLogic::GetGameStateMain();
    main->ReplayStoryLevel("duck");
    // Another id is used to show that the guard covers any challenge start, not just a repeat of
    // the same one.
    main->ReplayStoryLevel("apple");
    EXPECT_TRUE(main->ChallengeStarting());
    EXPECT_TRUE(log().Contains("A challenge is already starting: replay ignored"));
}

// Counts the loaded scenes by name, because a lookup by name returns a single scene and would hide
// a duplicate.
int MapScenes()
{
    int count = 0;
    // Each comparison adds 1 or 0 to the count.
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
        count += Engine::SceneManager::GetSceneAt(i)->name() == "Map";
    return count;
}

TEST_F(GameStatesTest, LeavingMainBeforeItsMapIsBuiltUnloadsTheMapWhenItArrives)
{
    GameLogic* logic = InMain();
    Step(3);
    ASSERT_EQ(MapScenes(), 1);
    // Main to Main is a real switch: the old visit ends with its map and a new one begins.
    logic->SwitchToState(GameState::Main);
    Step(); // first update of the new visit: its map load starts
    // Leaves Main while that load is still under way, so the map arrives when its visit is already
    // over.
    logic->RestartApp();
    ASSERT_TRUE(StepUntilState(GameState::Main)) << Engine::Testing::Dump(log());
    Step(5);
    // The one map belongs to the visit after the restart. If the late one had been kept, the count
    // would be 2.
    EXPECT_EQ(MapScenes(), 1);
}

TEST_F(GameStatesTest, GamePlayWithoutARecordReturnsToMainWithAnEmptyResult)
{
    GameLogic* logic = InMain();
    // The record is of the Main state's type, so GamePlay finds no gameplay record in it.
    logic->SwitchToState(GameState::GamePlay, std::make_shared<GameStateMainParameters>(nullptr));
    Step();
    EXPECT_TRUE(log().Contains("GAMEPLAY State"));
    // A single step was enough: GamePlay gave up in its first update and Main is already the
    // current state again.
    ASSERT_NE(GameLogic::GetGameStateMain(), nullptr);
    ASSERT_TRUE(GameLogic::GetGameStateMain()->Parameters());
    // Main receives a record with a result in it, not a null one, so its code can ask Won()
    // without a special case.
    ASSERT_TRUE(GameLogic::GetGameStateMain()->Parameters()->ChallengeResult);
    EXPECT_FALSE(GameLogic::GetGameStateMain()->Parameters()->ChallengeResult->Won());
}

TEST_F(GameStatesTest, GamePlaySetsUpTheLevelStartsWithoutALoaderScreenAndFinishesOnce)
{
    FakeConstructor* made = nullptr;
    // The factory stores the constructor it makes in the local pointer, which stays null until
    // GamePlay builds its level.
    GameplayParts::Set({[&made](Engine::SceneObject& level) -> IGameVoxelConstructor* {
                            made = level.AddComponent<FakeConstructor>();
                            return made;
                        },
                        nullptr});
    // Registered under the name the state loads its palette from, so the fake menu is created in
    // the real one's place.
    Engine::Resources::RegisterTemplate(GameStateGamePlay::TILES_SELECTION,
                                        [](Engine::SceneObject& root) { root.AddComponent<FakeMenu>(); });
    GameLogic* logic = InMain();
    auto tutorial = Game::GameData::TutorialChallengeDefinition::Create("Zuvevid", "duck", 1);
    logic->SwitchToState(GameState::GamePlay, std::make_shared<GameStateGamePlayParamters>(tutorial, Duck()));
    GameStateGamePlay* play = GameLogic::GetGameStateGamePlay();
    ASSERT_NE(play, nullptr);
    // A camera registering once the menu exists tells the palette its aspect.
    auto* camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Behaviour>();
    play->Camera(camera, "0.5625");
    Step();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(play->Menu(), nullptr);
    // The static cast holds because the template registered above adds a FakeMenu and nothing
    // else.
    EXPECT_EQ(static_cast<FakeMenu*>(play->Menu())->aspect, "0.5625");
    // No "LoaderScreen" is up: the game starts without waiting; the pre-challenge task is missing, so it
    // counts as ended.
    Step(3);
    // Exactly one start, although several frames have run in which the state could have started
    // the game again.
    EXPECT_EQ(made->starts, 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Task GameplayPreChallenge could not start"));
    Step(2);
    EXPECT_GT(made->updates, 0);
    auto result =
        std::make_shared<GameStateMainParameters>(std::make_shared<ChallengeResult>(tutorial, true, std::nullopt, 0));
    // Called twice on purpose: the second call must not cause another switch.
    made->onFinishGame(result);
    made->onFinishGame(result);
    ASSERT_NE(GameLogic::GetGameStateMain(), nullptr);
    // Compared by pointer, so the very record given to the callback has reached Main, not a copy.
    EXPECT_EQ(GameLogic::GetGameStateMain()->Parameters(), result);
    // One entry is from the start-up and one from the finish. A finish handled twice would give 3.
    EXPECT_EQ(log().CountContaining("Game state Main"), 2);
    Step(2);
    // The level's scene is unloaded over the frames after the switch, not within the callback,
    // hence the two steps before this check.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Gameplay"), nullptr);
}

// Plays only once it has its gameplay screen, as the constructor does.
class ScreenWaitingConstructor : public FakeConstructor
{
public:
    // A null screen leaves the game not playing, so the state has to call again once its screen is
    // up.
    void StartGame(Corvane::UI::UIScreen* screen) override
    {
        if (screen)
            FakeConstructor::StartGame(screen);
    }
};

TEST_F(GameStatesTest, ARandomChallengeWaitsForTheGlitchScreensMinimumTime)
{
    GameplayParts::Set({[](Engine::SceneObject& level) -> IGameVoxelConstructor* {
                            return level.AddComponent<ScreenWaitingConstructor>();
                        },
                        nullptr});
    Engine::Resources::RegisterTemplate(GameStateGamePlay::TILES_SELECTION,
                                        [](Engine::SceneObject& root) { root.AddComponent<FakeMenu>(); });
    GameLogic* logic = InMain();
    // The glitch screen must be up before the switch, because its presence is what makes GamePlay
    // wait.
    ASSERT_NE(UI()->ShowScreen("GlitchScreen2", Corvane::UI::UIScreenShowMode::KeepPrevious), nullptr);
    logic->SwitchToState(GameState::GamePlay, std::make_shared<GameStateGamePlayParamters>(RandomChallenge(), Duck()));
    // Enough frames to build the level and menu, yet short of the minimum time, so a start here
    // would be too early.
    Step(30);
    auto* menu = static_cast<FakeMenu*>(GameLogic::GetGameStateGamePlay()->Menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->started, 0) << "the glitch screen has not been up for its two seconds";
    // Two more seconds on top of the frames already run are sure to cover the whole minimum time.
    StepSeconds(2.0f);
    EXPECT_EQ(menu->started, 1);
}

TEST_F(GameStatesTest, TheTimeAlertShowsTheGameplayCamerasAlertBackground)
{
    GameplayParts::Set(
        {[](Engine::SceneObject& level) -> IGameVoxelConstructor* { return level.AddComponent<FakeConstructor>(); },
         nullptr});
    Engine::Resources::RegisterTemplate(GameStateGamePlay::TILES_SELECTION,
                                        [](Engine::SceneObject& root) { root.AddComponent<FakeMenu>(); });
    GameLogic* logic = InMain();
    auto tutorial = Game::GameData::TutorialChallengeDefinition::Create("Zuvevid", "duck", 1);
    logic->SwitchToState(GameState::GamePlay, std::make_shared<GameStateGamePlayParamters>(tutorial, Duck()));
    ASSERT_NE(GameLogic::GetGameStateGamePlay(), nullptr);
    // The "Gameplay" scene's camera registers itself; its alert background starts hidden.
    Step(5);
    // No camera is registered by the test here. The cast succeeds only if the scene's own
    // controller has registered itself with the state.
    auto* camera =
        dynamic_cast<Game::Logic::Gameplay::GameCameraController*>(GameLogic::GetGameStateGamePlay()->Camera());
    ASSERT_NE(camera, nullptr);
    Engine::SceneObject* alert = camera->alertBackground.get();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->activeSelf());

    auto& facade = Game::Facades::GameplayFacade::Instance();
    // The facade is the path the game's code uses; the test holds the same background object and
    // watches it turn on and off.
    facade.SetTimeAlertVisible(true);
    EXPECT_TRUE(alert->activeSelf());
    facade.SetTimeAlertVisible(false);
    EXPECT_FALSE(alert->activeSelf());
}

} // namespace

namespace {

TEST_F(GameStatesTest, AResultHeldFromAnEarlierVisitIsNotShownAgainAfterARestart)
{
    // Each switch to Main gets its own record, so a result must live no longer than the visit it
    // was passed to.
    GameLogic* logic = InMain();
    auto result = std::make_shared<ChallengeResult>(RandomChallenge(), true, std::nullopt, 0);
    logic->SwitchToState(GameState::Main, std::make_shared<GameStateMainParameters>(result));
    auto* scroll = Engine::SceneObject::Create("MapScroll")->AddComponent<FakeMapScroll>();
    GameLogic::GetGameStateMain()->MapScroll(scroll);
    Step(3);
    ASSERT_EQ(scroll->initialised.size(), 1u);
    // The first visit shows the very result it was given, which makes the comparison after the
    // restart meaningful.
    EXPECT_EQ(scroll->initialised[0], result);
    logic->RestartApp();
    ASSERT_TRUE(StepUntilState(GameState::Main));
    // The restart made a new Main state that knows nothing of the scroll, so it is fetched and
    // told again. The same scroll object then holds both visits' results, at 0 and 1.
    GameLogic::GetGameStateMain()->MapScroll(scroll);
    Step(3);
    ASSERT_EQ(scroll->initialised.size(), 2u);
    // The pointer differs and the result is not won, so the old win is neither reused nor copied.
    EXPECT_NE(scroll->initialised[1], result);
    EXPECT_FALSE(scroll->initialised[1]->Won());
}

TEST_F(GameStatesTest, AReplayWithoutAMatchingStageEndsInTheFetchFailureMessage)
{
    // Calls back before GetBlueprint returns, as a source does that has the blueprint at hand.
    class CachedDuck : public Game::Blueprints::IBlueprintsSource
    {
    public:
        void GetBlueprint(const std::string&, std::function<void(const Game::Blueprints::BlueprintPtr&)> onSuccess,
                          Game::Blueprints::FailCallback) override
        {
            onSuccess(Duck());
        }
        void GetBlueprints(const std::vector<std::string>&,
                           std::function<void(const std::vector<Game::Blueprints::BlueprintPtr>&)>,
                           Game::Blueprints::FailCallback) override
        {}
    };
    Game::Blueprints::BlueprintsManager::SetSource(std::make_shared<CachedDuck>());
    Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
    InMain();
    GameStateMain* main = GameLogic::GetGameStateMain();
    // The blueprint arrives without trouble here. The replay fails one step later, because the
    // player's data holds no stage for it.
    main->ReplayStoryLevel("duck");
    Step(3);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "No stage has the blueprint duck"))
        << Engine::Testing::Dump(log());
    EXPECT_NE(GameLogic::GetGameStateMain(), nullptr);
    // The failure must lower the guard again, or no other challenge could be started during this
    // visit.
    EXPECT_FALSE(main->ChallengeStarting());
    auto popups = UI()->ActivePopups();
    // Exactly one message appears; the (Clone) suffix is what instantiating a template adds to its
    // name.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->gameObject().name(), "MessagePopup(Clone)");
}

TEST_F(GameStatesTest, ABrokenTaskFileStopsStartUpWithTheErrorPopupInsteadOfAnEndlessSplash)
{
    // The unclosed brace makes the file unreadable. It replaces the fixture's text and has to be
    // set before the machine starts, since loading reads it.
    SetResourceText("Data/task-config", "task Broken {");
    StartLogic();
    Step(5);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Error reading Data/task-config"))
        << Engine::Testing::Dump(log());
    auto popups = UI()->ActivePopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->gameObject().name(), "MessagePopup(Clone)");
    // Loading stays the current state: start-up neither goes on to Main nor leaves the player
    // without a message.
    EXPECT_NE(GameLogic::GetGameStateLoading(), nullptr);
}

TEST_F(GameStatesTest, LoggingIsConfiguredOnceAndTheSystemLogHandlerOnlyOnThePhone)
{
    using Game::Loading::Tasks::ConfigLoggingLoadingTask;
    // Set in the settings only; the task is what carries the value over to the logger.
    Game::Settings::GameSettings::FilterLogType(Engine::LogType::Warning);
    // An earlier test's start-up may have run this task already, and its static flag would turn
    // the run below into nothing.
    ConfigLoggingLoadingTask::done = false;
    auto console = Engine::Debug::logger().logHandler();
    Engine::Routine run = ConfigLoggingLoadingTask(0.1f).Update();
    // The routine is driven by hand to its end, so no frames or loading graph are involved.
    while (run.MoveNext()) {
    }
    EXPECT_EQ(Engine::Debug::logger().filterLogType, Engine::LogType::Warning);
    // On the test's own platform the filter changes but the handler stays the one it was.
    EXPECT_EQ(Engine::Debug::logger().logHandler(), console);
    // A second run in the process changes nothing.
    Game::Settings::GameSettings::FilterLogType(Engine::LogType::Error);
    Engine::Routine again = ConfigLoggingLoadingTask(0.1f).Update();
    while (again.MoveNext()) {
    }
    // The setting is now Error while the logger still says Warning: the second run stopped at the
    // flag and copied nothing.
    EXPECT_EQ(Engine::Debug::logger().filterLogType, Engine::LogType::Warning);

    // Lowered again, as otherwise the run for Android would be skipped like the one before.
    ConfigLoggingLoadingTask::done = false;
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    Engine::Routine phone = ConfigLoggingLoadingTask(0.1f).Update();
    while (phone.MoveNext()) {
    }
    EXPECT_NE(Engine::Debug::logger().logHandler(), console);
    // Platform, handler, filter and flag are all process-wide, so they are put back for the tests
    // that follow.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    Engine::Debug::logger().SetLogHandler(console);
    Engine::Debug::logger().filterLogType = Engine::LogType::Log;
    ConfigLoggingLoadingTask::done = false;
}

TEST_F(GameStatesTest, TheAppIdRequestTimesOutWithTheSettingsTimeOutAndTheTaskCompletes)
{
    // An empty optional means the request stays open, unlike the fixture's 404, so only the
    // timeout can end it.
    transport->SetHandler([](const Engine::WebRequestData&) { return std::optional<Engine::WebResponseData>(); });
    // The half second stepped below is longer than this, while the 5.0 passed to the task is not
    // what limits the request.
    Game::Settings::GameSettings::HttpTimeout(200);
    Game::Settings::GameSettings::ApiUrl("http://game.test/");
    auto graph = std::make_shared<Game::Loading::LoadingTaskContainer>(nullptr);
    graph->AddTask("ironSource", std::make_shared<Game::Loading::Tasks::IronSourceLoadingTask>(5.0f));
    graph->Execute();
    StepSeconds(0.5f);
    // A request that timed out still completes the task, so start-up cannot hang on it.
    EXPECT_TRUE(graph->IsCompleted());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Could not get IronSource app id: "))
        << Engine::Testing::Dump(log());
    ASSERT_FALSE(transport->sent().empty());
    EXPECT_EQ(transport->sent().back().url, Game::Loading::Tasks::IronSourceLoadingTask::AppIdUrl());

    // The debug flag selects between the prod and test paths. It is saved here because it is
    // process-wide and restored after both checks.
    const bool debug = Engine::Application::isDebugBuild();
    Engine::Application::SetDebugBuild(false);
    EXPECT_EQ(Game::Loading::Tasks::IronSourceLoadingTask::AppIdUrl(),
              "http://game.test/assets/ironsource/android/prod/appid");
    Engine::Application::SetDebugBuild(true);
    EXPECT_EQ(Game::Loading::Tasks::IronSourceLoadingTask::AppIdUrl(),
              "http://game.test/assets/ironsource/android/test/appid");
    Engine::Application::SetDebugBuild(debug);
}

} // namespace

namespace {

// A preview popup that keeps what it was opened with.
class RecordingPreviewPopup : public Corvane::UI::UIPopup
{
public:
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& parameters) override
    {
        // Parameters of another type give null here, which the tests catch with their check on
        // record.
        record = std::dynamic_pointer_cast<Game::UI::ModelPreviewPopupParameters>(parameters);
    }
    std::shared_ptr<Game::UI::ModelPreviewPopupParameters> record;
};

// Answers every blueprint with the duck, or fails every fetch.
class DuckOrFailure : public Game::Blueprints::IBlueprintsSource
{
public:
    explicit DuckOrFailure(bool fail) : fail(fail) {}
    void GetBlueprint(const std::string&, std::function<void(const Game::Blueprints::BlueprintPtr&)> onSuccess,
                      Game::Blueprints::FailCallback onFail) override
    {
        // Both outcomes are reported before the call returns, and exactly one of the two callbacks
        // is run.
        if (fail)
            onFail("server.error", "the server is down");
        else
            onSuccess(Duck());
    }
    void GetBlueprints(const std::vector<std::string>&,
                       std::function<void(const std::vector<Game::Blueprints::BlueprintPtr>&)>,
                       Game::Blueprints::FailCallback) override
    {}
    bool fail;
};

// Adds a recording popup and a blueprint source that answers at once to the state machine fixture,
// to follow a preview from the request to the popup or the error message.
class PreviewModelTest : public GameStatesTest
{
protected:
    void SetUp() override
    {
        GameStatesTest::SetUp();
        // The placing is a singleton that remembers a preview being loaded, so it is reset on both
        // sides of a test.
        Game::Map::ModelPlacing::Reset();
        Engine::Resources::RegisterTemplate("UI/Popups/TestModelPreviewPopup", [](Engine::SceneObject& root) {
            Engine::UI::RectTransform::Ensure(root);
            auto* popup = root.AddComponent<RecordingPreviewPopup>();
            // Without intro and outro the popup opens and closes within the three frames that the
            // tests step.
            popup->introDuration = 0;
            popup->outroDuration = 0;
        });
    }
    void TearDown() override
    {
        Game::Map::ModelPlacing::Reset();
        GameStatesTest::TearDown();
    }
    // The source is set before Main is reached, so that the start-up's own blueprint caching
    // already goes through it.
    GameStateMain* MainWith(bool failingFetch)
    {
        Game::Blueprints::BlueprintsManager::SetSource(std::make_shared<DuckOrFailure>(failingFetch));
        Engine::SceneObject::Create("Blueprints")->AddComponent<Game::Blueprints::BlueprintsManager>();
        InMain();
        return GameLogic::GetGameStateMain();
    }
};

TEST_F(PreviewModelTest, TheLoadedModelOpensTheNamedPopupOverTheMapWithItsListAndTheBlockerComesDown)
{
    GameStateMain* main = MainWith(false);
    ASSERT_NE(main, nullptr);
    // The count before the preview is the measure, not zero, so a blocker held for another reason
    // does not disturb the test.
    const int blockers = UI()->waitCount;
    // One round with a list of ids and one without. The popup must get the list unchanged, and an
    // absent list must stay absent and not turn into an empty one.
    for (auto list :
         {std::optional<std::vector<std::string>>{{"apple", "duck"}}, std::optional<std::vector<std::string>>{}}) {
        main->PreviewModel("duck", "TestModelPreviewPopup", list);
        Step(3);
        auto popups = UI()->ActivePopups();
        ASSERT_EQ(popups.size(), 1u) << Engine::Testing::Dump(log());
        auto* popup = dynamic_cast<RecordingPreviewPopup*>(popups[0]);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->record, nullptr);
        ASSERT_NE(popup->record->bpDef, nullptr);
        EXPECT_EQ(popup->record->bpDef->Name(), "duck");
        EXPECT_EQ(popup->record->blueprintIdList, list);
        // The blocker raised while the model loads must be lowered by the time the popup is up, or
        // the popup could not be used.
        EXPECT_EQ(UI()->waitCount, blockers);
        // Shown over the map: the main screen stays.
        EXPECT_NE(UI()->GetActiveScreen("MainScreen"), nullptr);
        // Closed before the next round, which again expects exactly one active popup.
        popup->ClosePopup(Corvane::UI::UIPopupResult::Cancel);
        Step(3);
    }
}

TEST_F(PreviewModelTest, TheGamesOwnPreviewPopupsOpenFromTheirTemplatesWithAPortraitOfTheModel)
{
    GameStateMain* main = MainWith(false);
    ASSERT_NE(main, nullptr);
    // The three names are separate templates whose components share the ModelPreviewPopup base, so
    // one cast serves them all.
    for (const char* name : {"InventoryModelPreviewPopup", "SpotModelPreviewPopup", "StageModelPreviewPopup"}) {
        main->PreviewModel("duck", name, std::nullopt);
        Step(3);
        auto popups = UI()->ActivePopups();
        ASSERT_EQ(popups.size(), 1u) << name << Engine::Testing::Dump(log());
        auto* popup = dynamic_cast<Game::UI::ModelPreviewPopup*>(popups[0]);
        ASSERT_NE(popup, nullptr) << name;
        ASSERT_NE(popup->Preview(), nullptr) << name;
        EXPECT_EQ(popup->Preview()->BlueprintName(), "duck");
        // The position must be the same in all three rounds, so a portrait is not shifted by those
        // shown before it.
        EXPECT_EQ(popup->Preview()->transform().position(), glm::vec3(1000, 0, 0));
        // Closes through the back key, as on the phone. These templates keep their own closing
        // time, hence 30 frames here and not 3.
        popup->OnAndroidBackKey();
        Step(30);
        EXPECT_TRUE(UI()->ActivePopups().empty()) << name;
    }
}

TEST_F(PreviewModelTest, AFailedLoadIsLoggedTheBlockerComesDownAndTheFetchFailureMessageFollows)
{
    GameStateMain* main = MainWith(true);
    ASSERT_NE(main, nullptr);
    // Taken before the request, so that the check below compares with the state before any blocker
    // was raised.
    const int blockers = UI()->waitCount;
    auto& placing = Game::Map::ModelPlacing::Instance();
    // The spot's tap goes through the placing, which lets no second preview start while one loads.
    EXPECT_TRUE(placing.PreviewModel("duck", "TestModelPreviewPopup", std::nullopt));
    Step(3);
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "Could not get blueprint duck: server.error - the server is down"))
        << Engine::Testing::Dump(log());
    // The failure path lowers the blocker just as success does; otherwise the message popup would
    // stand behind it.
    EXPECT_EQ(UI()->waitCount, blockers);
    // The placing must be free again after a failure, because it refuses a new preview for as long
    // as it believes one is loading.
    EXPECT_FALSE(placing.PreviewLoading());
    auto popups = UI()->ActivePopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->gameObject().name(), "MessagePopup(Clone)");
    // A failed preview does not leave Main, so the player stays on the map with the message in
    // front.
    EXPECT_NE(GameLogic::GetGameStateMain(), nullptr);
}

} // namespace
