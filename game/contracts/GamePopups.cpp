/*
 * Routes message and confirmation requests to functions installed at run time, so callers need not
 * know the popups themselves. Each kind has its own slot and falls back to a logged warning when
 * that slot is empty.
 */
#include "game/contracts/GamePopups.h"

#include "engine/log/Debug.h"

namespace Game::UI {

namespace {
GamePopups::ShowText& MessageShow()
{
    static GamePopups::ShowText show;
    return show;
}
GamePopups::ShowText& ConfirmationShow()
{
    static GamePopups::ShowText show;
    return show;
}
} // namespace

void GamePopups::Message(const std::string& titleId, const std::string& messageId,
                         Corvane::UI::OnPopupClosedDelegate callback)
{
    // In the fallback the callback is not called, so nothing that hangs on the popup closing will
    // run.
    if (MessageShow())
        MessageShow()(titleId, messageId, std::move(callback));
    else
        Engine::Debug::LogWarning("No message popup for " + titleId + " / " + messageId);
}

void GamePopups::Confirmation(const std::string& titleId, const std::string& messageId,
                              Corvane::UI::OnPopupClosedDelegate callback)
{
    if (ConfirmationShow())
        ConfirmationShow()(titleId, messageId, std::move(callback));
    else
        Engine::Debug::LogWarning("No confirmation popup for " + titleId + " / " + messageId);
}

void GamePopups::Install(ShowText message, ShowText confirmation)
{
    // Both slots are overwritten, so an empty argument removes that popup.
    MessageShow() = std::move(message);
    ConfirmationShow() = std::move(confirmation);
}

} // namespace Game::UI
