/*
 * Shows one map spot and lets the player buy it or choose it for a model. Initialize ties the view
 * to its spot and must run before the other view calls, which read the spot unchecked. From then
 * on placement events, taps and purchase replies drive the animator state, the one tracked effect
 * and the model picture. Pictures arrive through a routine that stops once a newer request exists,
 * and a request made while the view is hidden waits for OnEnable.
 */
#include "game/map/SpotController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AsyncResult.h"
#include "game/map/MapEffects.h"
#include "game/map/MapHooks.h"
#include "game/map/MapMetrics.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/Spot.h"
#include "presentation/widgets/LocalizationHelper.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Map {

void SpotController::BindAnimationEvents()
{
    auto* events = gameObject().GetComponent<Utils::AnimationEventListener>();
    if (!events)
        events = gameObject().AddComponent<Utils::AnimationEventListener>();
    animEvents = Engine::Ref<Utils::AnimationEventListener>(events);
    // The callback holds a Ref instead of a raw this, so an event that fires after the view is
    // gone finds null and does nothing.
    Engine::Ref<SpotController> self(this);
    events->AddAction("activatedFx", [self] {
        if (auto* me = self.get())
            me->SpawnActivatedFX();
    });
}

void SpotController::Initialize(std::shared_ptr<PlayerData::Spot> spot)
{
    BindAnimationEvents();
    spot_ = std::move(spot);
    if (Engine::Transform* model = transform().Find("modelParent/model")) {
        modelSprite = Engine::Ref<Engine::SpriteRenderer>(model->gameObject().GetComponent<Engine::SpriteRenderer>());
        // Kept before any picture changes the scale. TextureRoutine multiplies from this value, so
        // loading several pictures in turn does not compound their scaling.
        modelStartSize = model->localScale();
    }
    animator = Engine::Ref<Engine::Animator>(gameObject().GetComponent<Engine::Animator>());
    if (spot_->IsLocked()) {
        gameObject().SetActive(false);
    } else if (!spot_->IsEmpty()) {
        Play(OCCUPIED);
        LoadTexture(spot_->BlueprintId.value_or(""), spot_->BlueprintVersion, false);
    }
    Engine::Ref<SpotController> self(this);
    // The event only signals the change; the blueprint is read from the spot itself. A placement
    // made now gets the animation, unlike the model found on the spot at start.
    placedToken = spot_->placedItem.Add([self](PlayerData::Spot*, const PlayerData::Spot::PlaceItemEventArgs&) {
        auto* me = self.get();
        if (!me)
            return;
        me->LoadTexture(me->spot_->BlueprintId.value_or(""), me->spot_->BlueprintVersion, true);
    });
    UpdateView();
}

void SpotController::OnEnable()
{
    // A relay that wakes with a hidden spot's first showing starts empty.
    if (animEvents)
        BindAnimationEvents();
    // pendingPicture is 0 for nothing waiting, 1 for a plain picture and 2 for one with the
    // placing animation. A model placed while the view was hidden left 2, so showAnim is true
    // here. The spot's present model is loaded, even if it changed since the request.
    if (pendingPicture != 0 && spot_ && !spot_->IsEmpty())
        LoadTexture(spot_->BlueprintId.value_or(""), spot_->BlueprintVersion, pendingPicture == 2);
    pendingPicture = 0;
}

void SpotController::OnDestroy()
{
    // The spot is shared and can outlive this view, so the subscription must be taken back here.
    if (spot_ && placedToken)
        spot_->placedItem.Remove(placedToken);
    placedToken = 0;
}

void SpotController::Play(const std::string& state)
{
    current = state;
    if (auto* a = animator.get())
        a->Play(state);
}

// The replaced effect lingers for two seconds and overlaps the new one, but only the new one stays
// tracked. The camera shake and placing sound hang on the effect name, so they come with the
// placing animation alone.
void SpotController::SpawnFX(const std::string& name)
{
    if (auto* old = currentFX.get())
        Engine::Object::Destroy(old, 2.0f);
    currentFX = Engine::Ref<Engine::SceneObject>(SpawnMapEffect(name, gameObject()));
    if (name == "FXCubosExplosionSpot") {
        Corvane::Tasks::TaskConfiguredManager::Instance().Execute("ShakeCamera", {{"duration", 0.8f}}, "");
        PlayMapSound(PLACE_MODEL_SOUND);
    }
}

// Removes the tracked effect at once. One already replaced by SpawnFX is out of reach here and
// runs out its own two seconds.
void SpotController::ClearFxs()
{
    if (auto* fx = currentFX.get())
        Engine::Object::Destroy(fx);
    currentFX = {};
}

void SpotController::ActivatedLook()
{
    Play(ACTIVATED);
    SpawnActivatedFX();
}

void SpotController::UpdateView()
{
    if (spot_->IsActivated())
        ActivatedLook();
    else
        Play(DEACTIVATED);
    RefreshTexts();
}

void SpotController::RefreshTexts()
{
    Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(
        &gameObject(), {{"SPOT_COST", std::to_string(spot_->ActivationCost)}});
}

void SpotController::OnSpotUnlocked()
{
    // Becoming active leads to OnEnable, which picks up a picture requested while the spot was
    // hidden.
    gameObject().SetActive(true);
    SpawnFX("FXCubosExplosionSuaveSpot");
    Play(UNLOCK);
}

// Marks the spot as a candidate for placing, or returns it to its normal look. Spots not yet
// bought ignore both. On the way back an empty spot regains its idle effect, while an occupied one
// must lose the selection effect because its look has none.
void SpotController::SwitchSpotIconState(bool spotEnable)
{
    if (!spot_->IsActivated())
        return;
    if (spotEnable) {
        Play(SELECTION);
        SpawnFX("FXBaseSpotSelection");
    } else if (spot_->IsEmpty()) {
        ActivatedLook();
    } else {
        ClearFxs();
        Play(OCCUPIED);
    }
}

void SpotController::OnTap()
{
    // After a purchase at 10.0 s, a tap at 10.3 s is dropped and one at 10.5 s counts. The initial
    // boughtAt of -1000 lets taps through before any purchase.
    if (!spot_ || Engine::Time::time() - boughtAt < TAP_GUARD_AFTER_BUY)
        return;
    if (!spot_->IsActivated()) {
        Engine::Ref<SpotController> self(this);
        Api::Commands::CommandsManager::Instance()->ActivateSpot(
            spot_->Id,
            [self](const Api::Commands::ValidationPtr& v) {
                if (auto* me = self.get())
                    me->OnActivateValidation(v);
            },
            nullptr);
        return;
    }
    // An occupied spot responds even when the inventory is empty; only an empty spot with no
    // models to put on it is refused.
    if (!spot_->IsEmpty() || PlayerData::Player::Instance().Inventory()->ModelsInInventory() != 0) {
        PlayMapSound(FREE_SPOT_TAP_SOUND_FX_NAME);
        MapHooks::Current().onFreeSpotTap(spot_);
        return;
    }
    PlayMapSound(NO_MODELS_SOUND_FX_NAME);
    MapHooks::Current().showMessage("OUCH", "NO_MODELS");
}

void SpotController::OnActivateValidation(const Api::Commands::ValidationPtr& validation)
{
    if (validation && validation->Success()) {
        boughtAt = Engine::Time::time();
        // Clearing first removes the old effect at once. The explosion spawned next is then
        // replaced by the idle effect, yet still plays for its two seconds.
        ClearFxs();
        Play(ACTIVATE);
        SpawnFX("FXCubosExplosionSuaveSpot");
        SpawnActivatedFX();
        PlayMapSound(BUY_SPOT_SOUND_FX_NAME);
        MapMetrics::SendEvent(MapMetrics::EVENT_GP_BUY_SPOT, MapMetrics::DataForBuyingSpot(*spot_, true));
        MapMetrics::SendEvent(MapMetrics::EVENT_MONT_COIN_SPENT,
                              MapMetrics::DataForCoinsSpent("spot", spot_->ActivationCost));
        return;
    }
    PlayMapSound(STAGE_BLOCKED_SOUND_FX_NAME);
    // A missing validation counts as NotAllowed: the player hears the blocked sound but gets no
    // message, and the failed purchase is still reported.
    auto cause = validation ? validation->Cause() : Api::Commands::RejectCause::NotAllowed;
    if (cause == Api::Commands::RejectCause::NotEnoughCoins)
        MapHooks::Current().showMessage("NO_COINS", "NO_COINS");
    else if (cause == Api::Commands::RejectCause::SpotLocked)
        Engine::Debug::LogError("Spot " + spot_->Id + " locked");
    MapMetrics::SendEvent(MapMetrics::EVENT_GP_BUY_SPOT, MapMetrics::DataForBuyingSpot(*spot_, false));
}

void SpotController::LoadTexture(std::string blueprintId, int blueprintVersion, bool showAnim)
{
    // A hidden view runs no routine: the picture of the spot's model then, when it shows.
    if (!gameObject().activeInHierarchy()) {
        pendingPicture = showAnim ? 2 : 1;
        return;
    }
    pendingPicture = 0;
    // A newer request supersedes any older one still waiting.
    StartRoutine(TextureRoutine(Engine::Ref<SpotController>(this), std::move(blueprintId), blueprintVersion, showAnim,
                                ++pictureRequest));
}

// Static and fed by value, because the view may be destroyed while the routine waits. After each
// wait it resolves self again and compares the request number: if request 2 starts while 1 is
// waiting, 1 ends without touching the view.
Engine::Routine SpotController::TextureRoutine(Engine::Ref<SpotController> self, std::string blueprintId,
                                               int blueprintVersion, bool showAnim, int request)
{
    // Taken before the fetch, so loading counts towards PLACE_MODEL_DELAY. A fetch of 1.0 s leaves
    // 0.5 s to wait, and one of 2.0 s leaves none.
    float started = Engine::Time::time();
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints)
        co_return;
    auto result = blueprints->GetBlueprintTexture(blueprintId, blueprintVersion);
    co_yield result;
    auto* me = self.get();
    if (!me || me->pictureRequest != request)
        co_return;
    if (!result->Success()) {
        Engine::Debug::LogError("Error getting blueprint texture " + blueprintId + ": " + result->ErrorCode() + " - " +
                                result->ErrorMessage());
        co_return;
    }
    me->ClearFxs();
    if (!showAnim) {
        me->Play(OCCUPIED);
    } else {
        while (Engine::Time::time() - started < PLACE_MODEL_DELAY)
            co_yield nullptr;
        me = self.get();
        if (!me || me->pictureRequest != request)
            co_return;
        me->Play(PLACING);
        me->SpawnFX("FXCubosExplosionSpot");
    }
    auto texture = result->Data();
    auto* sprite = me->modelSprite.get();
    if (!sprite || !texture || texture->width() <= 0)
        co_return;
    sprite->SetSprite(Engine::Sprite::Create(
        texture, Engine::Rect(0, 0, float(texture->width()), float(texture->height())), glm::vec2(0.5f)));
    // Evens out texture widths against 512: a 1024-wide picture gets half the starting scale, a
    // 256-wide one twice. The width check above also keeps this from dividing by zero.
    sprite->transform().SetLocalScale(me->modelStartSize * (512.0f / float(texture->width())));
}

void SpotController::SetLayer(int layer)
{
    layer_ = layer;
    if (auto* sprite = modelSprite.get())
        sprite->SetSortingOrder(layer);
}

} // namespace Game::Map
