#pragma once
// The button table of a screen or popup: every button below the owner (inactive ones included, in
// hierarchy order) keyed by its ButtonId or object name; each entered button reports presses with
// its object's name. Rebuilding drops the listeners of the previous table.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "presentation/ui/IButtonsContainer.h"

namespace Engine {
class SceneObject;
}

namespace Corvane::UI {

class ButtonTable
{
public:
    using PressHandler = std::function<void(const std::string& buttonName)>;

    ButtonTable() = default;
    ButtonTable(const ButtonTable&) = delete;
    ButtonTable& operator=(const ButtonTable&) = delete;
    ~ButtonTable();

    bool built() const { return built_; }
    void Rebuild(Engine::SceneObject& root, PressHandler onPress);
    ButtonsTable& table() { return table_; }

    void SetButtonVisible(const std::string& name, bool visible);
    void SetButtonInteractable(const std::string& name, bool interactable);
    void SetAllButtonsInteractable(bool interactable);
    void SetAllButtonsVisible(bool visible);

private:
    void DropListeners();
    static void SetVisible(Engine::UI::Button& button, bool visible);

    ButtonsTable table_;
    std::vector<std::pair<Engine::Ref<Engine::UI::Button>, Engine::EventToken>> listeners_;
    bool built_ = false;
};

} // namespace Corvane::UI
