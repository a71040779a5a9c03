#pragma once
// The message and confirmation popups, for the modules that show one without knowing the screens. The
// screens install them when their types are registered; until then nothing is shown.
#include <functional>
#include <string>

#include "presentation/ui/UITypes.h"

namespace Game::UI {

class GamePopups
{
public:
    using ShowText = std::function<void(const std::string& titleId, const std::string& messageId,
                                        Corvane::UI::OnPopupClosedDelegate)>;

    // "MessagePopup": one button, Ok from it, Cancel on the back key.
    static void Message(const std::string& titleId, const std::string& messageId,
                        Corvane::UI::OnPopupClosedDelegate callback);
    // "ConfirmationPopup": Ok or Cancel.
    static void Confirmation(const std::string& titleId, const std::string& messageId,
                             Corvane::UI::OnPopupClosedDelegate callback);
    static void Install(ShowText message, ShowText confirmation);
};

} // namespace Game::UI
