#pragma once
// The analytics events the screens and popups send, with their data bags. They go out through the server
// client's analytics hook; the profile update goes to the handler the analytics side installs.
#include <functional>
#include <map>
#include <string>

namespace Game::UI {

class ScreenMetrics
{
public:
    using Data = std::map<std::string, std::string>;

    static constexpr const char* EVENT_NAV_CORV_SPLASH = "Navigation - Corv Splash";
    static constexpr const char* EVENT_NAV_GAME_SPLASH = "Navigation - Game Splash";
    static constexpr const char* EVENT_CONV_SHOW_REG = "Conversion - Show Registration";
    static constexpr const char* EVENT_CONV_USER_REG = "Conversion - User Registered";
    static constexpr const char* EVENT_GP_SHOW_DIALOG = "Gameplay - Show Dialog";
    static constexpr const char* EVENT_INTERNAL_RATE = "Rate - Rate Internal Release App";
    static constexpr const char* EVENT_NAV_VIEW_MAP = "Navigation - View Map";
    static constexpr const char* EVENT_NAV_VIEW_INVENTORY = "Navigation - View Models Inventory";
    static constexpr const char* EVENT_NAV_VIEW_CAPSULES = "Navigation - View Capsules Inventory";
    static constexpr const char* EVENT_NAV_VIEW_SHOP = "Navigation - View Shop";

    // The longest comment of the rating popup that is sent, in characters.
    static constexpr int MAX_COMMENT_CHARS = 500;

    static Data DataForShowDialogue(const std::string& dialogId, const std::string& dialogType, bool skipped,
                                    int pageSkipped);
    // The comment is cut to MAX_COMMENT_CHARS characters.
    static Data DataForInternalRate(const std::string& promptId, bool response, const std::string& comment);

    static void SendEvent(const std::string& name, const Data& data = {});
    // The user properties after the profile form succeeded; nothing without a handler.
    static void OnUserProfileUpdated();
    static void SetProfileUpdatedHandler(std::function<void()> handler);
};

} // namespace Game::UI
