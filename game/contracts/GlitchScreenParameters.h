#pragma once
// What a screen passes when it shows the glitch screen over a change to a challenge.
#include "presentation/ui/UITypes.h"

namespace Game::UI {

class GlitchScreen2Parameters : public Corvane::UI::UIBaseParameters
{};

} // namespace Game::UI
