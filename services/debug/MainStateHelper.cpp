/*
 * Builds the map's cheat buttons and connects them to the cheat tool's flags, the time scale, the
 * settings and the main screen. The constructor adds the buttons at once; each toggling button
 * changes its value first and then rewrites its label through the cheat tool. The actions capture
 * this helper, so Finish or Destroy has to run before the helper goes away.
 */
#include "services/debug/MainStateHelper.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/states/GameLogic.h"
#include "game/map/MapHooks.h"
#include "game/screens/main/MainScreen.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/facades/TriggersFacade.h"
#include "player/settings/GameSettings.h"
#include "presentation/ui/UIManager.h"

namespace Game::Map {

using Settings::GameSettings;

namespace {

std::string Lower(std::string text)
{
    // tolower needs a value in unsigned char range, and a plain char may be negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string OnOff(const std::string& label, bool on)
{
    return label + (on ? " On" : " Off");
}

void ClearBlueprintCache()
{
    if (Blueprints::BlueprintsManager::IsAvailable())
        if (auto* blueprints = Blueprints::BlueprintsManager::Instance())
            blueprints->ClearCache();
}

} // namespace

MainStateHelper::MainStateHelper(Services::CheatTool& tool, Services::CheatUI* overlay) : CheatHelper(tool, overlay)
{
    AddCheatButtons();
}

// From 0.5 the presses give 1, 2 and so on up to 8, then 0.5 again; 7.5 goes to 8.5 first.
float MainStateHelper::NextTimeScale(float scale)
{
    if (scale < 1.0f)
        return 1.0f;
    if (scale < 8.0f)
        return scale + 1.0f;
    return 0.5f;
}

void MainStateHelper::SetLabel(const std::string& name, const std::string& text)
{
    cheatTool.SetText(name, text);
}

std::string MainStateHelper::TypedBlueprintId()
{
    std::string id = cheatUI ? cheatUI->GetInputTextValue("BlueprintId") : std::string();
    // An empty input leaves the stored text as it was.
    if (!id.empty())
        cheatTool.SetText("BlueprintId", id);
    return id;
}

void MainStateHelper::AddSwitch(const std::string& name, const std::string& label, bool& flag, bool checkTriggers)
{
    SetLabel(name, OnOff(label, flag));
    // The flag is captured by reference, so its owner has to outlive the button; name is the fixed
    // key and label the shown text, as in "Tutorial" showing "AutoTutorial On".
    AddButton(name, [this, name, label, &flag, checkTriggers] {
        flag = !flag;
        SetLabel(name, OnOff(label, flag));
        // Runs after the flip so the triggers are checked against the new value.
        if (checkTriggers)
            Facades::TriggersFacade().CheckTriggers();
    });
}

void MainStateHelper::RefreshTimeScale()
{
    std::ostringstream text;
    text << "TimeScale  " << Engine::Time::timeScale();
    SetLabel("TimeScale", text.str());
}

void MainStateHelper::RefreshProxy()
{
    const auto& proxy = GameSettings::ProxyName();
    SetLabel("UseProxy", OnOff("UseProxy", proxy && !proxy->empty()));
}

void MainStateHelper::AddCheatButtons()
{
    if (!cheatUI)
        return;
    AddButton("CloseUI", [this] { OnCloseUI(); });
    AddButton("Clear all data", [this] {
        Finish();
        OnCloseUI();
        ClearBlueprintCache();
        // The wipe is saved before RestartApp so the restarted game doesn't meet the old
        // preferences.
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::Save();
        if (auto* logic = Logic::GameLogic::Instance())
            logic->RestartApp();
    });
    AddButton("Clear Cache", ClearBlueprintCache);
    cheatUI->AddInputText("BlueprintId", Group(), cheatTool.CustomBlueprintId);
    AddButton("Editor", [this] {
        const std::string id = TypedBlueprintId();
        if (id.empty())
            return;
        auto* ui = Corvane::UI::UIManager::Instance();
        // A visible screen of another type gives null here, and the press does nothing.
        if (auto* main = ui ? dynamic_cast<UI::MainScreen*>(ui->GetVisibleScreen()) : nullptr)
            main->onCustomChallengeButtonClick(Lower(id));
    });
    AddButton("Preview", [this] {
        const std::string id = TypedBlueprintId();
        if (id.empty())
            return;
        if (auto& preview = MapHooks::Current().previewModel)
            preview(Lower(id), "StageModelPreviewPopup", {});
    });
    AddSwitch("AutoComplete", "AutoComplete", cheatTool.AutoComplete, false);
    AddSwitch("Tutorial", "AutoTutorial", cheatTool.autoTutorial, false);
    AddSwitch("PlayRandoms", "PlayRandoms", cheatTool.playRandoms, true);
    AddSwitch("PlayStages", "PlayStages", cheatTool.playStages, true);
    RefreshTimeScale();
    AddButton("TimeScale", [this] {
        Engine::Time::SetTimeScale(NextTimeScale(Engine::Time::timeScale()));
        RefreshTimeScale();
    });
    cheatUI->AddInputText("Proxy", Group(), GameSettings::ProxyName().value_or(""));
    RefreshProxy();
    AddButton("UseProxy", [this] {
        const auto& proxy = GameSettings::ProxyName();
        if (!proxy || proxy->empty()) {
            // Turning the proxy on takes the typed text; with nothing typed the setting stays
            // unset and the label Off. Pressing again while it is set clears it.
            const std::string typed = cheatUI->GetInputTextValue("Proxy");
            GameSettings::ProxyName(typed.empty() ? std::nullopt : std::optional<std::string>(typed));
        } else {
            GameSettings::ProxyName(std::nullopt);
        }
        RefreshProxy();
    });
}

} // namespace Game::Map
