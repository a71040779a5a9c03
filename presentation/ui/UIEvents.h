/*
 * Carries the names sent with UIManager's screen and popup events.
 */
#pragma once
#include <string>

namespace Corvane::UI::Events {

struct ShowScreenEventArgs
{
    std::string ScreenName;
};

struct ShowPopupEventArgs
{
    std::string PopupName;
};

} // namespace Corvane::UI::Events
