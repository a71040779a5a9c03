/*
 * Shows one stage in the look its state calls for and turns taps into buying, playing or
 * previewing it. Initialize attaches the stage, sets up the animation helper and registers the
 * view under the stage id; UpdateView then picks the look and starts the fetches that look needs.
 * The unlocking and completion animations are held back by flags on the stage until the matching
 * Check method plays them once. Server replies and fetches come back later, so their callbacks
 * hold a Ref and do nothing if the view has gone.
 */
#include "game/map/StageController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tweener.h"
#include "foundation/core/AsyncResult.h"
#include "game/contracts/FlowServices.h"
#include "game/map/MapEffects.h"
#include "game/map/MapHooks.h"
#include "game/map/MapMetrics.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"
#include "presentation/ui/UIManager.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/triggers/TaskTriggersManager.h"

namespace Game::Map {

using PlayerData::StageState;

void StageControllerAnimation::Initialize()
{
    animator = Engine::Ref<Engine::Animator>(gameObject().GetComponent<Engine::Animator>());
}

void StageControllerAnimation::Play(const std::string& state)
{
    current = state;
    if (auto* a = animator.get())
        a->Play(state);
}

void StageControllerAnimation::StageUnlocked()
{
    Play(STAGES_UNLOCKED);
    PlayMapSound(STAGES_UNLOCKED_SOUND);
}

void StageControllerAnimation::StageActivated()
{
    Play(STAGES_BUILD);
    SpawnRay();
}

void StageControllerAnimation::StageBuy()
{
    Play(STAGES_BUY);
    SpawnRay();
}

// The celebrated completion, with camera shake and sound. StageCompletedIdle is the silent
// counterpart for a stage whose completion needs no animation.
void StageControllerAnimation::StageCompleted()
{
    Corvane::Tasks::TaskConfiguredManager::Instance().Execute("ShakeCamera", {{"duration", 0.8f}}, "");
    Play(STAGES_COMPLETED);
    PlayMapSound(COMPLETE_STAGE_SOUND);
}

// Both StageBuy and StageActivated ask for the ray, so a stage going from one look to the other
// keeps the same effect. The counter rises only when an effect was really created.
void StageControllerAnimation::SpawnRay()
{
    if (ray.get())
        return;
    if (Engine::SceneObject* fx = SpawnMapEffect("FXRayBase", gameObject())) {
        ray = Engine::Ref<Engine::SceneObject>(fx);
        ++rayEffects;
    }
}

void StageController::Initialize(std::shared_ptr<PlayerData::Stage> stage)
{
    _stage = std::move(stage);
    // These flags belong to the previous stage, if there was one. Resetting them lets the view
    // start a level and fetch a blueprint and picture for the new stage.
    startingLevel = false;
    isBlueprintLoaded = false;
    modelPictureAsked = false;
    if (Engine::Transform* model = transform().Find("modelParent/model")) {
        spriteModel = Engine::Ref<Engine::SpriteRenderer>(model->gameObject().GetComponent<Engine::SpriteRenderer>());
        modelStartSize = model->localScale();
    }
    auto* animation = gameObject().GetComponent<StageControllerAnimation>();
    if (!animation)
        animation = gameObject().AddComponent<StageControllerAnimation>();
    animation->Initialize();
    stageAnimation = Engine::Ref<StageControllerAnimation>(animation);
    // Must follow the assignment of _stage, since the id to register under comes from it.
    RegisterComponent();
}

namespace {

// Gives null when the manager is destroyed, not available or does not implement the registry.
// Asking Destroyed first matters in teardown, when OnDestroy can run after the manager has gone.
TaskTriggers::IAnimableRegistry* AnimableRegistry()
{
    using Corvane::TaskTriggers::TaskTriggersManager;
    if (TaskTriggersManager::Destroyed() || !TaskTriggersManager::IsAvailable())
        return nullptr;
    return dynamic_cast<TaskTriggers::IAnimableRegistry*>(TaskTriggersManager::Instance());
}

} // namespace

std::string StageController::ComponentId() const
{
    return _stage ? _stage->Id : std::string();
}

// Repeating the call for the same id changes nothing, and a new id first releases the old one. The
// id is remembered only after a registry took it, so a call made while there was none can be
// repeated later.
void StageController::RegisterComponent()
{
    const std::string id = ComponentId();
    if (id.empty() || id == registeredId_)
        return;
    UnregisterComponent();
    if (auto* registry = AnimableRegistry()) {
        registry->RegisterAnimableComponent(id, this);
        registeredId_ = id;
    }
}

void StageController::UnregisterComponent()
{
    if (registeredId_.empty())
        return;
    // Uses the id that was registered, not ComponentId, because _stage may already be a different
    // stage when Initialize runs again.
    if (auto* registry = AnimableRegistry())
        registry->UnregisterAnimableComponent(registeredId_, this);
    registeredId_.clear();
}

void StageController::OnDestroy()
{
    // The registry holds a plain pointer to this view, so it has to be released before the object
    // goes.
    UnregisterComponent();
    MapClickeableSceneObject::OnDestroy();
}

bool StageController::ModelPreviewEnabled() const
{
    return Facades::PlayerFacade::Instance().HasCompletedTutorial();
}

void StageController::UpdateView()
{
    if (!_stage)
        return;
    // The debug setting wins over the state, so even a completed stage gets the activated look,
    // which matches OnTap starting the level for it.
    if (Settings::GameSettings::DebugIgnoreLocks())
        ActivatedView();
    else if (_stage->State == StageState::Deactivated)
        DeactivatedView();
    else if (_stage->State == StageState::Completed)
        CompletedView();
    else
        ActivatedView();
    RefreshText();
}

// Needs a stage; UpdateView checks for one before calling. A deactivated stage reads LOCKED while
// it cannot be bought yet and INACTIVE once it can.
void StageController::RefreshText()
{
    const char* state = "ACTIVE";
    if (_stage->State == StageState::Completed)
        state = "COMPLETED";
    else if (_stage->State == StageState::Deactivated)
        state = _stage->IsLocked() ? "LOCKED" : "INACTIVE";
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(
        &gameObject(), {{"STAGE_NUMBER", std::to_string(_stage->Number)},
                        {"STAGE_COST", std::to_string(_stage->ActivationCost)},
                        {"STATE", state}});
}

void StageController::ActivatedView()
{
    if (auto* a = stageAnimation.get())
        a->StageActivated();
    // The look is replayed on each call, but the definition is fetched once and never twice at a
    // time. A failed fetch leaves both flags false, so the next UpdateView tries again. The
    // definition itself is not kept here; isBlueprintLoaded only tells PlayStoryLevel whether a
    // loader is needed.
    if (isBlueprintLoaded || blueprintFetching)
        return;
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints)
        return;
    blueprintFetching = true;
    auto result = blueprints->GetBlueprintDefinition(_stage->BlueprintId, _stage->BlueprintVersion);
    Engine::Ref<StageController> self(this);
    // The Ref and the result are parameters, not captures: the routine's frame keeps its own
    // copies, while captures would be lost with the temporary lambda at the first wait.
    StartRoutine([](Engine::Ref<StageController> self, auto result) -> Engine::Routine {
        co_yield result;
        auto* me = self.get();
        if (!me)
            co_return;
        me->blueprintFetching = false;
        if (result->Success())
            me->isBlueprintLoaded = true;
        else
            Engine::Debug::LogError("Error getting blueprint " + me->_stage->BlueprintId + ": " + result->ErrorCode() +
                                    " - " + result->ErrorMessage());
    }(self, result));
}

void StageController::DeactivatedView()
{
    auto* a = stageAnimation.get();
    if (!a)
        return;
    // A stage just unlocked keeps its locked look while AnimateActivated is set, so that
    // CheckActivationAnimation can show the change from locked to unlocked.
    if (_stage->IsLocked() || _stage->AnimateActivated)
        a->StageLocked();
    else
        a->StageBuy();
}

void StageController::CompletedView()
{
    // With a completion animation still due, neither look nor picture changes here;
    // CheckCompletedAnimation brings both. Auto-completion does not wait for that and goes
    // straight to the idle look.
    if (!_stage->AnimateCompleted || Logic::FlowServices::Get().AutoComplete()) {
        if (auto* a = stageAnimation.get())
            a->StageCompletedIdle();
        LoadStageModelTexture();
    }
}

void StageController::LoadStageModelTexture()
{
    // A blueprint fetched for the activated view does not stand in for the picture of a stage completed
    // meanwhile (a cheat completes it on the map shown).
    if (modelPictureAsked)
        return;
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints)
        return;
    // Set only once the manager is there, so a call made too early does not use up the single
    // request.
    modelPictureAsked = true;
    auto result = blueprints->GetBlueprintTexture(_stage->BlueprintId, _stage->BlueprintVersion);
    StartRoutine([](Engine::Ref<StageController> self, auto result) -> Engine::Routine {
        co_yield result;
        auto* me = self.get();
        if (!me)
            co_return;
        if (!result->Success()) {
            Engine::Debug::LogError("Error getting blueprint texture " + me->_stage->BlueprintId + ": " +
                                    result->ErrorCode() + " - " + result->ErrorMessage());
            // Clearing the flag lets the next completed view ask for the picture again.
            me->modelPictureAsked = false;
            co_return;
        }
        auto texture = result->Data();
        auto* sprite = me->spriteModel.get();
        if (!sprite || !texture || texture->width() <= 0)
            co_return;
        sprite->SetSprite(Engine::Sprite::Create(
            texture, Engine::Rect(0, 0, float(texture->width()), float(texture->height())), glm::vec2(0.5f)));
        // Scales from the size kept in Initialize, against a width of 512: a 1024-wide texture is
        // drawn at half that scale, a 256-wide one at double.
        sprite->transform().SetLocalScale(me->modelStartSize * (512.0f / float(texture->width())));
    }(Engine::Ref<StageController>(this), result));
}

// Plays the unlocking once. The flags change even when there is no animation helper, so the
// request does not stay pending, and later calls to DeactivatedView can show the buy look.
void StageController::CheckActivationAnimation()
{
    if (!_stage || !_stage->AnimateActivated)
        return;
    if (auto* a = stageAnimation.get())
        a->StageUnlocked();
    _stage->AnimateActivatedDone = true;
    _stage->AnimateActivated = false;
}

void StageController::CheckCompletedAnimation()
{
    if (!_stage || !_stage->AnimateCompleted)
        return;
    if (auto* a = stageAnimation.get())
        a->StageCompleted();
    // With the flag down, a later CompletedView shows the idle look instead of waiting. The
    // picture is requested directly because CompletedView held it back until now.
    _stage->AnimateCompleted = false;
    LoadStageModelTexture();
}

// The order of the checks decides which action wins: the guard after buying, then auto-completion,
// then the editing mode, then the debug setting, and only then the stage's own state. While a
// model is being placed, a tap on a stage therefore gives a message and neither buys nor plays.
void StageController::OnTap()
{
    if (!_stage)
        return;
    if (Engine::Time::time() - boughtAt < TAP_GUARD_AFTER_BUY)
        return;
    if (Logic::FlowServices::Get().AutoComplete()) {
        // Finished through the server instead of bought, played or previewed; shown completed at once.
        Engine::Ref<StageController> self(this);
        Logic::FlowServices::Get().CompleteStage(*_stage, [self] {
            if (auto* me = self.get())
                me->CompletedView();
        });
        return;
    }
    // The hook may be unset or return no screen; both count as not editing.
    if (auto* screen = MapHooks::Current().mainScreen ? MapHooks::Current().mainScreen() : nullptr;
        screen && screen->IsCurrentModeEditing()) {
        MapHooks::Current().showMessage("CANT_PLACE_MODEL", "CANT_PLACE_MODEL");
        return;
    }
    if (Settings::GameSettings::DebugIgnoreLocks()) {
        PlayStoryLevel();
        return;
    }
    switch (_stage->State) {
    case StageState::Deactivated: {
        Engine::Ref<StageController> self(this);
        Api::Commands::CommandsManager::Instance()->ActivateStage(
            _stage->Id,
            [self](const Api::Commands::ValidationPtr& v) {
                if (auto* me = self.get())
                    me->OnActivateValidation(v);
            },
            nullptr);
        break;
    }
    case StageState::Completed: {
        std::vector<std::string> ids;
        // Collects the completed stages of all islands in map order, this one included, so the
        // preview receives the whole list along with the model tapped.
        for (const auto& island : PlayerData::Player::Instance().Map()->Islands())
            for (const auto& stage : island->Stages)
                if (stage->State == StageState::Completed)
                    ids.push_back(stage->BlueprintId);
        // Until the tutorial is completed, a tap on a completed stage stays silent and opens
        // nothing.
        if (ModelPreviewEnabled()) {
            MapHooks::Current().previewModel(_stage->BlueprintId, "StageModelPreviewPopup", ids);
            PlayMapSound(SELECT_MODEL_SOUND);
        }
        break;
    }
    case StageState::Activated:
        PlayStoryLevel();
        break;
    }
}

void StageController::PlayStoryLevel()
{
    if (startingLevel)
        return;
    // Set before the hook is called, so that a start failing right away can clear it through
    // OnStartFailed. Otherwise it stays set and further taps do not start the level twice.
    startingLevel = true;
    PlayMapSound("Stage_select");
    // The blueprint still has to arrive: the loader covers the wait.
    if (!isBlueprintLoaded)
        if (auto* ui = Corvane::UI::UIManager::IsAvailable() ? Corvane::UI::UIManager::Instance() : nullptr)
            ui->ShowScreen("LoaderScreen", Corvane::UI::UIScreenShowMode::KeepPrevious);
    MapHooks::Current().playStoryLevel(_stage);
}

void StageController::OnActivateValidation(const Api::Commands::ValidationPtr& validation)
{
    if (validation && validation->Success()) {
        // Starts the 0.5 s guard in OnTap: with the purchase confirmed at 20.0 s, a second tap at
        // 20.2 s does not launch the level.
        boughtAt = Engine::Time::time();
        PlayMapSound("Stage_buy");
        if (auto* a = stageAnimation.get())
            a->StageBought();
        MapMetrics::SendEvent(MapMetrics::EVENT_GP_BUY_LEVEL, MapMetrics::DataForUnlockStage(*_stage, true));
        MapMetrics::SendEvent(MapMetrics::EVENT_MONT_COIN_SPENT,
                              MapMetrics::DataForCoinsSpent("stage", _stage->ActivationCost));
        return;
    }
    PlayMapSound("Stage_blocked");
    // A missing validation is handled as NotAllowed, which gives only the blocked sound and the
    // failure event. Lack of coins adds a message, and a locked stage runs a task that is told
    // which stage and island are concerned.
    auto cause = validation ? validation->Cause() : Api::Commands::RejectCause::NotAllowed;
    if (cause == Api::Commands::RejectCause::NotEnoughCoins)
        MapHooks::Current().showMessage("NO_COINS", "NO_COINS");
    else if (cause == Api::Commands::RejectCause::StageLocked) {
        // The stage may have no island to return; the task then gets an empty island id.
        auto island = _stage->Island();
        Corvane::Tasks::TaskConfiguredManager::Instance().Execute(
            "StageLockedMessage", {{"stage", _stage->Id}, {"island", island ? island->Id : std::string()}}, "");
    }
    MapMetrics::SendEvent(MapMetrics::EVENT_GP_BUY_LEVEL, MapMetrics::DataForUnlockStage(*_stage, false));
}

void StageController::SetLayer(int layer)
{
    layer_ = layer;
    if (auto* sprite = spriteModel.get())
        sprite->SetSortingOrder(layer);
}

// The animation id is ignored, as there is only one pulse. It grows the stage by a tenth and lifts
// it by 0.034 over 0.7 s, then returns, endlessly. From a scale of 1.0 it swings between 1.0 and
// 1.1; both tweens share duration and easing, so growth and lift stay in step.
void StageController::DoAnimation(const std::string&)
{
    Engine::Debug::Log("Animating Stage");
    // A running pulse keeps going; a second one would grow from the grown size.
    if (pulseScale && pulseScale->IsActive())
        return;
    Engine::Transform& t = transform();
    pulseScale = Engine::Tweener::Scale(&t, t.localScale() * 1.1f, 0.7f);
    pulseScale->SetEase(Engine::Ease::SineInOut).SetLoops(-1, Engine::LoopType::PingPong);
    pulseMove = Engine::Tweener::MoveLocal(&t, t.localPosition() + glm::vec3(0.0f, 0.034f, 0.0f), 0.7f);
    pulseMove->SetEase(Engine::Ease::SineInOut).SetLoops(-1, Engine::LoopType::PingPong);
}

} // namespace Game::Map
