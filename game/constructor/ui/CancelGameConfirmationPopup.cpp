/*
 * Opens the question while keeping the previous popup and passes the callback to the UI manager;
 * without a manager neither happens.
 */
#include "game/constructor/ui/CancelGameConfirmationPopup.h"

#include "presentation/ui/UIManager.h"

namespace Game::UI {

void CancelGameConfirmationPopup::Show(OnPopupClosedDelegate callback)
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->ShowPopup(POPUP_NAME, std::make_shared<Corvane::UI::UIPopupParameters>(), std::move(callback),
                      Corvane::UI::UIPopupShowMode::KeepPrevious);
}

} // namespace Game::UI
