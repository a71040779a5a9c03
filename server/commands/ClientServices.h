#pragma once
// The neighbours the server client calls on, installed by the program (and by tests).
// Without a popup service a popup counts as closed at once with None.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/metrics/MetricTypes.h"
#include "server/commands/IPopupService.h"
#include "server/commands/IStateChecker.h"

namespace Game::Api::Commands {

class ClientServices
{
public:
    static const std::shared_ptr<IPopupService>& Popups();
    static void SetPopups(std::shared_ptr<IPopupService> popups);

    // The debug state checker; none skips the checks.
    static const std::shared_ptr<IStateChecker>& StateChecker();
    static void SetStateChecker(std::shared_ptr<IStateChecker> checker);

    // The user's language code ("en" when none is installed).
    static std::string UserLanguage();
    static void SetUserLanguage(std::function<std::string()> provider);

    // The game's page in the device's store (empty: nothing is opened).
    static std::string AppUrl();
    static void SetAppUrl(std::function<std::string()> provider);

    // Analytics events: a name of MetricEvents and, when the event has parameters, the bag its
    // MetricsDataGenerator builder made (none: the event has no parameters).
    using AnalyticsSink = std::function<void(const std::string& name, const Metrics::PropertyBag* data)>;
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const Metrics::PropertyBag& data);
    static void SetAnalytics(AnalyticsSink sink);

    // The cheat tool's automatic completion flag.
    static bool AutoComplete();
    static void SetAutoComplete(std::function<bool()> provider);

    // Popup helpers that fall back to "closed at once" without a service.
    static void ShowMessage(const std::string& titleId, const std::string& messageId, PopupClosedCallback onClosed);
    static void ShowConfirmation(const std::string& titleId, const std::string& messageId,
                                 const std::vector<std::string>& parameters, PopupClosedCallback onClosed);
    static void ShowWaitBlocker();
    static void HideWaitBlocker();
    static void SetWaitBlockerVisibility(bool visible);
    static void RestartApp();

    // Everything back to none (tests).
    static void Reset();
};

} // namespace Game::Api::Commands
