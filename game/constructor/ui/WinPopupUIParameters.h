#pragma once
// The win popups' record: the challenge's win parameters, whose closing callback runs when the popup
// has closed.
#include <memory>

#include "player/challenges/WinPopupParameters.h"
#include "presentation/ui/UITypes.h"

namespace Game::UI {

class WinPopupUIParameters : public Corvane::UI::UIPopupParameters
{
public:
    explicit WinPopupUIParameters(std::shared_ptr<GameData::WinPopupParameters> win) : Win(std::move(win)) {}
    std::shared_ptr<GameData::WinPopupParameters> Win;
};

} // namespace Game::UI
