#pragma once
// What the game flow asks of the game's screens, found among the active screens by name.
namespace Game::Logic {

// "MainScreen": the experience bar animation.
class IMainScreen
{
public:
    virtual ~IMainScreen() = default;
    virtual void AnimXP(int from, int to) = 0;
};

// "LoaderScreen" and "GlitchScreen2": shown for at least their minimum time.
class IMinTimeScreen
{
public:
    virtual ~IMinTimeScreen() = default;
    virtual bool MinTimeReady() const = 0;
};

} // namespace Game::Logic
