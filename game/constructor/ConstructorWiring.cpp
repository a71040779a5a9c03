/*
 * Connects the construction game to the challenge services. Install registers the templates, then
 * fills two service slots with functions made by Opener, each tied to one popup name. When such a
 * function runs, it wraps the win parameters for the UI and shows the popup, or does nothing if
 * the UIManager or the parameters are missing.
 */
#include "game/constructor/ConstructorWiring.h"

#include "game/constructor/ConstructorTemplates.h"
#include "game/constructor/ui/WinPopupUIParameters.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "player/challenges/ChallengeServices.h"
#include "presentation/ui/UIManager.h"

namespace Game::Logic::Gameplay::Constructor {

namespace {
// The name is captured as a bare pointer, so the text must outlive the returned function.
GameData::ChallengeServices::ShowPopup Opener(const char* popupName)
{
    return [popupName](const std::shared_ptr<GameData::WinPopupParameters>& win) {
        auto* ui = Corvane::UI::UIManager::Instance();
        if (!ui || !win)
            return;
        auto parameters = std::make_shared<Game::UI::WinPopupUIParameters>(win);
        // The closing callback runs once, whatever the result.
        ui->ShowPopup(
            popupName, parameters,
            [win](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) {
                if (auto onClosed = std::move(win->onClosed))
                    onClosed();
            },
            Corvane::UI::UIPopupShowMode::KeepPrevious);
    };
}
} // namespace

void ConstructorWiring::Install()
{
    ConstructorTemplates::Register();
    auto& services = GameData::ChallengeServices::Current();
    services.ShowWinStagePopup = Opener(Game::UI::WinStagePopup::POPUP_NAME);
    services.ShowWinRandomPopup = Opener(Game::UI::WinRandomPopup::POPUP_NAME);
}

} // namespace Game::Logic::Gameplay::Constructor
