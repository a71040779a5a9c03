/*
 * Notes the fixed time on waking and reports ready once more than MIN_TIME has passed since then.
 */
#include "game/screens/splash/LoaderScreen.h"

#include "engine/core/Time.h"

namespace Game::UI {

void LoaderScreen::OnAwake()
{
    UIScreen::OnAwake();
    timeStartShowingScreen = Engine::Time::fixedTime();
}

bool LoaderScreen::MinTimeReady() const
{
    return Engine::Time::fixedTime() - timeStartShowingScreen > MIN_TIME;
}

} // namespace Game::UI
