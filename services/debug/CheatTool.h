#pragma once
// Developer tools: the flags from the developer properties, the cheat overlay's entries and the
// helpers that fill one group each.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/contracts/GameServices.h"

namespace Game::PlayerData {
class Stage;
class PlayerCapsules;
} // namespace Game::PlayerData

namespace Game::Services {

class CheatUI;

class CheatTool : public Tasks::ICheatTool
{
public:
    // Reads the "cheat." developer properties.
    CheatTool();
    static CheatTool& Instance();

    // Keeps the overlay (may be null) and opens it when "cheat.enabled" is true.
    void Init(CheatUI* overlay);
    std::string GetText(const std::string& name) const;
    // Stored only once an overlay was found.
    void SetText(const std::string& name, const std::string& text);

    // Activates (when needed) and completes a story stage through the server commands, then runs
    // onCompleted; the last stage of an island switches the game to Main. A completed stage, or one
    // whose activation is refused, is left alone.
    void CompleteStage(PlayerData::Stage& stage, const std::function<void()>& onCompleted);
    // Reports the current random challenge won in 0 seconds.
    void CompleteRandomLevel();
    // Activates, accelerates or opens one capsule slot by its status.
    void OpenCapsule(PlayerData::PlayerCapsules& capsules, int slotId);

    bool AutoTutorial() const override { return autoTutorial; }
    bool PlayRandoms() const override { return playRandoms; }
    bool PlayStages() const override { return playStages; }
    void SetPlayStages(bool value) override { playStages = value; }
    void SetAutoTutorial(bool value) override { autoTutorial = value; }

    bool AutoComplete = false;
    std::string CustomBlueprintId;
    bool autoTutorial = false;
    bool SkipCheckStates = true;
    bool playRandoms = false;
    bool playStages = false;

private:
    std::map<std::string, std::string> texts;
    CheatUI* cheatUI = nullptr;
};

struct SliderData
{
    float Min = 0, Max = 0, CurrentValue = 0;
    // The shown slider's value, from the last rebuild on.
    std::optional<float> mySlider;
};

// Draws the overlay's groups; the program's debug overlay implements it.
class ICheatOverlayView
{
public:
    virtual ~ICheatOverlayView() = default;
    virtual void Draw(CheatUI& overlay) = 0;
};

class CheatUI
{
public:
    static constexpr float ChangeInterval = 2.0f;
    static constexpr float OpenTime = 0.15f;
    static constexpr float CloseTime = 0.1f;
    // A frame shakes when the device's acceleration is above this, in g.
    static constexpr float ShakeAcceleration = 2.0f;
    static bool IsShaking(float accelerationMagnitude) { return accelerationMagnitude > ShakeAcceleration; }

    bool Enabled() const { return isEnabled; }
    void Enabled(bool value);

    void AddButton(const std::string& name, std::function<void()> onPress, const std::string& group);
    void RemoveButton(const std::string& name, const std::string& group);
    void RemoveGroup(const std::string& group);
    void AddSlider(const std::string& name, float value, const std::string& group, float min, float max);
    // The shown slider's value; 0 before the overlay has shown it.
    float GetSliderValue(const std::string& name) const;
    // The player moved the shown slider.
    void SetSliderValue(const std::string& name, float value);
    const SliderData* Slider(const std::string& name) const;
    // "Speed0 to 2" for a slider "Speed" from 0 to 2.
    std::string SliderLabel(const std::string& name) const;
    void AddInputText(const std::string& name, const std::string& group, const std::string& defaultText);
    std::string GetInputTextValue(const std::string& name) const;
    void SetInputText(const std::string& name, const std::string& text);
    bool IsGroupActive(const std::string& group) const;
    void SetDirty() { dirty = true; }
    bool Dirty() const { return dirty; }

    // One frame: time is the fixed-step game time, dt the scaled frame time; toggle: the frame shakes (the
    // device's acceleration above 2 g, or the desktop's open key held).
    void Update(float time, float dt, bool toggle);
    // Runs the button's action; false when there is none.
    bool Press(const std::string& name);
    // The groups in the order first added, with their entry names.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& Groups() const { return groups; }
    std::string ButtonText(const std::string& name) const;
    bool IsButton(const std::string& name) const { return buttons.count(name) != 0; }
    void SetView(std::shared_ptr<ICheatOverlayView> v) { view = std::move(v); }

private:
    std::vector<std::string>* FindGroup(const std::string& group);
    std::vector<std::string>& Group(const std::string& group);

    bool isEnabled = false;
    bool enableFromInspector = false;
    bool dirty = false;
    float lastChangeTime = 0;
    float elapsedTime = 0;
    float now = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::map<std::string, std::function<void()>> buttons;
    std::map<std::string, SliderData> sliders;
    std::map<std::string, std::string> inputTexts;
    std::shared_ptr<ICheatOverlayView> view;
};

// Fills one group of the overlay; does nothing when there is no overlay.
class CheatHelper
{
public:
    CheatHelper(CheatTool& tool, CheatUI* overlay) : cheatTool(tool), cheatUI(overlay) {}
    virtual ~CheatHelper() = default;
    virtual std::string Group() const = 0;
    virtual void AddCheatButtons() = 0;
    virtual void RemoveCheatButtons();
    void Finish() { RemoveCheatButtons(); }
    void Destroy() { RemoveCheatButtons(); }

protected:
    void AddButton(const std::string& name, std::function<void()> action);
    void RemoveButton(const std::string& name);
    void OnCloseUI();

    CheatTool& cheatTool;
    CheatUI* cheatUI;
};

// The shop's group: coins and gems through the add-funds cheat.
class ShopSubScreenHelper : public CheatHelper
{
public:
    using AddFunds = std::function<void(const std::string& type, int quantity)>;
    ShopSubScreenHelper(CheatTool& tool, CheatUI* overlay, AddFunds addFunds);
    std::string Group() const override { return "Shop"; }
    // Empties the group first, so a tab shown twice lists each button once.
    void AddCheatButtons() override;
    void ShowButtons() { AddCheatButtons(); }
    void RemoveButtons() { RemoveCheatButtons(); }

private:
    AddFunds addFunds;
};

} // namespace Game::Services
