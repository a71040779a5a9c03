/*
 * Ties the engine's task triggers to the game: counts are kept as player preferences, triggers are
 * checked again on resume, and scene components can be found by id to be tapped, tweened or
 * pulsed. The manager's Initialize creates the service, empties the registry and opens it for
 * removals. Components enter themselves in Awake, or by an explicit call when ManualRegister is
 * set, and leave in OnDestroy. The registry holds plain pointers, so an entry has to be taken out
 * before its component dies.
 */
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITweener.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "game/tasks/triggers/GameTaskTriggersService.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerPreferences.h"
#include "server/commands/CommandsManager.h"

namespace Game::TaskTiggers {

std::shared_ptr<GameTaskTriggersService> GameTaskTriggersService::Create()
{
    auto service = std::make_shared<GameTaskTriggersService>();
    Corvane::TaskTriggers::TaskTriggersService::SetInstance(service);
    return service;
}

int GameTaskTriggersService::GetInt(const std::string& key, int defaultValue)
{
    const auto& preferences = Facades::PlayerFacade::Instance().GetPreferences();
    if (!preferences) {
        return defaultValue;
    }
    return preferences->GetInt(key).value_or(defaultValue);
}

void GameTaskTriggersService::SetInt(const std::string& key, int value)
{
    if (auto* commands = Api::Commands::CommandsManager::Instance()) {
        // The command takes text, so the number goes out as its decimal string, 3 as "3". With
        // neither a commands manager nor preferences the value is dropped.
        commands->SetPreference(key, std::to_string(value));
    } else if (const auto& preferences = Facades::PlayerFacade::Instance().GetPreferences()) {
        // Without a server client the count is still kept in the model.
        preferences->Set(key, value);
    }
}

} // namespace Game::TaskTiggers

namespace Game::TaskTriggers {

GameTaskTriggersManager* GameTaskTriggersManager::GetInstance()
{
    if (!TaskTriggersManager::IsAvailable()) {
        return nullptr;
    }
    return dynamic_cast<GameTaskTriggersManager*>(TaskTriggersManager::Instance());
}

void GameTaskTriggersManager::Initialize()
{
    TaskTriggersManager::Initialize(TaskTiggers::GameTaskTriggersService::Create());
    // A component entered earlier would vanish from the map while its own registered flag stayed
    // set, so Initialize has to run before components register.
    animableComponents.clear();
    registryReady_ = true;
}

void GameTaskTriggersManager::OnApplicationPause(bool paused)
{
    if (paused || !taskTriggersService) {
        return;
    }
    if (Facades::PlayerFacade::Instance().GetPlayer().IsInitialized()) {
        taskTriggersService->CheckTriggers();
    }
}

void GameTaskTriggersManager::RegisterAnimableComponent(const std::string& id, IAnimableComponent* component)
{
    if (!animableComponents.emplace(id, component).second) {
        Engine::Debug::LogError(Engine::Format("Animable Component ID {0} already exists", id));
    }
}

void GameTaskTriggersManager::UnregisterAnimableComponent(const std::string& id, const IAnimableComponent* component)
{
    // Until Initialize has run, a removal is ignored here without the error about a missing id.
    if (!registryReady_) {
        return;
    }
    auto it = animableComponents.find(id);
    if (it == animableComponents.end()) {
        Engine::Debug::LogError(Engine::Format("Animable Component ID {0} missing", id));
        return;
    }
    // A component that lost the id to an earlier one leaves the earlier one's entry alone.
    if (it->second == component) {
        animableComponents.erase(it);
    }
}

IAnimableComponent* GameTaskTriggersManager::GetAnimableComponent(const std::string& id)
{
    IAnimableComponent* found = FindAnimableComponent(id);
    if (!found) {
        Engine::Debug::LogError(Engine::Format("Animable Component ID {0} missing", id));
    }
    return found;
}

IAnimableComponent* GameTaskTriggersManager::FindAnimableComponent(const std::string& id) const
{
    auto it = animableComponents.find(id);
    return it == animableComponents.end() ? nullptr : it->second;
}

void BaseAnimableComponent::Bind(Engine::Reflect::ClassBuilder<BaseAnimableComponent>& b)
{
    b.Base<Engine::Behaviour>();
    b.Field("Id", &BaseAnimableComponent::Id);
    b.Field("ManualRegister", &BaseAnimableComponent::ManualRegister);
}

void BaseAnimableComponent::Awake()
{
    // Kept for DoAnimation, whose "none" returns the object to this scale rather than to 1.
    initialScale = transform().localScale();
    if (!ManualRegister) {
        RegisterComponent();
    }
}

void BaseAnimableComponent::OnDestroy()
{
    UnregisterComponent();
    if (tweener) {
        tweener->Kill();
    }
}

std::string BaseAnimableComponent::ComponentId() const
{
    return Id.empty() ? gameObject().name() : Id;
}

void BaseAnimableComponent::RegisterComponent()
{
    if (registered) {
        return;
    }
    if (auto* manager = GameTaskTriggersManager::GetInstance()) {
        // Set only once a manager is found, so a call that came too early can be repeated. It is
        // set even when the id turns out to be taken; removal then relies on the manager comparing
        // pointers.
        registered = true;
        // The id used is remembered, because Id or the object's name may change before removal.
        // With an empty Id and an object renamed from "Door" to "Gate", the entry is still looked
        // up under "Door".
        registeredId_ = ComponentId();
        manager->RegisterAnimableComponent(registeredId_, this);
    }
}

void BaseAnimableComponent::UnregisterComponent()
{
    if (!registered || GameTaskTriggersManager::Destroyed()) {
        return;
    }
    if (auto* manager = GameTaskTriggersManager::GetInstance()) {
        registered = false;
        manager->UnregisterAnimableComponent(registeredId_, this);
    }
}

void BaseAnimableComponent::OnTap()
{
    if (auto* button = gameObject().GetComponent<Engine::UI::Button>()) {
        button->onClick.Invoke();
    }
}

Engine::SceneObject* BaseAnimableComponent::GetSceneObject()
{
    return &gameObject();
}

void BaseAnimableComponent::RunTweens(bool forward, std::function<void()> onComplete)
{
    for (auto* tween : gameObject().GetComponentsInChildren<Engine::UI::UITweener>()) {
        if (onComplete) {
            // Handlers from an earlier run are cleared first, so an old callback does not fire
            // again. The new one is added to each tween, so with three tweens below this object it
            // can run three times. Without a callback the existing handlers stay.
            tween->onFinished.Clear();
            tween->onFinished.Add(onComplete);
        }
        tween->Play(forward);
    }
}

void BaseAnimableComponent::StopTweens()
{
    for (auto* tween : gameObject().GetComponentsInChildren<Engine::UI::UITweener>()) {
        tween->SetEnabled(false);
    }
}

void BaseAnimableComponent::DoAnimation(const std::string& animId)
{
    if (animId == "none") {
        transform().SetLocalScale(initialScale);
        if (tweener) {
            tweener->Kill();
            tweener.reset();
        }
    } else if (animId == "hide") {
        gameObject().SetActive(false);
    } else if (animId == "show") {
        gameObject().SetActive(true);
    } else {
        if (tweener) {
            // The running pulse is ended before the next one starts, so that the two do not both
            // drive the scale.
            tweener->Kill();
        }
        // The pulse swings between 1 and 1.2, half a second each way, whatever initialScale is, so
        // it starts from 1.
        transform().SetLocalScale(glm::vec3(1.0f));
        tweener = Engine::Tweener::Scale(&transform(), glm::vec3(1.2f), 0.5f);
        tweener->SetLoops(-1, Engine::LoopType::PingPong);
    }
}

} // namespace Game::TaskTriggers
