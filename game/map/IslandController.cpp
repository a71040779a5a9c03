/*
 * Builds one island of the map from the player's data and keeps it in step with it. Initialize
 * leads either to CreateActiveIsland, which puts stage and spot controllers on the template's
 * markers and asks the server to activate the island if needed, or to CreatedLockedIsland, which
 * waits for XP changes and shows an overlay. OnXPChanged later takes a locked island down the
 * active path. Handlers that can fire late hold a Ref to the controller, and OnDestroy takes the
 * registered ones off their events.
 */
#include "game/map/IslandController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "game/map/MapMetrics.h"
#include "game/map/SpotController.h"
#include "game/map/StageController.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerMap.h"
#include "player/model/RejectCauseNames.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Map {

using Corvane::Utils::Assets::AssetsManager;

const std::string& IslandController::IslandId() const
{
    // The function returns a reference, so the empty id needs storage that outlives the call.
    static const std::string none;
    return island_ ? island_->Id : none;
}

int IslandController::IslandNumber() const
{
    return island_ ? island_->Number : 0;
}

bool IslandController::IsActivated() const
{
    return island_ && island_->IsActivated();
}

// The island must not be null, since its lock state is read at once. The position is the island's
// height below its parent's origin or above it, in local units. The callback is stored before the
// island is built because building may send the activation request that ends in it.
void IslandController::Initialize(std::shared_ptr<PlayerData::Island> island, int position, ActivateCallback callback)
{
    island_ = std::move(island);
    position_ = position;
    onActivate = std::move(callback);
    transform().SetLocalPosition(glm::vec3(0.0f, float(position), 0.0f));
    if (island_->IsLocked())
        CreatedLockedIsland();
    else
        CreateActiveIsland();
    if (!hintContainer.get())
        Engine::Debug::LogError("Missing sceneObject hintContainer");
}

// Hands the island's three parallax children over to the caller's layers, so they then move with
// those layers and not with the island. A missing child or a null layer is skipped.
void IslandController::ChangeParallaxParent(Engine::Transform* p1, Engine::Transform* p2, Engine::Transform* p3)
{
    Engine::Transform* parents[] = {p1, p2, p3};
    const char* names[] = {"paral1", "paral2", "paral3"};
    for (int i = 0; i < 3; ++i) {
        Engine::Transform* child = transform().Find(names[i]);
        if (child && parents[i])
            child->SetParent(parents[i], true);
    }
}

Engine::Transform* IslandController::GetStagePosition(const PlayerData::Stage& stage) const
{
    // Stage numbers start at 1 and markers at index 0: with five markers, stage 5 uses index 4,
    // while stages 0 and 6 give null.
    int i = stage.Number - 1;
    return i >= 0 && i < int(stagesPositions.size()) ? stagesPositions[std::size_t(i)].get() : nullptr;
}

Engine::Transform* IslandController::GetSpotPosition(const PlayerData::Spot& spot) const
{
    int i = spot.Number - 1;
    return i >= 0 && i < int(spotsPositions.size()) ? spotsPositions[std::size_t(i)].get() : nullptr;
}

SpotController* IslandController::GetSpotController(const PlayerData::Spot& spot) const
{
    int i = spot.Number - 1;
    // Null can also come from a slot in range, when the spot had no marker or the template was
    // missing.
    return i >= 0 && i < int(spotsControllers.size()) ? spotsControllers[std::size_t(i)].get() : nullptr;
}

StageController* IslandController::GetStageController(const std::string& stageId) const
{
    auto it = stageControllers.find(stageId);
    return it == stageControllers.end() ? nullptr : it->second.get();
}

// Reached from Initialize for an unlocked island, or from OnXPChanged once a locked one opens.
// Missing templates or markers are logged and leave out the objects concerned, while the rest of
// the island is still built.
void IslandController::CreateActiveIsland()
{
    stageControllers.clear();
    auto stageTemplate = AssetsManager::LoadTemplate("Templates/Maps/StagesContent");
    auto spotTemplate = AssetsManager::LoadTemplate("Templates/Maps/SpotContent");
    if (!stageTemplate)
        Engine::Debug::LogError("Stage template couln't be found on resources. Name searched" +
                                std::string("StagesContent"));
    if (!spotTemplate)
        Engine::Debug::LogError("Spot template couldn't be found on resources. Name searched" +
                                std::string("SpotContent"));

    struct Layered
    {
        Engine::Transform* t;
        Utils::MapClickeableSceneObject* c;
    };
    // Stages and spots share one list so that their drawing order is settled together. Stages are
    // added first.
    std::vector<Layered> layered;
    // The callbacks below capture this Ref and not the raw pointer, so one that fires after the
    // component is gone finds null and does nothing.
    Engine::Ref<IslandController> self(this);
    for (const auto& stage : island_->Stages) {
        Engine::Transform* marker = GetStagePosition(*stage);
        if (!marker) {
            Engine::Debug::LogError("Position " + std::to_string(stage->Number) + " not found for stage " + stage->Id);
        } else if (stageTemplate) {
            Engine::SceneObject* copy = Engine::Instantiate(*stageTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            copy->transform().SetParent(marker, false);
            auto* controller = copy->AddComponent<StageController>();
            controller->Initialize(stage);
            stageControllers[stage->Id] = Engine::Ref<StageController>(controller);
            layered.push_back({&copy->transform(), controller});
        }
        // Followed for its purchase even without a controller.
        std::shared_ptr<PlayerData::Stage> followed = stage;
        // The handler keeps the stage alive from inside the stage's own event. That cycle lasts
        // until the token is removed in OnDestroy.
        auto token = stage->stageActivated.Add([self, followed](PlayerData::Stage*, const auto&) {
            if (auto* me = self.get())
                me->OnStageActivated(followed);
        });
        stageTokens.emplace_back(stage, token);
    }

    std::size_t spotCount = 0;
    for (const auto& stage : island_->Stages)
        spotCount += stage->Spots.size();
    // Spot numbers run through the whole island, not per stage, so the slots are sized by the
    // total before any is filled. Stages with 2 and 3 spots give five slots, and spot 4 goes into
    // index 3.
    spotsControllers.assign(spotCount, {});
    std::vector<Layered> spotsLayered;
    for (const auto& stage : island_->Stages) {
        for (const auto& spot : stage->Spots) {
            Engine::Transform* marker = GetSpotPosition(*spot);
            if (!marker) {
                Engine::Debug::LogError("Position " + std::to_string(spot->Number) + " not found for spot " + spot->Id);
                continue;
            }
            // The marker list comes from the template and may be longer than the player's spot
            // list, so a number with a marker can still lie outside the slots.
            if (spot->Number < 1 || std::size_t(spot->Number) > spotsControllers.size()) {
                Engine::Debug::LogError("Spot " + spot->Id + " has number " + std::to_string(spot->Number) +
                                        " outside the island's " + std::to_string(spotsControllers.size()) + " spots");
                continue;
            }
            if (!spotTemplate)
                continue;
            Engine::SceneObject* copy = Engine::Instantiate(*spotTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            copy->transform().SetParent(marker, false);
            auto* controller = copy->AddComponent<SpotController>();
            controller->Initialize(spot);
            spotsControllers[std::size_t(spot->Number - 1)] = Engine::Ref<SpotController>(controller);
            layered.push_back({&copy->transform(), controller});
        }
    }

    // Lower objects are drawn over higher ones.
    std::stable_sort(layered.begin(), layered.end(),
                     [](const Layered& a, const Layered& b) { return a.t->position().y > b.t->position().y; });
    // The position in the sorted list becomes the layer: the highest object gets 0. The sort is
    // stable, so a spot level with a stage comes after it and gets the larger layer.
    for (std::size_t i = 0; i < layered.size(); ++i)
        layered[i].c->SetLayer(int(i));

    // An island that is unlocked but not yet activated is reported to the server; OnActivateIsland
    // handles the answer. The debug setting that ignores locks skips the request.
    if (!island_->IsActivated() && !Settings::GameSettings::DebugIgnoreLocks()) {
        Api::Commands::CommandsManager::Instance()->ActivateIsland(island_->Id,
                                                                   [self](const Api::Commands::ValidationPtr& v) {
                                                                       if (auto* me = self.get())
                                                                           me->OnActivateIsland(v);
                                                                   });
    }
    UpdateStagesView();
}

void IslandController::OnActivateIsland(const Api::Commands::ValidationPtr& validation)
{
    // No answer at all is treated like a refusal: the overlay stays and the owner is not told.
    if (!validation || !validation->Success()) {
        Engine::Debug::LogError("Cannot activate island " + island_->Id + " due to " +
                                (validation ? Api::Commands::CauseName(validation->Cause()) : "no answer"));
        return;
    }
    if (auto* overlay = lockedIslandGO.get())
        Engine::Object::Destroy(overlay);
    lockedIslandGO = {};
    // Called after the overlay is gone. MapScroll uses it to make this island the last one and
    // raise the scroll limit.
    if (onActivate)
        onActivate(island_, this);
}

void IslandController::CreatedLockedIsland()
{
    // Until the player has reached island 2, neither the XP listener nor the overlay is set up.
    if (PlayerData::Player::Instance().Map()->MaxIslandReached() < 2)
        return;
    // The flag prevents a second registration, which would overwrite the token needed to remove
    // the first.
    if (!listeningXP) {
        Engine::Ref<IslandController> self(this);
        xpToken = PlayerData::Player::Instance().XPChanged.Add([self] {
            if (auto* me = self.get())
                me->OnXPChanged();
        });
        listeningXP = true;
    }
    // The listener is already in place here, so a missing overlay template does not keep the
    // island from opening.
    auto overlay = AssetsManager::LoadTemplate("Templates/Maps/map_locked");
    if (!overlay)
        return;
    Engine::SceneObject* copy = Engine::Instantiate(*overlay, &gameObject());
    // Without a hint container the overlay stays under the island root.
    if (auto* container = hintContainer.get())
        copy->transform().SetParent(&container->transform(), true);
    // Needed after the change of parent, so that the overlay sits on the container's origin, or on
    // the island's when there is no container.
    copy->transform().SetLocalPosition(glm::vec3(0.0f));
    lockedIslandGO = Engine::Ref<Engine::SceneObject>(copy);
    Corvane::Localization::LocalizationHelper::RefreshDynamicLabels(
        copy, {{"level", std::to_string(island_->RequiredLevel)}});
}

void IslandController::OnXPChanged()
{
    // XP can change many times before the required level is reached; the handler stays registered
    // until the island is unlocked and not yet activated.
    if (island_->IsLocked() || island_->IsActivated())
        return;
    // Removed before building, so later XP changes cannot build the stages and spots a second
    // time.
    if (listeningXP) {
        PlayerData::Player::Instance().XPChanged.Remove(xpToken);
        listeningXP = false;
    }
    // The opening of an island means the one before it was completed: when island 3 opens, 2 is
    // reported.
    MapMetrics::SendEvent(
        MapMetrics::EVENT_GP_ISLAND_COMPLETED,
        MapMetrics::DataForIslandCompleted(island_->Number - 1, Facades::PlayerFacade::Instance().GetSoftCoins()));
    CreateActiveIsland();
    auto intro = std::make_shared<Engine::Reflect::ListValue>();
    intro->Add(island_->Number);
    Corvane::Tasks::TaskConfiguredManager::Instance().Execute(
        "ShowActivatedIsland",
        {{"island", island_->Number}, {"lastStageNumber", int(island_->Stages.size())}, {"replaceIslandIntro", intro}},
        "");
}

void IslandController::OnStageActivated(const std::shared_ptr<PlayerData::Stage>& stage)
{
    StartRoutine(RevealSpots(Engine::Ref<IslandController>(this), stage));
}

// Unlocks the stage's spots one after another, half a second apart: three open spots appear at
// 0.5, 1.0 and 1.5 seconds. Locked spots are passed over without a wait. Both parameters are taken
// by value, so the stage stays alive while the routine is suspended.
Engine::Routine IslandController::RevealSpots(Engine::Ref<IslandController> self,
                                              std::shared_ptr<PlayerData::Stage> stage)
{
    for (const auto& spot : stage->Spots) {
        if (spot->IsLocked())
            continue;
        co_yield Engine::WaitForSeconds{0.5f};
        // Looked up again after each wait, because the island may have been destroyed in the
        // meantime.
        auto* me = self.get();
        if (!me)
            co_return;
        if (auto* controller = me->GetSpotController(*spot))
            controller->OnSpotUnlocked();
    }
}

void IslandController::UpdateStagesView()
{
    if (!IsActivated())
        return;
    for (auto& [id, controller] : stageControllers)
        if (auto* c = controller.get())
            c->UpdateView();
}

// Unlike the two methods around it, this one does not test for activation; MapScroll does so
// before calling.
void IslandController::AnimateActivatedStages()
{
    for (auto& [id, controller] : stageControllers)
        if (auto* c = controller.get())
            c->CheckActivationAnimation();
}

void IslandController::AnimateCompletedStages()
{
    if (!IsActivated())
        return;
    for (auto& [id, controller] : stageControllers)
        if (auto* c = controller.get())
            c->CheckCompletedAnimation();
}

void IslandController::SwitchSpotsState(bool state)
{
    // Slots that never got a controller hold empty Refs and are skipped.
    for (auto& controller : spotsControllers)
        if (auto* c = controller.get())
            c->SwitchSpotIconState(state);
}

Engine::SceneObject* IslandController::SpotsHolder()
{
    // Searches for the child when the template has not set the holder, and keeps the result so
    // that later calls need no search.
    if (!spotsHolder.get())
        if (Engine::Transform* child = transform().Find("spots"))
            spotsHolder = Engine::Ref<Engine::SceneObject>(&child->gameObject());
    return spotsHolder.get();
}

void IslandController::SetSpotsVisibility(bool visible)
{
    // Switches the holder as a whole, so the spots' own states are left as they were.
    if (auto* holder = SpotsHolder())
        holder->SetActive(visible);
}

// The stages and the player can outlive this component, so its handlers have to be taken off their
// events here.
void IslandController::OnDestroy()
{
    for (auto& [stage, token] : stageTokens)
        stage->stageActivated.Remove(token);
    stageTokens.clear();
    if (listeningXP) {
        PlayerData::Player::Instance().XPChanged.Remove(xpToken);
        listeningXP = false;
    }
}

} // namespace Game::Map
