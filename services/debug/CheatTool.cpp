#include "services/debug/CheatTool.h"

#include <algorithm>

#include "player/settings/LocalProperties.h"

namespace Game::Services {

using Settings::LocalProperties;

CheatTool::CheatTool()
    : AutoComplete(LocalProperties::GetBool("cheat.autoComplete").value_or(false)),
      CustomBlueprintId(LocalProperties::GetString("cheat.customBlueprintId").value_or("")),
      autoTutorial(LocalProperties::GetBool("cheat.autoTutorial").value_or(false)),
      playRandoms(LocalProperties::GetBool("cheat.playRandoms").value_or(false)),
      playStages(LocalProperties::GetBool("cheat.playStages").value_or(false))
{}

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
    groups.emplace_back(group, std::vector<std::string>{});
    return groups.back().second;
}

void CheatUI::AddButton(const std::string& name, std::function<void()> onPress, const std::string& group)
{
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
    entries->clear();
    dirty = true;
}

void CheatUI::AddSlider(const std::string& name, float value, const std::string& group, float min, float max)
{
    sliders[name] = SliderData{min, max, value};
    Group(group).push_back(name);
    dirty = true;
}

float CheatUI::GetSliderValue(const std::string& name) const
{
    auto it = sliders.find(name);
    return it == sliders.end() ? 0.0f : it->second.CurrentValue;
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
    if (now - lastChangeTime > ChangeInterval) {
        if (!isEnabled && (enableFromInspector || toggle)) {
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
    if (isEnabled && view)
        view->Draw(*this);
    dirty = false;
}

bool CheatUI::Press(const std::string& name)
{
    auto it = buttons.find(name);
    if (it == buttons.end() || !it->second)
        return false;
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
    static const std::pair<const char*, std::pair<const char*, int>> entries[] = {
        {"Coins x10", {"coins", 10}}, {"Coins x1.000", {"coins", 1000}}, {"Coins x100.000", {"coins", 100000}},
        {"Gems x10", {"gems", 10}},   {"Gems x1.000", {"gems", 1000}},   {"Gems x100.000", {"gems", 100000}},
    };
    for (const auto& [name, funds] : entries) {
        const std::string type = funds.first;
        const int quantity = funds.second;
        AddButton(name, [this, type, quantity] {
            if (addFunds)
                addFunds(type, quantity);
        });
    }
}

} // namespace Game::Services
