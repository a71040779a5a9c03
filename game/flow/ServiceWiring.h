#pragma once
// Connects the modules through the interfaces the lower ones define: button presses start configured
// tasks, the server client's popups and wait blocker go to the screen and popup manager.
#include <memory>
#include <string>
#include <vector>

#include "presentation/ui/UITaskLauncher.h"
#include "server/commands/IPopupService.h"

namespace Game::Logic {

// "ButtonPressed" and other configured tasks started from the interface.
class TaskEngineLauncher : public Corvane::UI::IConfiguredTaskLauncher
{
public:
    void ExecuteConfiguredTask(const std::string& name) override;
};

// The server client's popups through the message and confirmation popups and the UI manager.
class UIPopupService : public Game::Api::Commands::IPopupService
{
public:
    void ShowMessage(const std::string& titleId, const std::string& messageId,
                     Game::Api::Commands::PopupClosedCallback onClosed) override;
    void ShowConfirmation(const std::string& titleId, const std::string& messageId,
                          const std::vector<std::string>& parameters,
                          Game::Api::Commands::PopupClosedCallback onClosed) override;
    void ShowNoMoreGems(Game::Api::Commands::PopupClosedCallback onClosed) override;
    void OpenShopTab() override;
    void ShowWaitBlocker() override;
    void HideWaitBlocker() override;
    void SetWaitBlockerVisibility(bool visible) override;
    void RestartApp() override;
};

class ServiceWiring
{
public:
    // Registers the popup templates and installs the launcher and the popup service; safe to call again.
    static void Install();
};

} // namespace Game::Logic
