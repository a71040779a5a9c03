/*
 * A plain carrier: GameplayScreen::OnInit recognises it by a dynamic cast and copies the callbacks
 * out of it, while the rules are only queried there and not kept.
 */
#pragma once
// What the gameplay state hands the gameplay screen: the rules and the constructor's four callbacks.
#include <functional>
#include <memory>

#include "player/challenges/RulesManager.h"
#include "presentation/ui/UITypes.h"

namespace Game::UI {

class GamePlayScreenParameters : public Corvane::UI::UIBaseParameters
{
public:
    using Callback = std::function<void()>;

    GamePlayScreenParameters(std::shared_ptr<const Logic::Gameplay::GameRules::RulesManager> rulesManager,
                             Callback onBack, Callback onBomb, Callback onPauseGame, Callback onResumeGame)
        : OnBack(std::move(onBack)), OnBomb(std::move(onBomb)), OnPauseGame(std::move(onPauseGame)),
          OnResumeGame(std::move(onResumeGame)), RulesManager(std::move(rulesManager))
    {}

    Callback OnBack;
    Callback OnBomb;
    Callback OnPauseGame;
    Callback OnResumeGame;
    // May be null; the screen then allows both buttons, as if no rule forbade them.
    std::shared_ptr<const Logic::Gameplay::GameRules::RulesManager> RulesManager;
};

} // namespace Game::UI
