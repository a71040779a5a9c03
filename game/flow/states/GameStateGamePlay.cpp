/*
 * Runs one building challenge from scene load to the return to the map. The record set after
 * OnEnterState is used on the first update, where SetLevelData creates the level, the voxel
 * constructor and the colour menu. Later updates wait for the constructor and the covering screen,
 * call StartGame, and then drive the constructor while it plays. A pre-challenge task runs before
 * play, and its end triggers the constructor's own StartGame. Callbacks and routines carry the
 * visit number they began in, so those of an earlier visit do nothing, and the finished flag
 * allows one exit per visit.
 */
#include "game/flow/states/GameStateGamePlay.h"

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/core/RoutineRunner.h"
#include "game/contracts/FlowTasks.h"
#include "game/contracts/GameStateMainParameters.h"
#include "game/contracts/ScreenContracts.h"
#include "game/flow/states/GameLogic.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/Island.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIScreen.h"
#include "server/commands/ClientServices.h"

namespace Game::Logic {

namespace {

using GameMode = GameData::ChallengeDefinition::GameMode;

Corvane::UI::UIManager* UI()
{
    return Corvane::UI::UIManager::Instance();
}

// The platform's entry effect, handed to the pre-challenge tasks loaded.
Engine::Reflect::Value EffectTemplate()
{
    auto fx = Corvane::Utils::Assets::AssetsManager::LoadTemplate("Particles/FXEditorEnterPlatformExplosion");
    // A missing template becomes an empty value, so the task is still executed.
    return fx ? Engine::Reflect::Value::From(fx) : Engine::Reflect::Value();
}

// A null screen, or one without a minimum time, counts as ready.
bool MinTimeReady(Corvane::UI::UIScreen* screen)
{
    auto* timed = dynamic_cast<IMinTimeScreen*>(screen);
    return !timed || timed->MinTimeReady();
}

} // namespace

// This drops references and destroys nothing, so OnExitState must destroy the level and the menu
// before calling it. The camera, which registers itself, is left as it is.
void GameStateGamePlay::ClearFields()
{
    _levelContainer.Reset();
    _constructorComponent.Reset();
    _constructor = nullptr;
    _menuComponent.Reset();
    _menu = nullptr;
    _gamePlayScreen.Reset();
    _challengeDefinition.reset();
    finished = false;
}

void GameStateGamePlay::OnEnterState()
{
    ClearFields();
    gameStateParameters.reset();
    Engine::SceneManager::LoadSceneAsync(GAMEPLAY_SCENE, Engine::LoadSceneMode::Additive);
}

void GameStateGamePlay::SetGameStateParameters(GameStateParameterPtr parameters)
{
    // A record of another type becomes null here, and the first update then goes back to the map.
    gameStateParameters = std::dynamic_pointer_cast<GameStateGamePlayParamters>(parameters);
}

bool GameStateGamePlay::ConstructorAlive() const
{
    // The raw interface pointer cannot show that its object has been destroyed, so the Ref to the
    // same component is tested with it.
    return _constructor && _constructorComponent;
}

IGameVoxelConstructor* GameStateGamePlay::Constructor() const
{
    return ConstructorAlive() ? _constructor : nullptr;
}
IVoxelColorsMenu* GameStateGamePlay::Menu() const
{
    return _menu && _menuComponent ? _menu : nullptr;
}
Engine::SceneObject* GameStateGamePlay::LevelContainer() const
{
    return _levelContainer.get();
}
Engine::Behaviour* GameStateGamePlay::Camera() const
{
    return _camera.get();
}
Corvane::UI::UIScreen* GameStateGamePlay::GamePlayScreen() const
{
    return dynamic_cast<Corvane::UI::UIScreen*>(_gamePlayScreen.get());
}

void GameStateGamePlay::Camera(Engine::Behaviour* camera, const std::string& aspect)
{
    _camera = Engine::Ref<Engine::Behaviour>(camera);
    _cameraAspect = aspect;
    if (IVoxelColorsMenu* menu = Menu())
        menu->FixResolution(aspect);
}

void GameStateGamePlay::OnUpdateState()
{
    // The level is built here and not in OnEnterState, because the record arrives after the
    // switch.
    if (stateUpdatesCount == 1) {
        Engine::Debug::Log("GAMEPLAY State");
        if (!gameStateParameters || !gameStateParameters->ChallengeDefinition ||
            !gameStateParameters->BlueprintDefinition) {
            Engine::Debug::LogError("GamePlay entered without a challenge: back to the map");
            OnFinishGame(std::make_shared<GameStateMainParameters>(GameData::EmptyChallengeResult::Create(nullptr)));
            return;
        }
        SetLevelData(gameStateParameters->ChallengeDefinition, gameStateParameters->BlueprintDefinition);
    }
    IGameVoxelConstructor* constructor = Constructor();
    if (!constructor || finished)
        return;
    if (constructor->IsPlaying()) {
        constructor->UpdateGame();
        return;
    }
    if (!constructor->ReadyToStartPlaying())
        return;
    auto* ui = UI();
    // Without a definition the mode counts as RANDOM. Modes other than STORY and TUTORIAL wait for
    // GlitchScreen2 to reach its minimum time; if that screen is not up, play starts at once.
    const GameMode mode = _challengeDefinition ? _challengeDefinition->ModelType() : GameMode::RANDOM;
    if (mode != GameMode::STORY && mode != GameMode::TUTORIAL) {
        auto* glitch = ui ? ui->GetActiveScreen("GlitchScreen2") : nullptr;
        if (!glitch) {
            if (ui)
                ui->CloseAllPopups();
            StartGame();
        } else if (MinTimeReady(glitch)) {
            StartGame();
        }
        return;
    }
    // Every way into these challenges shows the loader screen; without one there is nothing to wait for.
    auto* loader = ui ? ui->GetActiveScreen("LoaderScreen") : nullptr;
    if (!loader || MinTimeReady(loader))
        StartGame();
}

void GameStateGamePlay::SetLevelData(const std::shared_ptr<GameData::ChallengeDefinition>& challengeDefinition,
                                     const std::shared_ptr<GameData::BlueprintDefinition>& bpDef)
{
    Engine::Debug::LogFormat("Gameplay SetLevelData - blueprint: {0}", bpDef->Name());
    const GameplayFactory& factory = GameplayParts::Get();
    auto level = Corvane::Utils::Assets::AssetsManager::LoadTemplate(EMPTY_LEVEL);
    Engine::SceneObject* container = level ? Engine::Instantiate(*level) : nullptr;
    IGameVoxelConstructor* constructor =
        container && factory.AddConstructor ? factory.AddConstructor(*container) : nullptr;
    // A missing template, factory function or constructor ends here. The container is not in
    // _levelContainer yet, so OnExitState would not find it and it has to be destroyed by hand.
    if (!constructor) {
        Engine::Debug::LogError("No voxel constructor could be made: back to the map");
        if (container)
            Engine::Object::Destroy(container);
        OnFinishGame(std::make_shared<GameStateMainParameters>(GameData::EmptyChallengeResult::Create(nullptr)));
        return;
    }
    _levelContainer = Engine::Ref<Engine::SceneObject>(container);
    _constructor = constructor;
    _constructorComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(constructor));
    // The constructor may report the end late. If this callback was made in visit 3 and the state
    // has since moved on to visit 4, the check fails and the old game cannot end the new one.
    const int visit = Visit();
    constructor->Initialize(
        bpDef, challengeDefinition,
        [this, visit](GameStateParameterPtr parameters) {
            if (IsVisit(visit))
                OnFinishGame(std::move(parameters));
        },
        container);
    if (auto menuTemplate = Corvane::Utils::Assets::AssetsManager::LoadTemplate(TILES_SELECTION))
        if (Engine::SceneObject* menuObject = Engine::Instantiate(*menuTemplate)) {
            _menu = menuObject->GetComponent<IVoxelColorsMenu>();
            _menuComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(_menu));
        }
    if (IVoxelColorsMenu* menu = Menu()) {
        menu->IsCameraEnabled(false);
        menu->SetupColorPalette(bpDef->Palette(), bpDef->PaletteStock(), constructor->GetPaletteOrder(*bpDef));
    }
    constructor->InitializeVoxelModel();
    // Later code reads the constructor's own definition when it has one, so it is fetched after
    // the constructor is set up; the one passed in is the fallback.
    _challengeDefinition = constructor->lvlDefinition() ? constructor->lvlDefinition() : challengeDefinition;
    // RANDOM challenges start their pre-challenge task as soon as the level exists; the other
    // modes start theirs in StartGame. The two tests must stay opposite, or a challenge would get
    // two tasks or none.
    if (_challengeDefinition->ModelType() == GameMode::RANDOM) {
        Engine::Debug::Log("Execute RandomPreChallenge task");
        // The definition must supply at least two background colours, since entries 0 and 1 are
        // read.
        auto colors = _challengeDefinition->GetBackgroundColors();
        Corvane::Tasks::TaskRecord record;
        record.Set("fxTemplate", EffectTemplate());
        record.Set("fxContainer", Engine::Reflect::Value::From(&container->transform()));
        record.Set("platform", Engine::Reflect::Value::From(container));
        record.Set("color1", colors[0]);
        record.Set("color2", colors[1]);
        StartPreChallengeWait(FlowTasks::Execute("RandomPreChallenge", record));
    }
    Api::Commands::ClientServices::SendEvent(Metrics::MetricEvents::EVENT_GP_START_BUILD,
                                             Metrics::MetricsDataGenerator::DataForStartBuild(*challengeDefinition));
}

void GameStateGamePlay::StartGame()
{
    IGameVoxelConstructor* constructor = Constructor();
    if (!constructor)
        return;
    if (IVoxelColorsMenu* menu = Menu())
        menu->IsCameraEnabled(true);
    // Clearing the flag stops the next update from calling StartGame again while the pre-challenge
    // task runs and IsPlaying is still false.
    constructor->ReadyToStartPlaying(false);
    const GameplayFactory& factory = GameplayParts::Get();
    if (auto* ui = UI()) {
        auto parameters = factory.ScreenParameters ? factory.ScreenParameters(*constructor) : nullptr;
        ui->ShowScreen("GameplayScreen", parameters, Corvane::UI::UIScreenShowMode::ClosePrevious);
        Corvane::UI::UIScreen* screen = ui->GetActiveScreen("GameplayScreen");
        _gamePlayScreen = Engine::Ref<Engine::Component>(screen);
        constructor->SetGameplayScreen(screen);
    }
    constructor->StartWaitAndShowHud(0.0f);
    if (IVoxelColorsMenu* menu = Menu())
        menu->StartGame();
    if (_challengeDefinition && _challengeDefinition->ModelType() != GameMode::RANDOM) {
        auto colors = _challengeDefinition->GetBackgroundColors();
        // A definition that is not a stage challenge, or has no stage or island, keeps this
        // default.
        std::string islandName = "island1";
        if (auto stage = std::dynamic_pointer_cast<GameData::StageChallengeDefinition>(_challengeDefinition))
            if (stage->StageData())
                if (auto island = stage->StageData()->Island())
                    islandName = island->Id;
        // A blueprint named castle gives the dialogId castle_intro. The record's blueprint comes
        // first; the definition's id is used when there is none.
        const std::string name = gameStateParameters && gameStateParameters->BlueprintDefinition
                                     ? gameStateParameters->BlueprintDefinition->Name()
                                     : _challengeDefinition->BlueprintId().value_or("");
        Corvane::Tasks::TaskRecord record;
        record.Set("fxTemplate", EffectTemplate());
        record.Set("fxContainer", Engine::Reflect::Value::From(&_levelContainer.get()->transform()));
        record.Set("platform", Engine::Reflect::Value::From(_levelContainer.get()));
        record.Set("dialogId", name + "_intro");
        record.Set("dialogDefId", "default_intro");
        record.Set("color1", colors[0]);
        record.Set("color2", colors[1]);
        record.Set("islandName", islandName);
        StartPreChallengeWait(FlowTasks::Execute("GameplayPreChallenge", record));
    }
}

void GameStateGamePlay::StartPreChallengeWait(Corvane::Tasks::TaskStatusPtr status)
{
    const int visit = Visit();
    // The lambda has no captures because it is a temporary: a coroutine reading captures after its
    // first suspension would use a destroyed object. Parameters are copied into the coroutine
    // frame and stay valid.
    Utils::RoutineRunner::Execute(
        [](GameStateGamePlay* self, int visit, Corvane::Tasks::TaskStatusPtr status) -> Engine::Routine {
            // Polls the task on each resume and gives up once the visit is over, so a task that
            // never ends cannot keep the routine alive after the player has left.
            while (!FlowTasks::Ended(status)) {
                if (!self->IsVisit(visit))
                    co_return;
                co_yield nullptr;
            }
            // The loop ends without a visit check when the task has ended, so the visit is tested
            // again before the constructor is used.
            IGameVoxelConstructor* constructor = self->IsVisit(visit) ? self->Constructor() : nullptr;
            if (!constructor)
                co_return;
            Engine::Debug::Log("PreChallenge completed");
            constructor->StartGame(self->GamePlayScreen());
            if (Engine::SceneObject* level = self->LevelContainer())
                if (auto* animator = level->GetComponent<Engine::Animator>())
                    animator->SetApplyRootMotion(true);
        }(this, visit, status));
}

void GameStateGamePlay::OnFinishGame(GameStateParameterPtr parameters)
{
    if (finished)
        return;
    // Set before the switch, so a second call made while the state is being left finds the visit
    // already finished.
    finished = true;
    if (auto* logic = GameLogic::Instance())
        logic->SwitchToStateWithLoader(GameState::Main, std::move(parameters));
}

void GameStateGamePlay::OnExitState()
{
    // Both objects are destroyed while the Refs still point to them; ClearFields then empties the
    // Refs.
    if (Engine::SceneObject* level = _levelContainer.get())
        Engine::Object::Destroy(level);
    if (Engine::Component* menu = _menuComponent.get())
        Engine::Object::Destroy(&menu->gameObject());
    Engine::SceneManager::UnloadSceneAsync(GAMEPLAY_SCENE);
    ClearFields();
    // ClearFields has just reset this flag. It is set again so that a finish call arriving after
    // the exit does nothing; OnEnterState clears it for the next visit.
    finished = true;
}

} // namespace Game::Logic
