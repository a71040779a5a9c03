/*
 * Lets tasks and locks drive the game through their own interfaces, by forwarding to the real
 * state machine, states, map scroll and constructor. One GameLogicAdapter plays the logic and both
 * states: its two state getters look up the real state, keep the pointer and return the adapter
 * itself. MapScroll and Constructor then bind the inner adapters from that pointer, so the
 * matching getter has to run first, and again once the state may have changed. InstallGameBindings
 * puts the adapter, the chest item hooks and the triggers parser in place.
 */
#include "game/flow/GameFlowAdapters.h"

#include "game/constructor/ConstructorHelper.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/contracts/IMapScroll.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/screens/main/ChestItem.h"
#include "game/tasks/locks/GameLocks.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"

namespace Game::Tasks {

namespace {

// The map scroll of the Main state, reached through the flow's interface.
class MapScrollAdapter : public IMapScroll
{
public:
    // The scroll is borrowed, not owned. After binding null the methods below do nothing.
    void Bind(Map::IMapScroll* scroll) { scroll_ = scroll; }
    void ScrollToStage(int islandNumber, int stageNumber, float duration) override
    {
        if (scroll_) {
            scroll_->ScrollToStage(islandNumber, stageNumber, duration);
        }
    }
    void AnimateCompletedStages() override
    {
        if (scroll_) {
            scroll_->AnimateCompletedStages();
        }
    }
    void AnimateActivatedStages() override
    {
        if (scroll_) {
            scroll_->AnimateActivatedStages();
        }
    }

private:
    Map::IMapScroll* scroll_ = nullptr;
};

// Stop and resume go through the general interface. The other three calls need
// GameVoxelConstructor itself and are ignored for any other constructor.
class ConstructorAdapter : public IGameVoxelConstructor
{
public:
    void Bind(Logic::IGameVoxelConstructor* c) { constructor_ = c; }
    // There is no null test here: GameLogicAdapter::Constructor hands this adapter out only after
    // binding a real constructor. Ask for it again before use instead of keeping the pointer,
    // because a later call may bind null.
    void ResumeGame() override { constructor_->ResumeGame(); }
    void StopGame() override { constructor_->StopGame(); }
    void ShowNextPlatform() override
    {
        if (auto* game = dynamic_cast<Logic::Gameplay::Constructor::GameVoxelConstructor*>(constructor_)) {
            game->ShowNextPlatform();
        }
    }
    void CompleteModel() override
    {
        if (auto* helper = Helper()) {
            helper->CompleteModel();
        }
    }
    void AddTime() override
    {
        if (auto* helper = Helper()) {
            helper->AddTime();
        }
    }

private:
    Logic::Gameplay::Constructor::ConstructorHelper* Helper() const
    {
        // Null for a constructor of another class as well as for one without a helper, so both
        // cases end in the same test in the callers.
        auto* game = dynamic_cast<Logic::Gameplay::Constructor::GameVoxelConstructor*>(constructor_);
        return game ? game->GetConstructorHelper() : nullptr;
    }
    Logic::IGameVoxelConstructor* constructor_ = nullptr;
};

class GameLogicAdapter : public IGameLogic, public IGameStateMain, public IGameStateGamePlay
{
public:
    GameState State() const override
    {
        auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
        // The cast carries the number over, so the state enum of Logic and this GameState must
        // give the same values to the same states. Until the state machine is ready the answer is
        // Loading.
        return logic ? static_cast<GameState>(logic->State()) : GameState::Loading;
    }
    IGameStateMain* GetGameStateMain() override
    {
        // A null result is stored too, so once the Main state is gone and this has been asked
        // again, the calls that depend on main_ do nothing or answer false.
        main_ = Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateMain() : nullptr;
        return main_ ? this : nullptr;
    }
    IGameStateGamePlay* GetGameStateGamePlay() override
    {
        gameplay_ = Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateGamePlay() : nullptr;
        return gameplay_ ? this : nullptr;
    }
    IMapScroll* MapScroll() override
    {
        Map::IMapScroll* scroll = main_ ? main_->MapScroll() : nullptr;
        // Binding happens even for null, so a pointer kept from an earlier call stops forwarding
        // instead of reaching the old scroll.
        scroll_.Bind(scroll);
        return scroll ? &scroll_ : nullptr;
    }
    bool PostChallengeActionsStarted() const override { return main_ && main_->PostChallengeActionsStarted(); }
    bool PostChallengeActionsFinished() const override { return main_ && main_->PostChallengeActionsFinished(); }
    void PlayTutorialLevel(const std::string& tutorialId, const std::string& bluePrintId,
                           const std::string& version) override
    {
        if (main_) {
            main_->PlayTutorialLevel(tutorialId, bluePrintId, version);
        }
    }
    IGameVoxelConstructor* Constructor() override
    {
        // Uses the state found by the last GetGameStateGamePlay call and does not look it up
        // again.
        Logic::IGameVoxelConstructor* c = gameplay_ ? gameplay_->Constructor() : nullptr;
        constructor_.Bind(c);
        return c ? &constructor_ : nullptr;
    }

private:
    // Both state pointers are borrowed and refreshed by the getters alone. Nothing here clears
    // them when a state ends.
    Logic::GameStateMain* main_ = nullptr;
    Logic::GameStateGamePlay* gameplay_ = nullptr;
    MapScrollAdapter scroll_;
    ConstructorAdapter constructor_;
};

} // namespace

std::shared_ptr<IGameLogic> MakeGameLogicAdapter()
{
    return std::make_shared<GameLogicAdapter>();
}

namespace {
// An animable component added by code: registered when asked, under the id it is given.
class AddedAnimableComponent : public TaskTriggers::BaseAnimableComponent
{
public:
    // Set during construction, before the hook has given the component its id.
    AddedAnimableComponent() { ManualRegister = true; }
};

void InstallChestItemHooks()
{
    auto& hooks = UI::ChestItemHooks::Current();
    hooks.registerObject = [](Engine::SceneObject& object, const std::string& id) {
        // An animable component already on the object is reused, so registering the same object
        // twice does not pile up components.
        auto* component = object.GetComponent<TaskTriggers::BaseAnimableComponent>();
        if (!component)
            component = object.AddComponent<AddedAnimableComponent>();
        // A registered component keeps the id it was registered under.
        component->Id = id;
        component->RegisterComponent();
    };
    hooks.unregisterObject = [](Engine::SceneObject& object) {
        // The component stays on the object and can be registered again later.
        if (auto* component = object.GetComponent<TaskTriggers::BaseAnimableComponent>())
            component->UnregisterComponent();
    };
    hooks.findObject = [](const std::string& id) -> Engine::SceneObject* {
        auto* manager = TaskTriggers::GameTaskTriggersManager::GetInstance();
        auto* component = manager ? manager->FindAnimableComponent(id) : nullptr;
        return component ? component->GetSceneObject() : nullptr;
    };
}
} // namespace

void InstallGameBindings()
{
    InstallChestItemHooks();
    // An adapter already in place is kept, along with the state pointers it holds and any
    // references to it.
    if (!GameServices::gameLogic) {
        GameServices::gameLogic = MakeGameLogicAdapter();
    }
    // The reader makes a new parser for each file and passes its ownership to the caller.
    // GameLockDto is what ties the library's general parser to the game's own lock elements.
    Loading::Tasks::LoadSettingsLoadingTask::SetTriggersParser([](const std::string& file) {
        return std::unique_ptr<Corvane::Tasks::Settings::ISettingsParser>(
            std::make_unique<Corvane::TaskTriggers::TaskTriggersSettingsParser<Locks::Parsers::GameLockDto>>(file));
    });
}

} // namespace Game::Tasks
