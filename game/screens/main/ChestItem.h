#pragma once
// One capsule slot item of the "Chests" panel: the state view of the slot's status, its texts, icon and
// animation, and the tap of its button (activate, open at once, collect).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "player/model/CapsuleSlot.h"

namespace Engine {
class Animator;
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RichText;
} // namespace Engine::UI

namespace Game::UI {

class ChestSlotView;
class ChestContainer;

// Where the slot items reach the task library's registry of animable components; exchangeable for tests.
struct ChestItemHooks
{
    // Registers the object under the id (a second call for a registered object does nothing).
    std::function<void(Engine::SceneObject& object, const std::string& id)> registerObject;
    std::function<void(Engine::SceneObject& object)> unregisterObject;
    // The scene object of the component registered under the id, or none.
    std::function<Engine::SceneObject*(const std::string& id)> findObject;
    static ChestItemHooks& Current();
};

// One state view of a slot item: shown exactly while the slot has its status.
class UIChestStatus : public Engine::Behaviour
{
public:
    using Status = PlayerData::CapsuleSlotStatus;
    static constexpr const char* ACTIVATE_CAPSULE_SOUND = "Activate_capsule";
    static constexpr const char* OPEN_CAPSULE_SOUND = "Open_capsule";
    std::string TypeName() const override { return "UIChestStatus"; }

    Status status = Status::EMPTY;
    Engine::Ref<Engine::SceneObject> timerHolder;
    // Occupied views: the slot's button and texts; the opening view also its gem cost.
    Engine::Ref<Engine::UI::Button> ChestBtn;
    Engine::Ref<Engine::UI::RichText> DurationTxt, TimeUnitsTxt, RewardTxt, CostToForceFinish;

    bool IsFull() const { return status != Status::EMPTY; }
    // Binds the button; a tap acts only while this view is the container's current one.
    void OnInitState(ChestContainer& container);
    // Shows this view and its timer exactly when the slot has its status.
    void OnSetSceneObjectState(Status slotStatus);
    void Show(const ChestSlotView& view);
    // The sound, then the cheat tool's opening or the request of the status.
    void OnTap();

private:
    Engine::Ref<ChestContainer> container_;
    bool bound_ = false;
};

class ChestContainer : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "ChestContainer"; }

    Engine::Ref<Engine::UI::Image> ChestIconImage;
    // In status order: empty, inactive, active, ready.
    std::vector<Engine::Ref<UIChestStatus>> ChestStates;
    // Children registered with the item's name as suffix ("Button" of "Chest2" is "ButtonChest2").
    std::vector<Engine::Ref<Engine::SceneObject>> animableChildren;
    Engine::Ref<Engine::Animator> animator;

    void OnDestroy() override;

    // Takes the slot view it shows; the animator is the first one among its children.
    void OnInit(ChestSlotView& view);
    void RegisterButtons();
    void UnregisterButtons();
    bool IsChestStateEmpty() const;

    ChestSlotView* View() const { return view_; }
    UIChestStatus* CurrentChestState() const { return current_.get(); }
    const std::string& LastPlayed() const { return lastPlayed_; }
    bool Registered() const { return registered_; }
    void OnChangeInfoShowed(bool) {}
    // The reward effect of an opened capsule: the task "ShowRewardIconFx" from this item to the coin icon.
    void ShowRewardFx();

private:
    void Render();
    void WatchOpening();

    ChestSlotView* view_ = nullptr;
    Engine::Ref<UIChestStatus> current_;
    std::string lastPlayed_;
    bool registered_ = false;
    // Kept alive while subscribed to, so that leaving it is always safe.
    std::shared_ptr<PlayerData::CapsuleSlot> watched_;
    Engine::Subscription opened_;
};

} // namespace Game::UI
