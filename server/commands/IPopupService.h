#pragma once
// What the server client asks of the screen and popup manager and of the game flow.
#include <functional>
#include <string>
#include <vector>

namespace Game::Api::Commands {

// How a popup was closed.
enum class PopupResult
{
    None = 0,
    Ok = 1,
    No = 2,
    Cancel = 3,
};

using PopupClosedCallback = std::function<void(PopupResult)>;

class IPopupService
{
public:
    virtual ~IPopupService() = default;
    // The message popup (keep previous) with a title and message text id.
    virtual void ShowMessage(const std::string& titleId, const std::string& messageId,
                             PopupClosedCallback onClosed) = 0;
    // The yes/no popup; the message text is formatted with the parameters.
    virtual void ShowConfirmation(const std::string& titleId, const std::string& messageId,
                                  const std::vector<std::string>& parameters, PopupClosedCallback onClosed) = 0;
    // The popup telling the player that gems are missing; Ok means "go buy gems".
    virtual void ShowNoMoreGems(PopupClosedCallback onClosed) = 0;
    // The main screen switches to its shop tab.
    virtual void OpenShopTab() = 0;
    // The counted full-screen wait blocker.
    virtual void ShowWaitBlocker() = 0;
    virtual void HideWaitBlocker() = 0;
    virtual void SetWaitBlockerVisibility(bool visible) = 0;
    // Closes the popups and starts the game again from sign-in.
    virtual void RestartApp() = 0;
};

} // namespace Game::Api::Commands
