#pragma once
// The analytics events the screens and popups send, with their data bags. They go out through the server
// client's analytics hook; the profile update goes to the handler the analytics side installs.
#include <functional>
#include <string>

#include "player/metrics/MetricTypes.h"

namespace Game::UI {

class ScreenMetrics
{
public:
    using Data = Metrics::PropertyBag;

    static constexpr const char* EVENT_NAV_CORV_SPLASH = Metrics::MetricEvents::EVENT_NAV_CORV_SPLASH;
    static constexpr const char* EVENT_NAV_GAME_SPLASH = Metrics::MetricEvents::EVENT_NAV_GAME_SPLASH;
    static constexpr const char* EVENT_CONV_SHOW_REG = Metrics::MetricEvents::EVENT_CONV_SHOW_REG;
    static constexpr const char* EVENT_CONV_USER_REG = Metrics::MetricEvents::EVENT_CONV_USER_REG;
    static constexpr const char* EVENT_GP_SHOW_DIALOG = Metrics::MetricEvents::EVENT_GP_SHOW_DIALOG;
    static constexpr const char* EVENT_INTERNAL_RATE = Metrics::MetricEvents::EVENT_INTERNAL_RATE;
    static constexpr const char* EVENT_NAV_VIEW_MAP = Metrics::MetricEvents::EVENT_NAV_VIEW_MAP;
    static constexpr const char* EVENT_NAV_VIEW_INVENTORY = Metrics::MetricEvents::EVENT_NAV_VIEW_INVENTORY;
    static constexpr const char* EVENT_NAV_VIEW_CAPSULES = Metrics::MetricEvents::EVENT_NAV_VIEW_CAPSULES;
    static constexpr const char* EVENT_NAV_VIEW_SHOP = Metrics::MetricEvents::EVENT_NAV_VIEW_SHOP;

    // The longest comment of the rating popup that is sent, in characters.
    static constexpr int MAX_COMMENT_CHARS = 500;

    static Data DataForShowDialogue(const std::string& dialogId, const std::string& dialogType, bool skipped,
                                    int pageSkipped);
    // The comment is cut to MAX_COMMENT_CHARS characters.
    static Data DataForInternalRate(const std::string& promptId, bool response, const std::string& comment);

    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const Data& data);
    // The user properties after the profile form succeeded; nothing without a handler.
    static void OnUserProfileUpdated();
    static void SetProfileUpdatedHandler(std::function<void()> handler);
};

} // namespace Game::UI
