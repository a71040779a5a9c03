/*
 * Runs the developer cheats: a singleton holding flags and label texts, an overlay model of named
 * buttons, sliders and text inputs in groups, and helpers that fill a group. A helper registers
 * entries under its group name; CheatUI::Update decides whether the overlay is open and hands it
 * to the view, which calls Press or the setters back. Labels travel the other way, from
 * CheatTool::SetText to ButtonText. Init has to come before labels are set, since SetText drops
 * them while the tool has no overlay.
 */
#include "services/debug/CheatTool.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "game/flow/states/GameLogic.h"
#include "player/model/Island.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/Stage.h"
#include "player/settings/LocalProperties.h"
#include "server/commands/CommandsManager.h"
#include "server/endpoints/CapsuleTapFlows.h"

namespace Game::Services {

using Settings::LocalProperties;

CheatTool::CheatTool()
    : AutoComplete(LocalProperties::GetBool("cheat.autoComplete").value_or(false)),
      CustomBlueprintId(LocalProperties::GetString("cheat.customBlueprintId").value_or("")),
      autoTutorial(LocalProperties::GetBool("cheat.autoTutorial").value_or(false)),
      playRandoms(LocalProperties::GetBool("cheat.playRandoms").value_or(false)),
      playStages(LocalProperties::GetBool("cheat.playStages").value_or(false))
{}

// Built on the first call, so the properties are read then and later edits to them don't reach the
// flags.
CheatTool& CheatTool::Instance()
{
    static CheatTool tool;
    return tool;
}

void CheatTool::Init(CheatUI* overlay)
{
    cheatUI = overlay;
    if (cheatUI)
        cheatUI->Enabled(LocalProperties::GetBool("cheat.enabled").value_or(false));
}

void CheatTool::CompleteStage(PlayerData::Stage& stage, const std::function<void()>& onCompleted)
{
    using PlayerData::StageState;
    Engine::Debug::Log("Cheat stage");
    auto* commands =
        Api::Commands::CommandsManager::IsAvailable() ? Api::Commands::CommandsManager::Instance() : nullptr;
    if (!commands)
        return;
    // The state is read again after this call, so activation counts when the stage already shows
    // Activated on return; any other state ends the method before onCompleted.
    if (stage.State == StageState::Deactivated)
        commands->ActivateStage(stage.Id, nullptr, nullptr);
    if (stage.State != StageState::Activated)
        return;
    commands->CompleteStage(stage.Id, nullptr);
    if (onCompleted)
        onCompleted();
    auto island = stage.Island();
    // Stage numbers count from 1 here: on an island with 5 stages, number 5 is the last and leads
    // back to Main, while number 4 doesn't.
    if (island && stage.Number == static_cast<int>(island->Stages.size()))
        if (auto* logic = Logic::GameLogic::Instance())
            logic->SwitchToState(Logic::GameState::Main);
}

void CheatTool::CompleteRandomLevel()
{
    if (!Api::Commands::CommandsManager::IsAvailable())
        return;
    if (auto* commands = Api::Commands::CommandsManager::Instance())
        commands->CompleteChallenge(true, 0, [](const auto&) {});
}

void CheatTool::OpenCapsule(PlayerData::PlayerCapsules& capsules, int slotId)
{
    using PlayerData::CapsuleSlotStatus;
    using PlayerData::CapsuleTapFlows;
    auto it = capsules.Capsules().find(slotId);
    if (it == capsules.Capsules().end() || !it->second)
        return;
    switch (it->second->Status()) {
    case CapsuleSlotStatus::EMPTY:
        break;
    case CapsuleSlotStatus::INACTIVE:
        // One call activates and then accelerates, so an inactive slot also gets the step an
        // ACTIVE one gets below; opening it takes another call once its status is COMPLETED.
        CapsuleTapFlows::TryActivate(capsules, slotId);
        CapsuleTapFlows::TryAccelerate(capsules, slotId);
        break;
    case CapsuleSlotStatus::ACTIVE:
        CapsuleTapFlows::TryAccelerate(capsules, slotId);
        break;
    case CapsuleSlotStatus::COMPLETED:
        CapsuleTapFlows::TryOpen(capsules, slotId);
        break;
    }
}

std::string CheatTool::GetText(const std::string& name) const
{
    auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
}

void CheatTool::SetText(const std::string& name, const std::string& text)
{
    if (!cheatUI)
        return;
    texts[name] = text;
    cheatUI->SetDirty();
}

void CheatUI::Enabled(bool value)
{
    // Stamped with the time of the last Update, which starts the ChangeInterval pause. Both flags
    // take the same value so that Update doesn't undo the change once the pause is over.
    lastChangeTime = now;
    enableFromInspector = value;
    isEnabled = value;
}

std::vector<std::string>* CheatUI::FindGroup(const std::string& group)
{
    for (auto& [name, entries] : groups)
        if (name == group)
            return &entries;
    return nullptr;
}

std::vector<std::string>& CheatUI::Group(const std::string& group)
{
    if (auto* entries = FindGroup(group))
        return *entries;
    // Growing the list can move the groups, so pointers and references from FindGroup or Group
    // don't hold past this.
    groups.emplace_back(group, std::vector<std::string>{});
    return groups.back().second;
}

void CheatUI::AddButton(const std::string& name, std::function<void()> onPress, const std::string& group)
{
    // Actions are keyed by name across all groups: adding a name again replaces its action, while
    // the group lists the name a second time.
    buttons[name] = std::move(onPress);
    Group(group).push_back(name);
    dirty = true;
}

void CheatUI::RemoveButton(const std::string& name, const std::string& group)
{
    buttons.erase(name);
    if (auto* entries = FindGroup(group))
        if (auto it = std::find(entries->begin(), entries->end(), name); it != entries->end())
            entries->erase(it);
}

void CheatUI::RemoveGroup(const std::string& group)
{
    auto* entries = FindGroup(group);
    if (!entries)
        return;
    for (auto& name : *entries) {
        buttons.erase(name);
        sliders.erase(name);
    }
    // The emptied group stays in the list, so it keeps its place in the drawing order when filled
    // again, and IsGroupActive reports false until then.
    entries->clear();
    dirty = true;
}

void CheatUI::AddSlider(const std::string& name, float value, const std::string& group, float min, float max)
{
    // No shown value yet: GetSliderValue gives 0 and SetSliderValue is ignored until a rebuild in
    // Update fills it in.
    sliders[name] = SliderData{min, max, value, std::nullopt};
    Group(group).push_back(name);
    dirty = true;
}

float CheatUI::GetSliderValue(const std::string& name) const
{
    auto it = sliders.find(name);
    return it == sliders.end() ? 0.0f : it->second.mySlider.value_or(0.0f);
}

void CheatUI::SetSliderValue(const std::string& name, float value)
{
    // Clamped to the slider's range, so 3 on a slider from 0 to 2 becomes 2. CurrentValue stays as
    // it was.
    if (auto it = sliders.find(name); it != sliders.end() && it->second.mySlider)
        it->second.mySlider = std::clamp(value, it->second.Min, it->second.Max);
}

const SliderData* CheatUI::Slider(const std::string& name) const
{
    auto it = sliders.find(name);
    return it == sliders.end() ? nullptr : &it->second;
}

std::string CheatUI::SliderLabel(const std::string& name) const
{
    const SliderData* slider = Slider(name);
    if (!slider)
        return name;
    std::ostringstream out;
    out << name << slider->Min << " to " << slider->Max;
    return out.str();
}

void CheatUI::AddInputText(const std::string& name, const std::string& group, const std::string& defaultText)
{
    inputTexts[name] = defaultText;
    CheatTool::Instance().SetText(name, defaultText);
    Group(group).push_back(name);
    dirty = true;
}

std::string CheatUI::GetInputTextValue(const std::string& name) const
{
    auto it = inputTexts.find(name);
    return it == inputTexts.end() ? std::string() : it->second;
}

void CheatUI::SetInputText(const std::string& name, const std::string& text)
{
    if (auto it = inputTexts.find(name); it != inputTexts.end())
        it->second = text;
}

bool CheatUI::IsGroupActive(const std::string& group) const
{
    for (auto& [name, entries] : groups)
        if (name == group)
            return !entries.empty();
    return false;
}

void CheatUI::Update(float time, float dt, bool toggle)
{
    now = time;
    if (!Engine::Application::isDebugBuild()) {
        // Outside debug builds the overlay never shows.
        isEnabled = false;
        return;
    }
    // After a change nothing toggles for 2 seconds, so a shake that goes on a little longer
    // doesn't close the overlay it just opened.
    if (now - lastChangeTime > ChangeInterval) {
        if (!isEnabled && (enableFromInspector || toggle)) {
            // Frame times add up to a threshold: at 0.04 s a frame, the sum passes 0.15 on the
            // fourth frame and the overlay opens; closing needs more than 0.1, reached on the
            // third.
            elapsedTime += dt;
            if (elapsedTime > OpenTime) {
                Enabled(true);
                elapsedTime = 0;
            }
        } else if (isEnabled && (!enableFromInspector || toggle)) {
            elapsedTime += dt;
            if (elapsedTime > CloseTime) {
                Enabled(false);
                elapsedTime = 0;
            }
        }
    }
    // While the overlay is closed the flag stays set, so sliders added meanwhile get their shown
    // value on the first open frame, before the view draws them.
    if (isEnabled && dirty) {
        // A rebuild shows every slider at its set value again.
        for (auto& [name, slider] : sliders)
            slider.mySlider = slider.CurrentValue;
        dirty = false;
    }
    if (isEnabled && view)
        view->Draw(*this);
}

bool CheatUI::Press(const std::string& name)
{
    auto it = buttons.find(name);
    if (it == buttons.end() || !it->second)
        return false;
    // The copy keeps the running action alive when it removes its own button, as the map's "Clear
    // all data" does by emptying its group.
    auto action = it->second;
    action();
    return true;
}

std::string CheatUI::ButtonText(const std::string& name) const
{
    const std::string text = CheatTool::Instance().GetText(name);
    return text.empty() ? name : text;
}

void CheatHelper::RemoveCheatButtons()
{
    if (cheatUI)
        cheatUI->RemoveGroup(Group());
}

void CheatHelper::AddButton(const std::string& name, std::function<void()> action)
{
    if (cheatUI)
        cheatUI->AddButton(name, std::move(action), Group());
}

void CheatHelper::RemoveButton(const std::string& name)
{
    if (cheatUI)
        cheatUI->RemoveButton(name, Group());
}

void CheatHelper::OnCloseUI()
{
    if (cheatUI)
        cheatUI->Enabled(false);
}

ShopSubScreenHelper::ShopSubScreenHelper(CheatTool& tool, CheatUI* overlay, AddFunds funds)
    : CheatHelper(tool, overlay), addFunds(std::move(funds))
{
    AddCheatButtons();
}

void ShopSubScreenHelper::AddCheatButtons()
{
    if (!cheatUI)
        return;
    RemoveCheatButtons();
    // The dot in a name groups thousands: "Coins x1.000" calls add with "coins" and 1000.
    static const std::pair<const char*, std::pair<const char*, int>> entries[] = {
        {"Coins x10", {"coins", 10}}, {"Coins x1.000", {"coins", 1000}}, {"Coins x100.000", {"coins", 100000}},
        {"Gems x10", {"gems", 10}},   {"Gems x1.000", {"gems", 1000}},   {"Gems x100.000", {"gems", 100000}},
    };
    for (const auto& [name, funds] : entries) {
        const std::string type = funds.first;
        const int quantity = funds.second;
        // The buttons may outlive the tab: they keep their own copy of the action.
        AddButton(name, [add = addFunds, type, quantity] {
            if (add)
                add(type, quantity);
        });
    }
}

} // namespace Game::Services
