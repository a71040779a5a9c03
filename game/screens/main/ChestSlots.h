#pragma once
// The capsule slot views of the "Chests" panel: which state view each slot shows, its transition
// animation, its time and cost texts, read every frame while the panel is shown.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "foundation/core/TimeHelper.h"
#include "game/screens/main/MainSubScreen.h"
#include "player/model/CapsuleSlot.h"

namespace Game::PlayerData {
class PlayerCapsules;
} // namespace Game::PlayerData

namespace Game::UI {

struct ChestTimeTexts
{
    std::string duration;
    std::string units;
};

// Looks a text id up; the running game's localization by default.
using TextLookup = std::function<std::string(const std::string&)>;
TextLookup DefaultTextLookup();

// Two units (h and m, or m and s), or one when the second is 0 on an inactive slot. Spans over a
// day show their total hours.
ChestTimeTexts ChestTimeTextsFor(Utils::TimeSpan span, bool inactive, const TextLookup& text);
// "{min}" or "{min} - {max}" of the capsule's coins; empty without contents.
std::string ChestRewardText(const PlayerData::CapsuleSlot& slot);

// One slot view: the state view of the slot's status and the animation that led there.
class ChestSlotView
{
public:
    using Status = PlayerData::CapsuleSlotStatus;
    using SlotPtr = std::shared_ptr<PlayerData::CapsuleSlot>;

    explicit ChestSlotView(std::string id) : id_(std::move(id)) {}
    ~ChestSlotView() { Unbind(); }

    // Shows the slot's state without a transition; none shows the empty view.
    void Bind(SlotPtr slot, TextLookup text);
    void Unbind();
    // The active view reads its time left (which may complete the capsule) and its cost.
    void Update();
    // The state view's own name when shown without a transition.
    static std::string StateAnimName(Status status);
    static std::string TransitionAnimName(Status to, Status from);

    const std::string& Id() const { return id_; }
    Status ShownStatus() const { return shown_; }
    const std::string& LastAnim() const { return lastAnim_; }
    const ChestTimeTexts& Times() const { return times_; }
    const std::string& Reward() const { return reward_; }
    const std::string& Cost() const { return cost_; }
    PlayerData::CapsuleSlot* Slot() const { return slot_.get(); }
    const SlotPtr& SharedSlot() const { return slot_; }
    // Told after every change of what the view shows (bind, state change, per-frame reading).
    std::function<void()> onChanged;

private:
    void Changed()
    {
        if (onChanged)
            onChanged();
    }
    void OnStateChanged();
    void Refresh();

    std::string id_;
    SlotPtr slot_;
    TextLookup text_;
    Status shown_ = Status::EMPTY;
    Status last_ = Status::EMPTY;
    std::string lastAnim_;
    ChestTimeTexts times_;
    std::string reward_, cost_;
    Engine::Subscription changed_;
};

// The panel's four views, bound to the player's slots each time the panel is shown.
class ChestSlots
{
public:
    static constexpr int SLOTS = 4;
    ChestSlots();
    void Enable(PlayerData::PlayerCapsules& capsules, TextLookup text = DefaultTextLookup());
    void Disable();
    void Update();
    ChestSlotView& View(int i) { return *views_[static_cast<size_t>(i)]; }

private:
    std::array<std::unique_ptr<ChestSlotView>, SLOTS> views_;
};

class ChestContainer;

// The "Chests" panel: four slot items made from "Templates/Screens/Main/ChestItem" under ChestsContainer at
// the first opening, bound to the player's slots each time the panel is shown.
class ChestsSubScreen : public MainVerticalSubScreen
{
public:
    static constexpr const char* CHEST_ITEM = "Templates/Screens/Main/ChestItem";
    std::string TypeName() const override { return "ChestsSubScreen"; }
    std::string Name() const override { return "Chests"; }

    Engine::Ref<Engine::SceneObject> ChestsContainer;

    void OnInit() override;
    void Open(Action callback) override;
    void Close(Action callback) override;
    void Destroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ChestSlots& Slots() { return slots; }
    ChestContainer* Item(int i) const;

private:
    void CreateAndInitChests();
    void RegisterItems(bool on);

    ChestSlots slots;
    std::array<Engine::Ref<ChestContainer>, ChestSlots::SLOTS> chestSlots;
};

} // namespace Game::UI
