#pragma once
// What an analytics event carries: the typed values of its parameter bag, the event names and user-property
// keys. The back ends keep the types: integers and decimals as numbers, booleans as booleans.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Game::Metrics {

// A decimal amount (prices): written with a point whatever the device's number format.
struct Decimal
{
    double value = 0;
};
// An enumeration value of the player model, by its name.
struct EnumValue
{
    std::string name;
};

using PropertyValue = std::variant<int, bool, float, Decimal, std::string, EnumValue>;
// Keys in insertion order.
using PropertyBag = std::vector<std::pair<std::string, PropertyValue>>;

// The text form of a value: decimal digits, True or False, an enumeration's name, a decimal with a point.
std::string ToText(const PropertyValue& value);
// A number with a point and no more digits than it needs ("0" for what is not finite).
std::string DecimalText(double value);

namespace MetricEvents {
inline constexpr const char* USER_PROPERTY_PLATFORM = "Platform";
inline constexpr const char* USER_PROPERTY_LANG = "Language";
inline constexpr const char* USER_PROPERTY_DEVICE_LANG = "device_lang";
inline constexpr const char* USER_PROPERTY_VERSION = "build_version";
inline constexpr const char* USER_PROPERTY_ID = "user_id";
inline constexpr const char* USER_PROPERTY_IS_SOCIAL = "is_social";
inline constexpr const char* USER_PROPERTY_USERNAME = "username";
inline constexpr const char* USER_PROPERTY_AVATARID = "avatar_id";
inline constexpr const char* USER_PROPERTY_COINS = "coins_balance";
inline constexpr const char* USER_PROPERTY_GEMS = "gems_balance";
inline constexpr const char* USER_PROPERTY_XP = "xp";
inline constexpr const char* USER_PROPERTY_LEVEL = "level";
inline constexpr const char* USER_PROPERTY_MODELS_IN_INVENTORY = "models_in_inventory";
inline constexpr const char* USER_PROPERTY_STAGES_COMPLETED = "stages_completed";
inline constexpr const char* USER_PROPERTY_SPOTS_COMPLETED = "freespots_completed";
inline constexpr const char* USER_PROPERTY_SPOTS_EMPTY = "freespots_empty";
inline constexpr const char* USER_PROPERTY_SPOTS_LOCKED = "freespots_unlocked";
inline constexpr const char* USER_PROPERTY_BUYER = "buyer";
inline constexpr const char* USER_PROPERTY_JOIN_DATE = "join_date";
inline constexpr const char* USER_PROPERTY_DAYS_SINCE_JOIN = "days_since_join";
inline constexpr const char* MAX_ISLAND_REACHED = "max_island_reached";
inline constexpr const char* USER_PROPERTY_CUMULATIVE_LOGIN_DAYS = "cumulative_days";
inline constexpr const char* USER_PROPERTY_AGE = "age";
inline constexpr const char* USER_PROPERTY_SEX = "sex";

inline constexpr const char* EVENT_NAV_CORV_SPLASH = "Navigation - Corv Splash";
inline constexpr const char* EVENT_NAV_GAME_SPLASH = "Navigation - Game Splash";
inline constexpr const char* EVENT_CONV_SHOW_INTRO = "Conversion - Show Intro";
inline constexpr const char* EVENT_CONV_SHOW_REG = "Conversion - Show Registration";
inline constexpr const char* EVENT_CONV_USER_REG = "Conversion - User Registered";
inline constexpr const char* EVENT_GP_BUY_LEVEL = "Gameplay - Buy Level";
inline constexpr const char* EVENT_GP_BUY_SPOT = "Gameplay - Buy spot";
inline constexpr const char* EVENT_GP_START_BUILD = "Gameplay - Start Building";
inline constexpr const char* EVENT_GP_FAILED_BUILD = "Gameplay - Failed Building";
inline constexpr const char* EVENT_GP_EXTEND_TIME = "Gameplay - Extend Time";
inline constexpr const char* EVENT_GP_FINISH_BUILD = "Gameplay - Finish Building";
inline constexpr const char* EVENT_GP_SHOW_DIALOG = "Gameplay - Show Dialog";
inline constexpr const char* EVENT_GP_PLACE_MODEL = "Gameplay - Place Model";
inline constexpr const char* EVENT_GP_ISLAND_COMPLETED = "Gameplay - Island completed";
inline constexpr const char* EVENT_FIRST_HYPERCUBE = "Gameplay - First Hypercube";
inline constexpr const char* EVENT_NAV_VIEW_MAP = "Navigation - View Map";
inline constexpr const char* EVENT_NAV_VIEW_INVENTORY = "Navigation - View Models Inventory";
inline constexpr const char* EVENT_NAV_VIEW_CAPSULES = "Navigation - View Capsules Inventory";
inline constexpr const char* EVENT_NAV_VIEW_SHOP = "Navigation - View Shop";
inline constexpr const char* EVENT_NAV_LOCAL_NOTI_SHOWN = "Navigation - Local Notification Shown";
inline constexpr const char* EVENT_NAV_OPEN_GAME = "Navigation - Open Game";
inline constexpr const char* EVENT_INV_SELECT_MODEL = "Models Inventory - Select Model";
inline constexpr const char* EVENT_INV_SELL_MODEL = "Models Inventory - Sell Model";
inline constexpr const char* EVENT_FIRST_MODEL_SOLD = "Models Inventory - First Model Sold";
inline constexpr const char* EVENT_CINV_ACTIVATE_CAPSULE = "Capsules Inventory - Activate Capsule";
inline constexpr const char* EVENT_CINV_ACCEL_CAPSULE = "Capsules Inventory - Accelerate Capsule";
inline constexpr const char* EVENT_CINV_OPEN_CAPSULE = "Capsules Inventory - Open Capsule";
inline constexpr const char* EVENT_SH_BUY_ITEM_INTENT = "Shop - Buy Item Intent";
inline constexpr const char* EVENT_SH_BUY_ITEM = "Shop - Buy Item";
inline constexpr const char* EVENT_SH_FIRST_PURCHASE = "Shop - First Purchase";
inline constexpr const char* EVENT_INTERNAL_RATE = "Rate - Rate Internal Release App";
inline constexpr const char* EVENT_MONT_COIN_SPENT = "Monetization - Coin Spent";
inline constexpr const char* EVENT_MONT_OUT_OF_RESOURCES = "Monetization - Out of Resources";
} // namespace MetricEvents

} // namespace Game::Metrics
