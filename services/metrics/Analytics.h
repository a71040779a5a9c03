#pragma once
// Analytics: event names and user-property keys, the builders of event parameters, the manager that
// fans every call out to the back-end adapters in a fixed order, and the adapters themselves. The
// back ends are not on this device: each adapter writes what it would send, one JSON line a call, to
// the file "analytics.jsonl" of the persistent data folder.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/PlayerProfile.h"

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

// The builders of event parameters that need no other subsystem's types (the others are made where the
// events are sent).
namespace MetricsDataGenerator {
PropertyBag DataForIslandCompleted(int currentIsland, int coinsBalance);
PropertyBag DataForCoinsSpent(const std::string& type, int coinsSpent);
PropertyBag DataForInventoriedItem(const std::string& modelId);
PropertyBag DataForShowDialogue(const std::string& dialogId, const std::string& dialogType, bool skipped,
                                int pageSkipped);
PropertyBag DataForNotificationShown(const std::string& notiType);
PropertyBag DataForOpenGame(bool fromNoti, const std::string& notiType, const std::string& notiId);
PropertyBag DataForBuyingShopProductIntent(const std::string& id, int quantity, const std::string& currency,
                                           double cost);
PropertyBag FillCommonDictionaryShopProducts(const std::string& id, int quantity, const std::string& currency,
                                             double cost);
PropertyBag DataForInternalRate(const std::string& promptId, bool response, const std::string& comment);
PropertyBag DataForFirstPurchase(const std::string& id, const std::string& currency, double price, int stagesCompleted);
PropertyBag DataForOutOfResources(int currentIsland, int coinsBalance, int gemsBalance, const std::string& outOfType);
PropertyBag DataForFirstHyperCube(int currentIsland, const std::string& modelId, int coinsBalance);
PropertyBag DataForFirstModelSold(int currentIsland, const std::string& modelId, int coinsBalance);
} // namespace MetricsDataGenerator

namespace Adapters {

class IAnalyticsAdapter
{
public:
    virtual ~IAnalyticsAdapter() = default;
    virtual void Init(bool isDebug) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserGender(PlayerData::UserGender gender) = 0;
    virtual void SetUserAge(int age) = 0;
    virtual void SetUserProperties(const PropertyBag& properties) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const PropertyBag& parameters) = 0;
    virtual void LogRevenue(const std::string& productId, int quantity, double price, const std::string& receipt,
                            const std::string& receiptSignature) = 0;
};

// Appends one JSON object a line to a file (opened for each line, so nothing is lost at a crash).
class AnalyticsLog
{
public:
    // "analytics.jsonl" in the persistent data folder; none: nothing is written.
    static std::string DefaultPath();
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}
    // backend, call, then the given members in order.
    void Write(const std::string& backend, const std::string& call, const std::string& membersJson) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class AmplitudeAdapter : public IAnalyticsAdapter
{
public:
    explicit AmplitudeAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetAmplitudeGender(PlayerData::UserGender gender);
    void Init(bool isDebug) override;
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag& properties) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string& productId, int quantity, double price, const std::string& receipt,
                    const std::string& receiptSignature) override;
    // Which of the two key settings the client started with ("debug" or "release"); the key itself is never
    // written.
    const std::string& KeyKind() const { return keyKind; }

private:
    std::shared_ptr<AnalyticsLog> log;
    std::string keyKind;
};

class EngineAnalyticsAdapter : public IAnalyticsAdapter
{
public:
    explicit EngineAnalyticsAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetEngineGender(PlayerData::UserGender gender);
    void Init(bool isDebug) override { enabled = !isDebug; }
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag&) override {}
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string&, int, double, const std::string&, const std::string&) override {}

private:
    std::shared_ptr<AnalyticsLog> log;
    bool enabled = false;
};

class FirebaseAnalyticsAdapter : public IAnalyticsAdapter
{
public:
    explicit FirebaseAnalyticsAdapter(std::shared_ptr<AnalyticsLog> log) : log(std::move(log)) {}
    static std::string GetFirebaseGender(PlayerData::UserGender gender);
    static std::string RemoveSpaces(const std::string& str);
    void Init(bool isDebug) override;
    void SetUserId(const std::string& userId) override;
    void SetUserGender(PlayerData::UserGender gender) override;
    void SetUserAge(int age) override;
    void SetUserProperties(const PropertyBag& properties) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const PropertyBag& parameters) override;
    void LogRevenue(const std::string&, int, double, const std::string&, const std::string&) override {}

private:
    void Write(const std::string& call, const std::string& members) const;
    std::shared_ptr<AnalyticsLog> log;
    bool collection = false;
};

} // namespace Adapters

class AnalyticsManager
{
public:
    static AnalyticsManager& Instance();
    // Whether Initialize has run (senders before that drop their events).
    static bool Exists();
    // Drops the instance (tests: a new process).
    static void DestroyInstance();

    // Makes the three adapters over the log, initialises them and sends the device's properties.
    void Initialize(std::shared_ptr<Adapters::AnalyticsLog> log = nullptr);
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const PropertyBag& data);
    void SendRevenue(const std::string& productId, int quantity, double totalAmount, const std::string& receipt,
                     const std::string& currency, const std::string& receiptsign);
    // After every player-state document; the change handlers are subscribed once per process.
    void SetInitialUserProperties();
    void OnUserProfileUpdated();
    void SendEventOutOfResources(const std::string& type);

    const std::vector<std::unique_ptr<Adapters::IAnalyticsAdapter>>& Adapters() const { return adapters; }

private:
    void SetUserProperties(const PropertyBag& bag);
    void Subscribe();

    std::vector<std::unique_ptr<Adapters::IAnalyticsAdapter>> adapters;
    std::vector<std::unique_ptr<Engine::Subscription>> subscriptions;
    bool subscribed = false;
};

} // namespace Game::Metrics
