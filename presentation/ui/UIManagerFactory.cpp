/*
 * Loads a template by folder and name, instantiates it and returns the screen or popup component
 * found on the copy. Each failure yields null, which UIManager takes to mean that nothing was
 * made. The destroy methods are the other end of that life, called from InternalCloseUI once the
 * record is gone.
 */
#include "presentation/ui/UIManagerFactory.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Debug.h"
#include "presentation/ui/UIPopup.h"
#include "presentation/ui/UIScreen.h"

namespace Corvane::UI {

UIScreen* UIManagerFactory::GetScreenInstance(const std::string& name)
{
    // A screen called "Shop" is loaded from "UI/Screens/Shop".
    auto original = Engine::Resources::LoadTemplate(std::string(SCREENS_FOLDER) + "/" + name);
    if (!original) {
        Engine::Debug::LogError("No screen with name " + name + " found in " + SCREENS_FOLDER);
        return nullptr;
    }
    Engine::SceneObject* copy = Engine::Instantiate(*original);
    if (!copy)
        return nullptr;
    auto* screen = copy->GetComponent<UIScreen>();
    if (!screen) {
        Engine::Debug::LogError("Missing GUIScreen component in ", original->name());
        // The copy already exists in the scene, so it is removed before giving up.
        Engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    // UIManager::GetActiveScreen finds screens by object name, so the engine's "(Clone)" ending
    // must go.
    copy->SetName(name);
    return screen;
}

UIPopup* UIManagerFactory::GetPopupInstance(const std::string& name)
{
    auto original = Engine::Resources::LoadTemplate(std::string(POPUPS_FOLDER) + "/" + name);
    if (!original) {
        Engine::Debug::LogError("No popup with name " + name + " found in " + POPUPS_FOLDER);
        return nullptr;
    }
    Engine::SceneObject* copy = Engine::Instantiate(*original);
    if (!copy)
        return nullptr;
    auto* popup = copy->GetComponent<UIPopup>();
    if (!popup) {
        Engine::Debug::LogError("Missing GUIPopup component in ", original->name());
        Engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    return popup;
}

void UIManagerFactory::DestroyScreenInstance(UIScreen* screen)
{
    // Null and screens no longer alive are skipped, so a repeated call is harmless.
    if (screen && screen->IsAlive())
        Engine::Object::Destroy(&screen->gameObject());
}

void UIManagerFactory::DestroyPopupInstance(UIPopup* popup)
{
    if (popup && popup->IsAlive())
        Engine::Object::Destroy(&popup->gameObject());
}

} // namespace Corvane::UI
