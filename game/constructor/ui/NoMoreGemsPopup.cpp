/*
 * Asks the UI manager for the popup and, when there is no manager or it opens nothing, answers the
 * callback itself, so the caller still gets a result.
 */
#include "game/constructor/ui/NoMoreGemsPopup.h"

#include "presentation/ui/UIManager.h"

namespace Game::UI {

void NoMoreGemsPopup::Show(OnPopupClosedDelegate callback)
{
    auto* ui = Corvane::UI::UIManager::Instance();
    if (ui && ui->ShowPopup(POPUP_NAME, std::make_shared<Corvane::UI::UIPopupParameters>(), callback,
                            Corvane::UI::UIPopupShowMode::KeepPrevious))
        return;
    // Without the popup the player has chosen nothing.
    if (callback)
        callback(nullptr, Corvane::UI::UIPopupResult::None);
}

} // namespace Game::UI
