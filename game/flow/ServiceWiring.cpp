#include "game/flow/ServiceWiring.h"

#include "engine/log/Debug.h"
#include "game/constructor/ui/NoMoreGemsPopup.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Logic {

using Game::Api::Commands::PopupClosedCallback;
using Game::Api::Commands::PopupResult;

namespace {
PopupResult ToPopupResult(Corvane::UI::UIPopupResult r)
{
    switch (r) {
    case Corvane::UI::UIPopupResult::Ok: return PopupResult::Ok;
    case Corvane::UI::UIPopupResult::No: return PopupResult::No;
    case Corvane::UI::UIPopupResult::Cancel: return PopupResult::Cancel;
    default: return PopupResult::None;
    }
}

Corvane::UI::OnPopupClosedDelegate Forward(PopupClosedCallback onClosed)
{
    return [onClosed](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult r) {
        if (onClosed)
            onClosed(ToPopupResult(r));
    };
}
} // namespace

void TaskEngineLauncher::ExecuteConfiguredTask(const std::string& name)
{
    Corvane::Tasks::TaskConfiguredManager::Instance().Execute(name, Corvane::Tasks::TaskRecord{}, "");
}

void UIPopupService::ShowMessage(const std::string& titleId, const std::string& messageId,
                                 PopupClosedCallback onClosed)
{
    Game::UI::MessagePopup::Show(titleId, messageId, Forward(std::move(onClosed)));
}

void UIPopupService::ShowConfirmation(const std::string& titleId, const std::string& messageId,
                                      const std::vector<std::string>& parameters, PopupClosedCallback onClosed)
{
    if (parameters.empty())
        Game::UI::ConfirmationPopup::Show(titleId, messageId, Forward(std::move(onClosed)));
    else
        Game::UI::ConfirmationPopup::Show(titleId, messageId, parameters, Forward(std::move(onClosed)));
}

void UIPopupService::ShowNoMoreGems(PopupClosedCallback onClosed)
{
    Game::UI::NoMoreGemsPopup::Show(Forward(std::move(onClosed)));
}

void UIPopupService::OpenShopTab()
{
    Engine::Debug::LogWarning("The main screen's shop tab is not available");
}

void UIPopupService::ShowWaitBlocker()
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->ShowWaitBlocker();
}

void UIPopupService::HideWaitBlocker()
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->HideWaitBlocker();
}

void UIPopupService::SetWaitBlockerVisibility(bool visible)
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->SetWaitBlockerVisibility(visible);
}

void UIPopupService::RestartApp()
{
    // The game's state machine restarts from sign-in once it exists; until then popups close.
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->CloseAllPopups();
    Engine::Debug::LogWarning("Restart requested: the game flow is not available yet");
}

void ServiceWiring::Install()
{
    Game::UI::MessagePopup::RegisterTemplate();
    Game::UI::ConfirmationPopup::RegisterTemplate();
    Corvane::UI::UITaskLauncher::SetLauncher(std::make_shared<TaskEngineLauncher>());
    Game::Api::Commands::ClientServices::SetPopups(std::make_shared<UIPopupService>());
}

} // namespace Game::Logic
