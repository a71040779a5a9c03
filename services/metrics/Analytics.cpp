/*
 * Sends player metrics through three adapters that write their calls as JSON lines to one shared
 * AnalyticsLog. AnalyticsManager hands events, revenue and user properties to the adapters in
 * turn, and an adapter shapes names and values for its own backend. Initialize has to come first,
 * since without adapters the sending loops have nothing to run over. SetInitialUserProperties then
 * reads the loaded player, sends a full snapshot and subscribes to the model's change events.
 * Those handlers resend the properties of the part that changed, or report a currency that has run
 * out.
 */
#include "services/metrics/Analytics.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/core/TimeHelper.h"
#include "foundation/core/VersionName.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerStats.h"
#include "player/model/PlayerWallet.h"
#include "player/model/SocialNetwork.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/localization/Language.h"
#include "presentation/localization/LocalizationManager.h"
#include "server/commands/ClientServices.h"

namespace Game::Metrics {

using Json = nlohmann::ordered_json;
using PlayerData::UserGender;

namespace {

// A value as JSON: numbers as numbers (decimals written by to_chars, with a point), the rest as text.
Json ToJson(const PropertyValue& value)
{
    // JSON has no NaN or infinity, so non-finite numbers become 0. For a Decimal the check must
    // come before the parse, which would reject such text; the parse itself is what makes the
    // value a number instead of a string.
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Decimal>)
                return Json::parse(DecimalText(std::isfinite(v.value) ? v.value : 0.0));
            else if constexpr (std::is_same_v<T, EnumValue>)
                return v.name;
            else if constexpr (std::is_same_v<T, float>)
                return std::isfinite(v) ? Json(v) : Json(0);
            else
                return v;
        },
        value);
}

Json BagJson(const PropertyBag& bag)
{
    // Starts as an object because a default Json is null: an empty bag must come out as {}.
    Json out = Json::object();
    for (const auto& [key, value] : bag)
        out[key] = ToJson(value);
    return out;
}

// The members' text without the braces, for AnalyticsLog::Write.
std::string Members(const Json& object)
{
    // An object {"name":"x"} gives "name":"x" without the outer braces. An empty object dumps as
    // the two characters {} and gives an empty string, which Write takes as no members.
    std::string text = object.dump();
    return text.size() > 2 ? text.substr(1, text.size() - 2) : "";
}
} // namespace

namespace Adapters {

std::string AnalyticsLog::DefaultPath()
{
    // With no data directory the path is empty, and an empty path turns the log off in Write.
    const std::string& dir = Engine::Application::persistentDataPath();
    return dir.empty() ? "" : dir + "/analytics.jsonl";
}

void AnalyticsLog::Write(const std::string& backend, const std::string& call, const std::string& membersJson) const
{
    if (path_.empty())
        return;
    Json head = Json::object();
    head["backend"] = backend;
    head["call"] = call;
    std::string line = head.dump();
    // Splices the members in before the closing brace: {"backend":"engine","call":"customEvent"}
    // with "name":"x" becomes {"backend":"engine","call":"customEvent","name":"x"}. The members
    // must already be valid JSON text without braces, as they are not checked or escaped here.
    if (!membersJson.empty())
        line = line.substr(0, line.size() - 1) + "," + membersJson + "}";
    // Opened anew for each call in append mode, so earlier lines stay and the file is closed again
    // on return. Binary mode keeps the line end a single \n on every platform.
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << line << '\n';
    // A failed open also leaves the stream in a failed state, so this one check covers it. The
    // failure is only logged; the caller goes on as usual.
    if (!out)
        Engine::Debug::LogWarning("Cannot write the analytics log " + path_);
}

std::string AmplitudeAdapter::GetAmplitudeGender(UserGender gender)
{
    // Any gender other than male or female becomes "-", so the property is still sent and replaces
    // an earlier value.
    return gender == UserGender::MALE ? "m" : gender == UserGender::FEMALE ? "f" : "-";
}

void AmplitudeAdapter::Init(bool isDebug)
{
    // The log gets the kind of key, not a key itself.
    keyKind = isDebug ? "debug" : "release";
    log->Write("amplitude", "init", Members(Json{{"key", keyKind}, {"logging", true}, {"trackSessionEvents", true}}));
    log->Write("amplitude", "startSession", "");
}
void AmplitudeAdapter::SetUserId(const std::string& userId)
{
    log->Write("amplitude", "setUserId", Members(Json{{"userId", userId}}));
}
void AmplitudeAdapter::SetUserGender(UserGender gender)
{
    // Built key by key because the single property is nested under "properties", the same shape
    // SetUserProperties writes for a whole bag.
    Json props = Json::object();
    props[MetricEvents::USER_PROPERTY_SEX] = GetAmplitudeGender(gender);
    log->Write("amplitude", "setUserProperty", Members(Json{{"properties", props}}));
}
void AmplitudeAdapter::SetUserAge(int age)
{
    Json props = Json::object();
    props[MetricEvents::USER_PROPERTY_AGE] = age;
    log->Write("amplitude", "setUserProperty", Members(Json{{"properties", props}}));
}
void AmplitudeAdapter::SetUserProperties(const PropertyBag& properties)
{
    log->Write("amplitude", "setUserProperties", Members(Json{{"properties", BagJson(properties)}}));
}
void AmplitudeAdapter::LogEvent(const std::string& name)
{
    log->Write("amplitude", "logEvent", Members(Json{{"name", name}}));
}
void AmplitudeAdapter::LogEvent(const std::string& name, const PropertyBag& parameters)
{
    log->Write("amplitude", "logEvent", Members(Json{{"name", name}, {"properties", BagJson(parameters)}}));
}
void AmplitudeAdapter::LogRevenue(const std::string& productId, int quantity, double price, const std::string& receipt,
                                  const std::string& receiptSignature)
{
    Json m = Json::object();
    m["productId"] = productId;
    m["quantity"] = quantity;
    // Goes through DecimalText and back through the parser so that the price is written as a JSON
    // number in the same form as Decimal values. The price has to be finite for that.
    m["price"] = Json::parse(DecimalText(price));
    m["receipt"] = receipt;
    m["receiptSignature"] = receiptSignature;
    log->Write("amplitude", "logRevenue", Members(m));
}

std::string EngineAnalyticsAdapter::GetEngineGender(UserGender gender)
{
    return gender == UserGender::MALE ? "male" : gender == UserGender::FEMALE ? "female" : "unknown";
}
void EngineAnalyticsAdapter::SetUserId(const std::string& userId)
{
    // The calls of this adapter are dropped while enabled is false; nothing is queued for later.
    if (enabled)
        log->Write("engine", "setUserId", Members(Json{{"userId", userId}}));
}
void EngineAnalyticsAdapter::SetUserGender(UserGender gender)
{
    if (enabled)
        log->Write("engine", "setUserGender", Members(Json{{"gender", GetEngineGender(gender)}}));
}
void EngineAnalyticsAdapter::SetUserAge(int age)
{
    // Takes a birth year, so the age is subtracted from the current year: age 30 in 2024 gives
    // 1994. The result can be one too high when the birthday is still to come that year.
    if (enabled)
        log->Write("engine", "setUserBirthYear", Members(Json{{"birthYear", Utils::DateTime::Now().Year() - age}}));
}
void EngineAnalyticsAdapter::LogEvent(const std::string& name)
{
    if (enabled)
        log->Write("engine", "customEvent", Members(Json{{"name", name}}));
}
void EngineAnalyticsAdapter::LogEvent(const std::string& name, const PropertyBag& parameters)
{
    if (enabled)
        log->Write("engine", "customEvent", Members(Json{{"name", name}, {"properties", BagJson(parameters)}}));
}

std::string FirebaseAnalyticsAdapter::GetFirebaseGender(UserGender gender)
{
    // Shares the Amplitude codes "m", "f" and "-", so a change there changes both backends.
    return AmplitudeAdapter::GetAmplitudeGender(gender);
}
std::string FirebaseAnalyticsAdapter::RemoveSpaces(const std::string& str)
{
    std::string out;
    // Hyphens go as well as spaces: "Level Up-2" becomes "LevelUp2". Two names that differ only in
    // these characters therefore end up as the same event.
    for (char c : str)
        if (c != ' ' && c != '-')
            out += c;
    return out;
}
void FirebaseAnalyticsAdapter::Write(const std::string& call, const std::string& members) const
{
    // Collection is off in debug builds: the service drops the calls, and so does this stand-in.
    if (collection)
        log->Write("firebase", call, members);
}
void FirebaseAnalyticsAdapter::Init(bool isDebug)
{
    collection = !isDebug;
    // Goes straight to the log instead of through Write, so the setting is recorded even when it
    // switches collection off.
    log->Write("firebase", "setAnalyticsCollectionEnabled", Members(Json{{"enabled", collection}}));
}
void FirebaseAnalyticsAdapter::SetUserId(const std::string& userId)
{
    Write("setUserId", Members(Json{{"userId", userId}}));
}
void FirebaseAnalyticsAdapter::SetUserGender(UserGender gender)
{
    // User properties carry the prefix "Fir_" here and have text values; the other adapters use
    // the plain key.
    Write("setUserProperty", Members(Json{{"name", std::string("Fir_") + MetricEvents::USER_PROPERTY_SEX},
                                          {"value", GetFirebaseGender(gender)}}));
}
void FirebaseAnalyticsAdapter::SetUserAge(int age)
{
    Write("setUserProperty", Members(Json{{"name", std::string("Fir_") + MetricEvents::USER_PROPERTY_AGE},
                                          {"value", std::to_string(age)}}));
}
void FirebaseAnalyticsAdapter::SetUserProperties(const PropertyBag& properties)
{
    // Each property becomes a call of its own, so a bag of four properties gives four lines where
    // Amplitude writes one. An empty bag writes nothing.
    for (const auto& [key, value] : properties)
        Write("setUserProperty", Members(Json{{"name", "Fir_" + key}, {"value", ToText(value)}}));
}
void FirebaseAnalyticsAdapter::LogEvent(const std::string& name)
{
    Write("logEvent", Members(Json{{"name", RemoveSpaces(name)}}));
}
void FirebaseAnalyticsAdapter::LogEvent(const std::string& name, const PropertyBag& parameters)
{
    // Integers as 64-bit numbers, floats as doubles, anything else as its text.
    Json params = Json::object();
    for (const auto& [key, value] : parameters) {
        // get_if matches the exact alternative held and converts nothing. A Decimal is therefore
        // sent as text here, although ToJson writes it as a number for the other adapters.
        if (const int* i = std::get_if<int>(&value))
            params[key] = static_cast<std::int64_t>(*i);
        else if (const float* f = std::get_if<float>(&value))
            params[key] = std::isfinite(*f) ? Json(static_cast<double>(*f)) : Json(0.0);
        else
            params[key] = ToText(value);
    }
    // Only the event name loses its spaces and hyphens; parameter keys stay as given.
    Write("logEvent", Members(Json{{"name", RemoveSpaces(name)}, {"parameters", params}}));
}

} // namespace Adapters

namespace {
std::unique_ptr<AnalyticsManager>& managerInstance()
{
    // A function-local static is built on first use, so the holder is ready however early Instance
    // is called.
    static std::unique_ptr<AnalyticsManager> instance;
    return instance;
}

Facades::PlayerFacade& PlayerF()
{
    return Facades::PlayerFacade::Instance();
}

std::string LanguageName()
{
    return Api::Commands::ClientServices::UserLanguage();
}

// The alias of the game-services network, or "no".
std::string SocialAlias(const Social::SocialNetwork* network)
{
    // Networks are told apart by address, so the pointer must be to one of the shared static
    // objects and not to a copy. Null, for a player without a network, gives "no".
    if (network == &Social::SocialNetwork::PLAY_GAMES)
        return "PlayGames";
    if (network == &Social::SocialNetwork::GAME_CENTER)
        return "GameCenter";
    return "no";
}

std::string JoinDate(const Utils::DateTime& d)
{
    char buffer[16];
    // Zero-padded, so 5 March 2024 gives 2024/03/05: ten characters and the terminator, which fit
    // the buffer. Dates in this form sort as text.
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", d.Year(), d.Month(), d.Day());
    return buffer;
}
} // namespace

AnalyticsManager& AnalyticsManager::Instance()
{
    // Creates a manager without adapters; until Initialize has run, whatever is sent through it
    // goes nowhere.
    if (!managerInstance())
        managerInstance() = std::make_unique<AnalyticsManager>();
    return *managerInstance();
}

bool AnalyticsManager::Exists()
{
    // True only after Initialize, not merely once Instance has been called. Unlike Instance, this
    // creates nothing.
    return managerInstance() && !managerInstance()->adapters.empty();
}

void AnalyticsManager::DestroyInstance()
{
    // The model handlers added by Subscribe stay registered. They look the manager up through
    // Instance at each call instead of holding a pointer, so a later change reaches a new, empty
    // manager rather than a destroyed one.
    managerInstance().reset();
}

void AnalyticsManager::Initialize(std::shared_ptr<Adapters::AnalyticsLog> log)
{
    // Adapters already present mean a repeated call, which is ignored together with its log
    // argument.
    if (!adapters.empty())
        return;
    // A caller may pass its own log; null selects the default file. The three adapters share the
    // one object.
    if (!log)
        log = std::make_shared<Adapters::AnalyticsLog>(Adapters::AnalyticsLog::DefaultPath());
    adapters.push_back(std::make_unique<Adapters::AmplitudeAdapter>(log));
    adapters.push_back(std::make_unique<Adapters::EngineAnalyticsAdapter>(log));
    adapters.push_back(std::make_unique<Adapters::FirebaseAnalyticsAdapter>(log));
    bool debug = Engine::Application::isDebugBuild();
    // Must run before the properties below: Init decides whether the Firebase adapter collects,
    // and its Write drops calls accordingly.
    for (auto& a : adapters)
        a->Init(debug);
    // These values need no player, so they can be sent before one is loaded. The language is
    // wrapped in EnumValue and is written as its plain name.
    PropertyBag bag{
        {MetricEvents::USER_PROPERTY_PLATFORM, Utils::EnvironmentUtils::MainPlatform()},
        {MetricEvents::USER_PROPERTY_LANG, EnumValue{LanguageName()}},
        {MetricEvents::USER_PROPERTY_DEVICE_LANG, Corvane::Localization::LocalizationManager::GetSystemLanguage()},
        {MetricEvents::USER_PROPERTY_VERSION, Corvane::VersionName().Get()}};
    SetUserProperties(bag);
}

void AnalyticsManager::SendEvent(const std::string& eventName)
{
    for (auto& a : adapters)
        a->LogEvent(eventName);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const PropertyBag& data)
{
    for (auto& a : adapters)
        a->LogEvent(eventName, data);
}

void AnalyticsManager::SendRevenue(const std::string& productId, int quantity, double totalAmount,
                                   const std::string& receipt, const std::string&, const std::string& receiptsign)
{
    // The unnamed fifth argument is accepted but not passed on to the adapters.
    for (auto& a : adapters)
        a->LogRevenue(productId, quantity, totalAmount, receipt, receiptsign);
}

void AnalyticsManager::SetUserProperties(const PropertyBag& bag)
{
    for (auto& a : adapters)
        a->SetUserProperties(bag);
}

void AnalyticsManager::SetInitialUserProperties()
{
    // Needs a player from the facade. Its parts may be null, for example without a profile or a
    // map, and each then gives a neutral value such as 0, an empty text or "NONE", so the bag has
    // the same keys either way.
    auto& player = PlayerF().GetPlayer();
    auto profile = player.UserProfile();
    auto wallet = player.wallet();
    auto inventory = player.Inventory();
    auto map = player.Map();
    auto stats = player.Stats();
    const Social::SocialNetwork* network = player.SocialNetwork();
    int days = 0;
    std::string joinDate;
    if (stats) {
        joinDate = JoinDate(stats->CreationDate());
        // Measured against server time, not the device clock. The cast drops the fraction, so 2.9
        // days since creation count as 2.
        days = static_cast<int>((Utils::TimeHelper::ServerTime() - stats->CreationDate()).TotalDays());
    }
    using namespace MetricEvents;
    PropertyBag bag{
        {USER_PROPERTY_ID, player.UserId()},
        {USER_PROPERTY_IS_SOCIAL, SocialAlias(network)},
        {USER_PROPERTY_USERNAME, profile ? profile->Name() : std::string()},
        {USER_PROPERTY_AVATARID,
         EnumValue{
             std::string(profile ? PlayerData::EnumName(PlayerData::UserAvatarNames, profile->AvatarId()) : "NONE")}},
        {USER_PROPERTY_COINS, wallet ? wallet->Coins() : 0},
        {USER_PROPERTY_GEMS, wallet ? wallet->Gems() : 0},
        {USER_PROPERTY_XP, player.UserXP()},
        {USER_PROPERTY_LEVEL, player.UserLevel()},
        {USER_PROPERTY_MODELS_IN_INVENTORY, inventory ? inventory->ModelsInInventory() : 0},
        {USER_PROPERTY_STAGES_COMPLETED, map ? map->StagesCompleted() : 0},
        {USER_PROPERTY_SPOTS_COMPLETED, map ? map->SpotsCompleted() : 0},
        {USER_PROPERTY_SPOTS_EMPTY, map ? map->SpotsEmpty() : 0},
        {USER_PROPERTY_SPOTS_LOCKED, map ? map->SpotsLocked() : 0},
        {USER_PROPERTY_BUYER, stats ? stats->ProfitablePurchasesCount() > 0 : false},
        {USER_PROPERTY_JOIN_DATE, joinDate},
        {USER_PROPERTY_DAYS_SINCE_JOIN, days},
        {MAX_ISLAND_REACHED, map ? map->MaxIslandReached() : 0},
        {USER_PROPERTY_CUMULATIVE_LOGIN_DAYS, stats ? stats->CumulativeLoginDays() : 0},
    };
    for (auto& a : adapters) {
        // The id goes first, so the properties that follow in the log belong to this user.
        a->SetUserId(player.UserId());
        a->SetUserGender(profile ? profile->Gender() : UserGender::NONE);
        a->SetUserAge(profile ? profile->Age() : 0);
        a->SetUserProperties(bag);
    }
    // Comes after the snapshot, so the handlers only have to report later changes.
    Subscribe();
}

void AnalyticsManager::Subscribe()
{
    // Once per process: the model's parts survive a restart, and each later player state would add
    // another copy of every handler.
    if (subscribed)
        return;
    subscribed = true;
    // Call this when the player's parts are loaded: a null part is passed over, and the flag keeps
    // a later call from adding its handlers.
    auto& player = PlayerF().GetPlayer();
    using namespace MetricEvents;
    if (auto inventory = player.Inventory())
        inventory->Changed.Add([] {
            // The handlers fetch the current player each time instead of capturing a part, so
            // after a restart they read the new state and not an old object.
            auto inv = PlayerF().GetPlayer().Inventory();
            Instance().SetUserProperties({{USER_PROPERTY_MODELS_IN_INVENTORY, inv ? inv->ModelsInInventory() : 0}});
        });
    if (auto wallet = player.wallet()) {
        // Coins and gems are sent together whichever of them changed, so one of the two values may
        // simply repeat.
        wallet->Changed.Add([] {
            Instance().SetUserProperties(
                {{USER_PROPERTY_COINS, PlayerF().GetSoftCoins()}, {USER_PROPERTY_GEMS, PlayerF().GetHardCoins()}});
        });
    }
    // Level is sent with the XP because this one event serves both properties.
    player.XPChanged.Add([] {
        Instance().SetUserProperties(
            {{USER_PROPERTY_XP, PlayerF().GetUserXp()}, {USER_PROPERTY_LEVEL, PlayerF().GetUserLevel()}});
    });
    if (auto map = player.Map())
        map->Changed.Add([] {
            // The map can be gone by the time the event fires. The properties are then left as
            // they were, whereas the inventory handler sends 0.
            auto m = PlayerF().GetPlayer().Map();
            if (!m)
                return;
            Instance().SetUserProperties({{USER_PROPERTY_STAGES_COMPLETED, m->StagesCompleted()},
                                          {USER_PROPERTY_SPOTS_COMPLETED, m->SpotsCompleted()},
                                          {USER_PROPERTY_SPOTS_EMPTY, m->SpotsEmpty()},
                                          {USER_PROPERTY_SPOTS_LOCKED, m->SpotsLocked()},
                                          {MAX_ISLAND_REACHED, m->MaxIslandReached()}});
        });
    // The snapshot derives this flag from a purchase count above 0; here the event itself is the
    // proof, so true is sent without reading the stats.
    if (auto stats = player.Stats())
        stats->BecameBuyer.Add([](auto*, const auto&) { Instance().SetUserProperties({{USER_PROPERTY_BUYER, true}}); });
    // The localization manager may not exist, in which case language changes are not tracked.
    if (auto* localization = Corvane::Localization::LocalizationManager::Instance())
        localization->LanguageChanged.Add([](auto*, const auto& args) {
            Instance().SetUserProperties(
                {{USER_PROPERTY_LANG, EnumValue{Corvane::Localization::LanguageCode(args.NewLang)}}});
        });
    if (auto wallet = player.wallet()) {
        wallet->GemsChanged.Add([] {
            // Looks at the balance when the event fires: going from 5 gems to 0 reports "gem",
            // going from 5 to 1 reports nothing. The coin handler works the same way.
            if (PlayerF().GetHardCoins() == 0)
                Instance().SendEventOutOfResources("gem");
        });
        wallet->CoinsChanged.Add([] {
            if (PlayerF().GetSoftCoins() == 0)
                Instance().SendEventOutOfResources("coin");
        });
    }
}

void AnalyticsManager::OnUserProfileUpdated()
{
    // Resends just what the profile holds: name, avatar, gender and age. The values for a missing
    // profile match those of SetInitialUserProperties, so both places have to change together.
    auto profile = PlayerF().GetProfile();
    PropertyBag bag{{MetricEvents::USER_PROPERTY_USERNAME, profile ? profile->Name() : std::string()},
                    {MetricEvents::USER_PROPERTY_AVATARID,
                     EnumValue{std::string(
                         profile ? PlayerData::EnumName(PlayerData::UserAvatarNames, profile->AvatarId()) : "NONE")}}};
    for (auto& a : adapters) {
        a->SetUserGender(profile ? profile->Gender() : UserGender::NONE);
        a->SetUserAge(profile ? profile->Age() : 0);
        a->SetUserProperties(bag);
    }
}

void AnalyticsManager::SendEventOutOfResources(const std::string& type)
{
    // The island and both balances are read now, not passed in, so the event shows the player's
    // state at the moment of sending. Only the type tells which currency ran out, and without a
    // map the island is 0.
    auto map = PlayerF().GetPlayer().Map();
    SendEvent(MetricEvents::EVENT_MONT_OUT_OF_RESOURCES,
              MetricsDataGenerator::DataForOutOfResources(map ? map->MaxIslandReached() : 0, PlayerF().GetSoftCoins(),
                                                          PlayerF().GetHardCoins(), type));
}

} // namespace Game::Metrics
