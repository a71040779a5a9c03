#pragma once
// Turns a name into a live copy of a screen or popup template, and destroys it again.
#include <string>

#include "foundation/core/SceneBehaviourSingleton.h"

namespace Corvane::UI {

class UIScreen;
class UIPopup;

class UIManagerFactory : public Utils::SceneBehaviourSingleton<UIManagerFactory>
{
public:
    static constexpr const char* SCREENS_FOLDER = "UI/Screens";
    static constexpr const char* POPUPS_FOLDER = "UI/Popups";

    std::string TypeName() const override { return "UIManagerFactory"; }

    // The copy is named after the screen; none (logged) when the template is missing or is no screen.
    UIScreen* GetScreenInstance(const std::string& name);
    // The copy keeps the engine's name for it ("<template>(Clone)").
    UIPopup* GetPopupInstance(const std::string& name);
    void DestroyScreenInstance(UIScreen* screen);
    void DestroyPopupInstance(UIPopup* popup);
};

} // namespace Corvane::UI
