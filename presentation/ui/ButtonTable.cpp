/*
 * Gathers the buttons below a root object into a table and puts a press listener on each one it
 * enters. Rebuild can be called again at any time, because it first removes the listeners it added
 * before; otherwise one press would be reported twice. The other methods work on the table as last
 * built and do not see buttons added since.
 */
#include "presentation/ui/ButtonTable.h"

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "presentation/ui/ButtonId.h"

namespace Corvane::UI {

ButtonTable::~ButtonTable()
{
    DropListeners();
}

// Removing by token leaves other code's listeners on the same button alone. Destroyed buttons are
// skipped.
void ButtonTable::DropListeners()
{
    for (auto& [button, token] : listeners_)
        if (Engine::UI::Button* b = button.get())
            b->onClick.Remove(token);
    listeners_.clear();
}

void ButtonTable::Rebuild(Engine::SceneObject& root, PressHandler onPress)
{
    DropListeners();
    table_.clear();
    // Set even when no button is found, so an empty table is not rebuilt at every access.
    built_ = true;
    for (Engine::UI::Button* button : root.GetComponentsInChildren<Engine::UI::Button>(true)) {
        auto* id = button->GetComponent<ButtonId>();
        std::string key = id ? id->Id : button->gameObject().name();
        // The first button with a key wins. A later one gets neither an entry nor a listener, so
        // its presses are not reported here.
        if (table_.count(key)) {
            Engine::Debug::LogError("Duplicated button name: " + key);
            continue;
        }
        table_[key] = Engine::Ref<Engine::UI::Button>(button);
        Engine::Ref<Engine::UI::Button> ref(button);
        Engine::EventToken token = button->onClick.Add([ref, onPress] {
            if (ref && onPress)
                onPress(ref->gameObject().name());
        });
        listeners_.emplace_back(ref, token);
    }
}

// Goes through ButtonId when there is one, because Show and Hide are virtual and a subclass may do
// more than switch the object.
void ButtonTable::SetVisible(Engine::UI::Button& button, bool visible)
{
    if (auto* id = button.GetComponent<ButtonId>()) {
        if (visible)
            id->Show();
        else
            id->Hide();
    } else {
        button.gameObject().SetActive(visible);
    }
}

void ButtonTable::SetButtonVisible(const std::string& name, bool visible)
{
    auto it = table_.find(name);
    // An entry whose button has been destroyed is treated like an unknown name.
    if (it == table_.end() || !it->second) {
        Engine::Debug::LogError(Engine::Format("Missing button id {0}", name));
        return;
    }
    SetVisible(*it->second, visible);
}

void ButtonTable::SetButtonInteractable(const std::string& name, bool interactable)
{
    auto it = table_.find(name);
    if (it == table_.end() || !it->second) {
        Engine::Debug::LogError(Engine::Format("Missing button id {0}", name));
        return;
    }
    it->second->SetInteractable(interactable);
}

void ButtonTable::SetAllButtonsInteractable(bool interactable)
{
    for (auto& [key, button] : table_)
        if (button)
            button->SetInteractable(interactable);
}

void ButtonTable::SetAllButtonsVisible(bool visible)
{
    for (auto& [key, button] : table_)
        if (button)
            SetVisible(*button, visible);
}

} // namespace Corvane::UI
