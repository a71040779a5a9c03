#pragma once
// Show modes, states and results of screens and popups, and the records callers pass to them.
#include <functional>
#include <memory>

namespace Corvane::UI {

class UIPopup;

enum class UIScreenShowMode
{
    ClosePrevious = 0,
    HidePrevious = 1,
    DisablePrevious = 2,
    KeepPrevious = 3,
};

enum class UIPopupShowMode
{
    ClosePrevious = 0,
    KeepPrevious = 1,
    WaitForPreviousToClose = 2,
};

enum class UIState
{
    Closed = 0,
    Opening = 1,
    Open = 2,
    Closing = 3,
};

enum class UIPopupResult
{
    None = 0,
    Ok = 1,
    Yes = 1,
    No = 2,
    Cancel = 3,
};

// Base of what a caller hands to a screen or popup.
class UIBaseParameters
{
public:
    virtual ~UIBaseParameters() = default;
};

using OnPopupClosedDelegate = std::function<void(UIPopup* popup, UIPopupResult result)>;

// Base of every popup's record; carries the closed callback.
class UIPopupParameters : public UIBaseParameters
{
public:
    OnPopupClosedDelegate popupClosedCallback;
};

using UIBaseParametersPtr = std::shared_ptr<UIBaseParameters>;
using UIPopupParametersPtr = std::shared_ptr<UIPopupParameters>;

} // namespace Corvane::UI
