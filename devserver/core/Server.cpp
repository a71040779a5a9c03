#include "devserver/core/Server.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "devserver/core/Sha256.h"

#ifndef DEVSERVER_CONTENT_DIR
#define DEVSERVER_CONTENT_DIR "devserver/content"
#endif

namespace Devserver {

using nlohmann::json;

struct Server::Context
{
    const Request& request;
    int64_t now = 0;
    std::vector<std::string> segments;
    std::vector<std::string> args; // the variable parts of the matched route
    std::string userId;
    std::string token;
    PlayerRecord player;
};

namespace {

constexpr int kMaxJsonDepth = 32;
constexpr size_t kMaxPreferenceKey = 256;
constexpr size_t kMaxPreferenceValue = 64 * 1024;
constexpr size_t kMaxTextField = 1024;
constexpr size_t kMaxBlueprintIds = 200;
constexpr int64_t kCollectToleranceMs = 5000;
constexpr int64_t kDayMs = 86400000;
// Clock offsets stay within a century either way.
constexpr int64_t kMaxClockOffsetMs = 100LL * 366 * kDayMs;

std::string Dump(const json& node)
{
    return node.dump(-1, ' ', false, json::error_handler_t::replace);
}

[[noreturn]] void Refuse(int status, std::string code, std::string message)
{
    throw ApiError{status, std::move(code), std::move(message)};
}

Response JsonResponse(int status, const std::string& body)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.emplace("Content-Type", "application/json");
    return response;
}

std::string ErrorBody(const std::string& code, const std::string& message)
{
    return Dump(json{{"error", code}, {"message", message}});
}

// Deepest nesting of arrays and objects, ignoring brackets inside strings.
int JsonDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

json ParseJson(const std::string& text)
{
    if (JsonDepth(text) > kMaxJsonDepth)
        Refuse(400, "malformed_json", "The JSON is nested too deeply");
    json node = json::parse(text, nullptr, false);
    if (node.is_discarded())
        Refuse(400, "malformed_json", "The body is not valid JSON");
    return node;
}

json ObjectBody(const Request& request)
{
    if (request.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return json::object();
    json node = ParseJson(request.body);
    if (!node.is_object())
        Refuse(400, "malformed_json", "The body must be a JSON object");
    return node;
}

// A scalar member as text (the client sends every value as a string).
std::optional<std::string> OptionalText(const json& body, const char* key)
{
    if (!body.contains(key))
        return std::nullopt;
    const json& value = body.at(key);
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer() || value.is_boolean())
        return value.dump();
    Refuse(400, "invalid_field", std::string("\"") + key + "\" must be a string");
}

std::string TextField(const json& body, const char* key)
{
    auto value = OptionalText(body, key);
    if (!value)
        Refuse(400, "missing_field", std::string("\"") + key + "\" is missing");
    if (value->size() > kMaxTextField)
        Refuse(400, "invalid_field", std::string("\"") + key + "\" is too long");
    return *value;
}

std::optional<int64_t> ParseInt(const std::string& text)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

int64_t IntField(const json& body, const char* key)
{
    auto value = ParseInt(TextField(body, key));
    if (!value)
        Refuse(400, "invalid_field", std::string("\"") + key + "\" must be a whole number");
    return *value;
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> segments;
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    if (start >= path.size())
        return segments;
    while (true) {
        size_t end = path.find('/', start);
        auto decoded =
            PercentDecode(path.substr(start, end == std::string::npos ? std::string::npos : end - start), false);
        if (!decoded)
            Refuse(400, "malformed_path", "The path holds a broken escape");
        segments.push_back(*decoded);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return segments;
}

std::string RandomText(size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 61);
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text.push_back(alphabet[pick(device)]);
    return text;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

json Effect(const char* id, json properties)
{
    return json{{"id", id}, {"properties", std::move(properties)}};
}

json Quantity(int64_t quantity)
{
    return json{{"quantity", quantity}};
}

bool IsConnectionStatus(int status)
{
    static const int set[] = {407, 408, 429, 451, 502, 503, 504, 511};
    return std::find(std::begin(set), std::end(set), status) != std::end(set);
}

template <typename Handler> struct Route
{
    const char* method;
    std::vector<const char*> pattern; // "*" matches any one segment
    Handler handler;
};

// Finds the route for the segments; 404 when no pattern fits, 405 when only the method is wrong.
template <typename Handler>
const Route<Handler>& Match(const std::vector<Route<Handler>>& routes, const std::vector<std::string>& segments,
                            size_t offset, const std::string& method, std::vector<std::string>& args)
{
    std::string allowed;
    for (const Route<Handler>& route : routes) {
        if (route.pattern.size() != segments.size() - offset)
            continue;
        bool fits = true;
        std::vector<std::string> captured;
        for (size_t i = 0; i < route.pattern.size() && fits; ++i) {
            const std::string& segment = segments[offset + i];
            if (std::string(route.pattern[i]) == "*") {
                if (segment.empty())
                    fits = false;
                captured.push_back(segment);
            } else if (segment != route.pattern[i]) {
                fits = false;
            }
        }
        if (!fits)
            continue;
        if (method == route.method) {
            args = std::move(captured);
            return route;
        }
        allowed += allowed.empty() ? route.method : std::string(", ") + route.method;
    }
    if (!allowed.empty())
        Refuse(405, "method_not_allowed", "Use " + allowed + " here");
    Refuse(404, "not_found", "No such endpoint");
}

const std::vector<std::string> kMarkets = {"tessary", "android", "ios", "amazon", "none"};

} // namespace

Server::Server(ServerOptions options) : options_(std::move(options))
{
    std::string folder = options_.contentFolder.empty() ? DefaultContentFolder() : options_.contentFolder;
    content_ = Content::Load(folder);
    store_ = std::make_unique<Store>(options_.databasePath);
    random_.seed(options_.seed != 0 ? options_.seed : std::random_device{}());
}

Server::~Server() = default;

std::string Server::DefaultContentFolder()
{
    return DEVSERVER_CONTENT_DIR;
}

int Server::CompareVersions(const std::string& a, const std::string& b)
{
    auto parts = [](const std::string& text) {
        std::vector<int64_t> numbers;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('.', start);
            std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            int64_t value = 0;
            std::from_chars(part.data(), part.data() + part.size(), value);
            numbers.push_back(value);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        while (!numbers.empty() && numbers.back() == 0)
            numbers.pop_back();
        return numbers;
    };
    auto x = parts(a), y = parts(b);
    if (x < y)
        return -1;
    return x == y ? 0 : 1;
}

double Server::ParseZone(const std::string& text)
{
    std::string normal = text;
    std::replace(normal.begin(), normal.end(), ',', '.');
    double hours = 0;
    auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), hours);
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(hours) || hours < -14 || hours > 14)
        return 0;
    return hours;
}

void Server::RequireTestMode() const
{
    if (!options_.testMode)
        throw std::logic_error("test controls exist only in test mode");
}

void Server::SetClockOffset(int64_t offsetMs)
{
    RequireTestMode();
    if (offsetMs < -kMaxClockOffsetMs || offsetMs > kMaxClockOffsetMs)
        throw std::invalid_argument("clock offset out of range");
    std::lock_guard lock(mutex_);
    clockOffset_ = offsetMs;
}

void Server::AdvanceClock(int64_t ms)
{
    RequireTestMode();
    std::lock_guard lock(mutex_);
    if (ms < -kMaxClockOffsetMs || ms > kMaxClockOffsetMs || clockOffset_ + ms < -kMaxClockOffsetMs ||
        clockOffset_ + ms > kMaxClockOffsetMs)
        throw std::invalid_argument("clock offset out of range");
    clockOffset_ += ms;
}

int64_t Server::ClockOffset() const
{
    std::lock_guard lock(mutex_);
    return clockOffset_;
}

void Server::FailNext(int count, int status)
{
    RequireTestMode();
    if (count < 0 || status < 100 || status > 599)
        throw std::invalid_argument("count must be >= 0 and status a HTTP status");
    std::lock_guard lock(mutex_);
    failCount_ = count;
    failStatus_ = status;
}

void Server::SetRequiredVersion(const std::string& version)
{
    RequireTestMode();
    std::lock_guard lock(mutex_);
    requiredVersion_ = version;
}

void Server::SetSuggestedVersion(const std::string& version)
{
    RequireTestMode();
    std::lock_guard lock(mutex_);
    suggestedVersion_ = version;
}

void Server::Log(const std::string& line) const
{
    if (options_.log)
        options_.log(line);
}

Response Server::Handle(const Request& request, int64_t nowMs)
{
    std::lock_guard lock(mutex_);
    Context context{request, nowMs + clockOffset_, {}, {}, {}, {}, {}};
    Response response;
    try {
        response = Dispatch(context);
    } catch (const ApiError& error) {
        response = JsonResponse(error.status, ErrorBody(error.code, error.message));
        if (error.status == 403 && error.code == "update_required")
            response.headers.emplace("Melko-Required-Version", requiredVersion_);
    } catch (const std::exception& error) {
        Log(std::string("internal error: ") + error.what());
        response = JsonResponse(500, ErrorBody("internal_error", "The server failed to handle the request"));
    }
    response.headers.emplace("Melko-Server-Time", std::to_string(context.now));
    std::string version = request.Header("Melko-Client-Version");
    if (response.status / 100 == 2 && !suggestedVersion_.empty() && !version.empty() &&
        CompareVersions(version, suggestedVersion_) < 0)
        response.headers.emplace("Melko-Suggested-Version", suggestedVersion_);
    Log(request.method + " " + request.path + " " + std::to_string(response.status));
    return response;
}

Response Server::Dispatch(Context& context)
{
    const Request& request = context.request;
    if (request.body.size() > kMaxBodyBytes)
        Refuse(413, "body_too_large", "The body is larger than 1 MB");
    context.segments = SplitPath(request.path);
    const auto& segments = context.segments;
    if (segments.empty())
        Refuse(404, "not_found", "No such endpoint");

    if (segments[0] == "test") {
        if (!options_.testMode)
            Refuse(404, "not_found", "No such endpoint");
        return HandleTestControl(context);
    }

    if (failCount_ > 0) {
        --failCount_;
        return JsonResponse(failStatus_, ErrorBody("injected_failure", "Failed on purpose by the test controls"));
    }

    std::string version = request.Header("Melko-Client-Version");
    if (!requiredVersion_.empty() && !version.empty() && CompareVersions(version, requiredVersion_) < 0)
        Refuse(403, "update_required", "This game version is too old");

    if (segments[0] == "users") {
        if (segments.size() < 3)
            Refuse(404, "not_found", "No such endpoint");
        return HandleUser(context);
    }

    if (segments[0] == "signup") {
        using Handler = json (Server::*)(Context&);
        static const std::vector<Route<Handler>> routes = {
            {"POST", {"guest"}, &Server::SignUpGuest},
            {"POST", {"social"}, &Server::SignUpSocial},
        };
        const auto& route = Match(routes, segments, 1, request.method, context.args);
        StoreTransaction transaction(*store_);
        json body = (this->*route.handler)(context);
        transaction.Commit();
        return JsonResponse(200, Dump(body));
    }

    if (segments[0] == "blueprints") {
        if (request.method != "GET")
            Refuse(405, "method_not_allowed", "Use GET here");
        if (segments.size() == 2) {
            auto it = content_.blueprints.find(segments[1]);
            if (it == content_.blueprints.end())
                Refuse(404, "unknown_blueprint", "No such blueprint");
            return JsonResponse(200, Dump(it->second.document));
        }
        if (segments.size() != 1)
            Refuse(404, "not_found", "No such endpoint");
        std::vector<std::string> ids = request.Params("id");
        if (ids.size() > kMaxBlueprintIds)
            Refuse(400, "too_many_ids", "Ask for at most 200 blueprints at a time");
        json list = json::array();
        for (const std::string& id : ids) {
            auto it = content_.blueprints.find(id);
            if (it != content_.blueprints.end())
                list.push_back(it->second.document);
        }
        return JsonResponse(200, Dump(list));
    }

    if (segments[0] == "assets" && segments.size() == 5 && segments[1] == "ironsource" && segments[4] == "appid") {
        if (request.method != "GET")
            Refuse(405, "method_not_allowed", "Use GET here");
        const std::string& platform = segments[2];
        const std::string& build = segments[3];
        if ((platform != "android" && platform != "ios") || (build != "test" && build != "prod"))
            Refuse(404, "not_found", "No app id for this platform");
        Response response;
        response.status = 200;
        response.body = "local-" + platform + "-" + build + "-appid";
        response.headers.emplace("Content-Type", "text/plain");
        return response;
    }

    Refuse(404, "not_found", "No such endpoint");
}

Response Server::HandleTestControl(Context& context)
{
    const auto& segments = context.segments;
    if (context.request.method != "POST")
        Refuse(405, "method_not_allowed", "Use POST here");
    json body = ObjectBody(context.request);
    auto number = [&](const char* key) -> std::optional<int64_t> {
        if (!body.contains(key))
            return std::nullopt;
        return IntField(body, key);
    };
    if (segments.size() == 2 && segments[1] == "clock") {
        auto inRange = [](int64_t value) { return value >= -kMaxClockOffsetMs && value <= kMaxClockOffsetMs; };
        int64_t offset = number("offsetMs").value_or(clockOffset_);
        int64_t advance = number("advanceMs").value_or(0);
        if (!inRange(offset) || !inRange(advance) || !inRange(offset + advance))
            Refuse(400, "invalid_field", "The clock offset must stay within a century");
        clockOffset_ = offset + advance;
        return JsonResponse(200, Dump(json{{"offsetMs", clockOffset_}}));
    }
    if (segments.size() == 2 && segments[1] == "fail") {
        int64_t count = number("count").value_or(1);
        int64_t status = number("status").value_or(503);
        if (count < 0 || count > 1000000 || status < 100 || status > 599)
            Refuse(400, "invalid_field", "\"count\" must be >= 0 and \"status\" a HTTP status");
        failCount_ = (int)count;
        failStatus_ = (int)status;
        return JsonResponse(200, Dump(json{{"count", failCount_}, {"status", failStatus_}}));
    }
    if (segments.size() == 2 && segments[1] == "version") {
        if (auto required = OptionalText(body, "required"))
            requiredVersion_ = *required;
        if (auto suggested = OptionalText(body, "suggested"))
            suggestedVersion_ = *suggested;
        return JsonResponse(200, Dump(json{{"required", requiredVersion_}, {"suggested", suggestedVersion_}}));
    }
    Refuse(404, "not_found", "No such test control");
}

Response Server::HandleUser(Context& context)
{
    const Request& request = context.request;
    context.userId = context.segments[1];
    auto token = request.Param("access_token");
    if (!token || token->empty())
        Refuse(401, "unauthorized", "An access token is required");
    auto owner = store_->UserForToken(Sha256::Hex(*token));
    if (!owner || *owner != context.userId)
        Refuse(401, "unauthorized", "The access token does not belong to this user");
    context.token = *token;

    bool mutating = request.method == "POST" || request.method == "PUT";
    std::string requestId = request.Header("Melko-Request-Id");
    bool replayable = mutating && !requestId.empty();
    if (replayable) {
        if (auto stored = store_->FindReply(context.userId, requestId)) {
            if (stored->method != request.method || stored->path != request.path)
                Refuse(409, "request_id_reused", "This request id was used for another request");
            return JsonResponse(stored->status, stored->body);
        }
    }

    try {
        StoreTransaction transaction(*store_);
        auto text = store_->LoadState(context.userId);
        if (!text)
            Refuse(401, "unauthorized", "Unknown user");
        json stored = json::parse(*text, nullptr, false);
        // Never answer (and so overwrite) a stored player that cannot be read.
        if (stored.is_discarded() || !stored.is_object())
            throw std::runtime_error("the stored player " + context.userId + " cannot be read");
        context.player = PlayerRecord::FromJson(stored);
        int64_t accepted = AcceptedClientTime(context);
        json body = RunUserRoute(context);
        if (!request.Header("Melko-Client-Time").empty())
            context.player.lastClientTime = std::max(context.player.lastClientTime, accepted);
        store_->SaveState(context.userId, Dump(context.player.ToJson()));
        std::string reply = Dump(body);
        if (replayable)
            store_->SaveReply(context.userId, requestId, {request.method, request.path, 200, reply});
        transaction.Commit();
        return JsonResponse(200, reply);
    } catch (const ApiError& error) {
        if (replayable && error.status != 401 && error.status != 405 && !IsConnectionStatus(error.status)) {
            StoreTransaction transaction(*store_);
            store_->SaveReply(context.userId, requestId,
                              {request.method, request.path, error.status, ErrorBody(error.code, error.message)});
            transaction.Commit();
        }
        throw;
    }
}

json Server::RunUserRoute(Context& context)
{
    using Handler = json (Server::*)(Context&);
    static const std::vector<Route<Handler>> routes = {
        {"PUT", {"social", "link"}, &Server::LinkSocial},
        {"GET", {"state"}, &Server::GetState},
        {"POST", {"profile"}, &Server::CreateProfile},
        {"POST", {"devices"}, &Server::RegisterDevice},
        {"PUT", {"preferences", "*"}, &Server::SetPreference},
        {"PUT", {"islands", "*", "activate"}, &Server::ActivateIsland},
        {"PUT", {"stages", "*", "activate"}, &Server::ActivateStage},
        {"PUT", {"stages", "*", "complete"}, &Server::CompleteStage},
        {"PUT", {"spots", "*", "activate"}, &Server::ActivateSpot},
        {"PUT", {"capsules", "*", "activate"}, &Server::ActivateCapsule},
        {"PUT", {"capsules", "*", "accelerate"}, &Server::AccelerateCapsule},
        {"PUT", {"capsules", "*", "collect"}, &Server::CollectCapsule},
        {"PUT", {"inventory", "*", "sell"}, &Server::SellModel},
        {"PUT", {"inventory", "*", "place", "*"}, &Server::PlaceModel},
        {"GET", {"challenge"}, &Server::GetChallenge},
        {"PUT", {"challenge"}, &Server::CompleteChallenge},
        {"POST", {"challenge", "extendTime"}, &Server::ExtendChallengeTime},
        {"POST", {"cheats", "addFunds"}, &Server::CheatAddFunds},
        {"GET", {"cheats", "challenge", "*"}, &Server::CheatChallenge},
        {"GET", {"shop", "*"}, &Server::ShopList},
        {"GET", {"shop", "*", "product", "*"}, &Server::ShopProduct},
        {"POST", {"shop", "*", "reclaim"}, &Server::ShopClaim},
    };
    const auto& route = Match(routes, context.segments, 2, context.request.method, context.args);
    return (this->*route.handler)(context);
}

// ---- accounts ----

std::string Server::Credentials(const std::string& userId)
{
    std::string token = RandomText(40);
    store_->AddToken(Sha256::Hex(token), userId);
    return token;
}

std::string Server::CreateUser(Context& context)
{
    std::string userId;
    do {
        userId = "u" + RandomText(16);
    } while (store_->UserExists(userId));
    PlayerRecord player = PlayerRecord::New(content_, context.now);
    AssignChallenge(player, nullptr);
    store_->CreateUser(userId, context.now, Dump(player.ToJson()));
    return userId;
}

json Server::SignUpGuest(Context& context)
{
    ObjectBody(context.request);
    std::string userId = CreateUser(context);
    return json{{"id", userId}, {"accessToken", Credentials(userId)}};
}

namespace {

struct SocialIdentity
{
    std::string network;
    std::string socialId;
};

SocialIdentity ReadSocial(const json& body)
{
    SocialIdentity identity{TextField(body, "network"), TextField(body, "socialId")};
    TextField(body, "payload");
    if (identity.network != "PLAY_GAMES" && identity.network != "GAME_CENTER")
        Refuse(400, "invalid_field", "\"network\" must be PLAY_GAMES or GAME_CENTER");
    if (identity.socialId.empty())
        Refuse(400, "invalid_field", "\"socialId\" must not be empty");
    return identity;
}

} // namespace

json Server::SignUpSocial(Context& context)
{
    SocialIdentity identity = ReadSocial(ObjectBody(context.request));
    // Identity tokens of a real network cannot be checked here; only test mode takes them on trust.
    if (!options_.testMode)
        Refuse(403, "social_unverified", "Social sign-in tokens are accepted only in test mode");
    auto existing = store_->UserForSocial(identity.network, identity.socialId);
    std::string userId = existing ? *existing : CreateUser(context);
    if (!existing)
        store_->SetSocial(userId, identity.network, identity.socialId);
    return json{{"id", userId}, {"accessToken", Credentials(userId)}};
}

json Server::LinkSocial(Context& context)
{
    SocialIdentity identity = ReadSocial(ObjectBody(context.request));
    if (!options_.testMode)
        Refuse(403, "social_unverified", "Social sign-in tokens are accepted only in test mode");
    auto existing = store_->UserForSocial(identity.network, identity.socialId);
    if (existing && *existing != context.userId)
        Refuse(409, "social_taken", "This social account belongs to another player");
    store_->SetSocial(context.userId, identity.network, identity.socialId);
    return json{{"id", context.userId}, {"accessToken", context.token}};
}

json Server::CreateProfile(Context& context)
{
    json body = ObjectBody(context.request);
    std::string name = TextField(body, "name");
    std::string gender = TextField(body, "gender");
    std::string ageText = TextField(body, "age");
    std::string avatar = TextField(body, "avatar");
    if (name.empty())
        Refuse(400, "empty_name", "The name is empty");
    size_t characters = std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (characters < 3)
        Refuse(400, "short_name", "The name needs at least 3 characters");
    if (characters > 64)
        Refuse(400, "long_name", "The name may have at most 64 characters");
    auto age = ParseInt(ageText);
    if (!age || *age <= 0 || *age > 150)
        Refuse(400, "invalid_age", "The age must be a whole number above 0");
    if (gender != "F" && gender != "M")
        Refuse(400, "invalid_gender", "The gender must be F or M");
    static const std::set<std::string> avatars = {"AVATAR_A", "AVATAR_B", "AVATAR_C",
                                                  "AVATAR_D", "AVATAR_E", "AVATAR_F"};
    if (!avatars.count(avatar))
        Refuse(400, "invalid_avatar", "Unknown avatar");
    context.player.profile = {name, *age, gender, avatar};
    return json::object();
}

json Server::RegisterDevice(Context& context)
{
    json body = ObjectBody(context.request);
    std::string deviceId = TextField(body, "id");
    std::string notificationToken = OptionalText(body, "notificationToken").value_or("");
    if (deviceId.empty())
        Refuse(400, "invalid_field", "\"id\" must not be empty");
    if (notificationToken.size() > kMaxTextField)
        Refuse(400, "invalid_field", "\"notificationToken\" is too long");
    store_->SaveDevice(context.userId, deviceId, notificationToken, context.now);
    return json::object();
}

json Server::SetPreference(Context& context)
{
    const std::string& key = context.args[0];
    if (key.size() > kMaxPreferenceKey)
        Refuse(400, "invalid_key", "The preference key is too long");
    if (context.request.body.size() > kMaxPreferenceValue)
        Refuse(400, "invalid_value", "The preference value is too long");
    context.player.preferences[key] = context.request.body;
    return json::object();
}

// ---- state ----

json Server::GetState(Context& context)
{
    PlayerRecord& player = context.player;
    double zone = ParseZone(context.request.Header("Melko-Client-Zone"));
    int64_t day = FloorDiv(context.now + (int64_t)std::llround(zone * 3600000.0), kDayMs);
    if (day != player.lastLoginDay) {
        player.lastLoginDay = day;
        ++player.stats.cumulativeLoginDays;
    }
    if (!content_.blueprints.count(player.challenge.blueprintId))
        AssignChallenge(player, nullptr);
    return StateDocument(player);
}

json Server::CapsuleDocument(const CapsuleRecord& capsule) const
{
    const CapsuleKind& kind = content_.capsules.at(capsule.kind);
    json state =
        capsule.active ? json{{"id", "ACTIVE"}, {"startedTime", capsule.startedTime}} : json{{"id", "DEACTIVATED"}};
    return json{{"id", capsule.id},
                {"rarity", kind.rarity},
                {"activationTime", kind.activationTime},
                {"accelerationCost", {{"gemsFactor", kind.gemsFactor}, {"timeUnit", kind.timeUnit}}},
                {"contents", {{"coins", {{"minValue", kind.minCoins}, {"maxValue", kind.maxCoins}}}}},
                {"state", state}};
}

json Server::ChallengeDocument(const AssignedChallenge& challenge) const
{
    auto it = content_.blueprints.find(challenge.blueprintId);
    json doc = {{"displayName", it == content_.blueprints.end() ? "" : it->second.displayName},
                {"blueprintId", challenge.blueprintId},
                {"blueprintVersion", it == content_.blueprints.end() ? 0 : it->second.version},
                {"firstTime", challenge.firstTime},
                {"rules", challenge.rules}};
    return doc;
}

json Server::LevelEffect(const PlayerRecord& player) const
{
    return Effect("SET_LEVEL", {{"level",
                                 {{"value", player.level},
                                  {"experience", {{"current", player.xp}, {"max", player.LevelMax(content_)}}}}}});
}

json Server::StateDocument(const PlayerRecord& player) const
{
    json profile = json::object();
    if (player.profile.name) {
        profile = {{"name", *player.profile.name},
                   {"age", player.profile.age},
                   {"gender", player.profile.gender},
                   {"avatar", player.profile.avatar}};
    }
    json capsules = json::array();
    for (const CapsuleRecord& capsule : player.capsules)
        if (content_.capsules.count(capsule.kind))
            capsules.push_back(CapsuleDocument(capsule));

    json islands = json::array();
    for (const IslandDef& island : content_.islands) {
        json stages = json::array();
        for (const StageDef& stage : island.stages) {
            const BlueprintDef& blueprint = content_.blueprints.at(stage.blueprintId);
            json spots = json::array();
            for (const SpotDef& spot : stage.spots) {
                SpotRecord record = player.Spot(spot.id);
                json node = {{"id", spot.id},
                             {"state",
                              {{"id", record.activated ? "Activated" : "Deactivated"},
                               {"activationCost", spot.activationCost}}}};
                auto model = content_.blueprints.find(record.model);
                if (model != content_.blueprints.end())
                    node["model"] = {{"id", model->first},
                                     {"displayName", model->second.displayName},
                                     {"blueprintId", model->first},
                                     {"blueprintVersion", model->second.version}};
                spots.push_back(node);
            }
            stages.push_back({{"id", stage.id},
                              {"displayName", stage.displayName},
                              {"blueprintId", stage.blueprintId},
                              {"blueprintVersion", blueprint.version},
                              {"fixedRows", stage.fixedRows.value_or(blueprint.document.value("fixedRows", 0))},
                              {"state",
                               {{"id", player.StageState(stage)},
                                {"activationCost", stage.activationCost},
                                {"requiredLevel", stage.requiredLevel},
                                {"requiredStages", stage.requiredStages}}},
                              {"spots", spots}});
        }
        islands.push_back({{"id", island.id},
                           {"state",
                            {{"id", player.IslandState(island)},
                             {"requiredLevel", island.requiredLevel},
                             {"requiredStages", island.requiredStages}}},
                           {"stages", stages}});
    }

    json models = json::array();
    for (const auto& [id, quantity] : player.inventory) {
        auto it = content_.blueprints.find(id);
        if (quantity <= 0 || it == content_.blueprints.end())
            continue;
        models.push_back({{"id", id},
                          {"displayName", it->second.displayName},
                          {"blueprintId", id},
                          {"blueprintVersion", it->second.version},
                          {"rarity", it->second.rarity},
                          {"quantity", quantity}});
    }

    const StatsRecord& s = player.stats;
    return json{
        {"profile", profile},
        {"vault",
         {{"funds", json::array({{{"currency", "COIN"}, {"quantity", player.coins}},
                                 {{"currency", "GEM"}, {"quantity", player.gems}}})}}},
        {"capsuleHolder", {{"size", content_.economy.capsuleSlots}, {"capsules", capsules}}},
        {"world", {{"islands", islands}}},
        {"inventory", {{"models", models}, {"sellPrices", content_.economy.sellPrices}}},
        {"challenge", ChallengeDocument(player.challenge)},
        {"level",
         {{"value", player.level}, {"experience", {{"current", player.xp}, {"max", player.LevelMax(content_)}}}}},
        {"stats",
         {{"creationDate", s.creationDate},
          {"profitablePurchasesCount", s.profitablePurchasesCount},
          {"purchasesCount", s.purchasesCount},
          {"playedRandomCount", s.playedRandomCount},
          {"soldModelsCount", s.soldModelsCount},
          {"cumulativeLoginDays", s.cumulativeLoginDays}}},
        {"preferences", player.preferences},
    };
}

// ---- world ----

const StageDef& Server::StageOf(const Context& context) const
{
    const StageDef* stage = content_.FindStage(context.args[0]);
    if (!stage)
        Refuse(404, "unknown_stage", "No such stage");
    return *stage;
}

void Server::PayCoins(PlayerRecord& player, int64_t cost)
{
    if (player.coins < cost)
        Refuse(409, "not_enough_coins", "Not enough coins");
    player.coins -= cost;
}

json Server::ActivateIsland(Context& context)
{
    PlayerRecord& player = context.player;
    const IslandDef* island = content_.FindIsland(context.args[0]);
    if (!island)
        Refuse(404, "unknown_island", "No such island");
    if (player.IslandState(*island) != "Deactivated")
        Refuse(409, "invalid_state", "The island is already activated");
    if (player.IsIslandLocked(*island, content_))
        Refuse(403, "island_locked", "The island is locked");
    player.islands[island->id] = "Activated";
    return json::object();
}

json Server::ActivateStage(Context& context)
{
    PlayerRecord& player = context.player;
    const StageDef* stage = &StageOf(context);
    if (player.IsStageLocked(*stage, content_))
        Refuse(403, "stage_locked", "The stage is locked");
    if (player.StageState(*stage) != "Deactivated")
        Refuse(409, "invalid_state", "The stage is already activated");
    PayCoins(player, stage->activationCost);
    player.stages[stage->id] = "Activated";
    return json::object();
}

json Server::ActivateSpot(Context& context)
{
    PlayerRecord& player = context.player;
    auto [spot, stage] = content_.FindSpot(context.args[0]);
    if (!spot)
        Refuse(404, "unknown_spot", "No such spot");
    if (player.Spot(spot->id).activated)
        Refuse(409, "invalid_state", "The spot is already activated");
    if (player.IsSpotLocked(*stage))
        Refuse(403, "spot_locked", "The spot's stage is not activated");
    PayCoins(player, spot->activationCost);
    player.spots[spot->id].activated = true;
    return json::object();
}

json Server::CompleteStage(Context& context)
{
    PlayerRecord& player = context.player;
    const StageDef* stage = &StageOf(context);
    std::string state = player.StageState(*stage);
    if (state == "Deactivated")
        Refuse(409, "invalid_state", "The stage is not activated");
    json effects = json::array();
    // Rewards come with the first completion only.
    if (state == "Activated") {
        player.stages[stage->id] = "Completed";
        if (stage->reward.coins > 0) {
            player.coins += stage->reward.coins;
            effects.push_back(Effect("INCREMENT_COINS", Quantity(stage->reward.coins)));
        }
        player.AddXp(stage->reward.xp, content_);
        effects.push_back(LevelEffect(player));
        if (auto capsule = GrantCapsule(player, stage->reward.capsule))
            effects.push_back(*capsule);
    }
    return json{{"effects", effects}};
}

// ---- capsules ----

int64_t Server::AcceptedClientTime(const Context& context) const
{
    auto clientTime = ParseInt(context.request.Header("Melko-Client-Time"));
    if (!clientTime)
        return context.now;
    if (*clientTime > context.now + kClockSkewMs || *clientTime < context.player.lastClientTime)
        return context.now;
    return *clientTime;
}

std::optional<json> Server::GrantCapsule(PlayerRecord& player, const std::string& kind)
{
    if (kind.empty() || !content_.capsules.count(kind))
        return std::nullopt;
    if ((int)player.capsules.size() >= content_.economy.capsuleSlots)
        return std::nullopt;
    CapsuleRecord capsule{"c" + std::to_string(++player.capsuleSeq), kind, false, 0};
    player.capsules.push_back(capsule);
    return Effect("NEW_CAPSULE", {{"capsule", CapsuleDocument(capsule)}});
}

int64_t Server::RollCoins(int64_t min, int64_t max)
{
    std::uniform_int_distribution<int64_t> roll(min, max);
    return roll(random_);
}

const CapsuleKind* Server::KindOf(const CapsuleRecord& capsule) const
{
    auto it = content_.capsules.find(capsule.kind);
    return it == content_.capsules.end() ? nullptr : &it->second;
}

const CapsuleRecord& Server::FindCapsule(const Context& context) const
{
    const CapsuleRecord* capsule = context.player.FindCapsule(context.args[0]);
    if (!capsule || !KindOf(*capsule))
        Refuse(404, "unknown_capsule", "No such capsule");
    return *capsule;
}

json Server::ActivateCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    if (capsule->active)
        Refuse(409, "invalid_capsule_state", "The capsule is already opening");
    int64_t start = AcceptedClientTime(context);
    for (const CapsuleRecord& other : player.capsules) {
        const CapsuleKind* kind = KindOf(other);
        if (!other.active || !kind)
            continue;
        if (other.startedTime + kind->activationTime > start)
            Refuse(409, "capsule_busy", "Another capsule is still opening");
    }
    for (CapsuleRecord& record : player.capsules) {
        if (record.id == context.args[0]) {
            record.active = true;
            record.startedTime = start;
        }
    }
    return json::object();
}

json Server::AccelerateCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    const CapsuleKind& kind = *KindOf(*capsule);
    int64_t at = AcceptedClientTime(context);
    int64_t left =
        capsule->active ? std::max<int64_t>(0, capsule->startedTime + kind.activationTime - at) : kind.activationTime;
    if (left <= 0)
        Refuse(409, "invalid_capsule_state", "The capsule is already open; collect it");
    int64_t cost = kind.gemsFactor * ((left + kind.timeUnit - 1) / kind.timeUnit);
    if (player.gems < cost)
        Refuse(409, "not_enough_gems", "Not enough gems");
    int64_t coins = RollCoins(kind.minCoins, kind.maxCoins);
    player.gems -= cost;
    player.coins += coins;
    player.RemoveCapsule(capsule->id);
    json effects = json::array();
    if (cost > 0)
        effects.push_back(Effect("DECREMENT_GEMS", Quantity(cost)));
    effects.push_back(Effect("INCREMENT_COINS", Quantity(coins)));
    return json{{"effects", effects}};
}

json Server::CollectCapsule(Context& context)
{
    PlayerRecord& player = context.player;
    const CapsuleRecord* capsule = &FindCapsule(context);
    const CapsuleKind& kind = *KindOf(*capsule);
    if (!capsule->active)
        Refuse(409, "invalid_capsule_state", "The capsule has not been started");
    if (capsule->startedTime + kind.activationTime > context.now + kCollectToleranceMs)
        Refuse(409, "capsule_not_ready", "The capsule is still opening");
    int64_t coins = RollCoins(kind.minCoins, kind.maxCoins);
    player.coins += coins;
    player.RemoveCapsule(capsule->id);
    return json{{"effects", json::array({Effect("INCREMENT_COINS", Quantity(coins))})}};
}

// ---- inventory ----

json Server::SellModel(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& modelId = context.args[0];
    auto it = player.inventory.find(modelId);
    auto blueprint = content_.blueprints.find(modelId);
    if (it == player.inventory.end() || blueprint == content_.blueprints.end())
        Refuse(404, "unknown_model", "No such model in the inventory");
    if (it->second < 1)
        Refuse(409, "no_model_left", "No unit of this model is left");
    --it->second;
    player.coins += content_.economy.sellPrices.at(blueprint->second.rarity);
    ++player.stats.soldModelsCount;
    return json::object();
}

json Server::PlaceModel(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& modelId = context.args[0];
    auto it = player.inventory.find(modelId);
    if (it == player.inventory.end() || !content_.blueprints.count(modelId))
        Refuse(404, "unknown_model", "No such model in the inventory");
    auto [spot, stage] = content_.FindSpot(context.args[1]);
    if (!spot)
        Refuse(404, "unknown_spot", "No such spot");
    if (it->second < 1)
        Refuse(409, "no_model_left", "No unit of this model is left");
    if (!player.Spot(spot->id).activated)
        Refuse(409, "invalid_state", "The spot is not activated");
    --it->second;
    // The model already standing there is replaced, as the client does.
    player.spots[spot->id].model = modelId;
    json effects = json::array();
    if (player.AddXp(content_.economy.placeXp, content_))
        effects.push_back(LevelEffect(player));
    return json{{"effects", effects}};
}

// ---- random challenges ----

void Server::AssignChallenge(PlayerRecord& player, const ChallengeDef* pick)
{
    if (!pick) {
        std::vector<const ChallengeDef*> choices;
        for (const ChallengeDef& challenge : content_.challenges)
            if (challenge.blueprintId != player.challenge.blueprintId || content_.challenges.size() == 1)
                choices.push_back(&challenge);
        std::uniform_int_distribution<size_t> roll(0, choices.size() - 1);
        pick = choices[roll(random_)];
    }
    player.challenge.blueprintId = pick->blueprintId;
    player.challenge.rules = pick->rules;
    player.challenge.firstTime = !player.played.count(pick->blueprintId);
    player.played.insert(pick->blueprintId);
}

json Server::GetChallenge(Context& context)
{
    if (!content_.blueprints.count(context.player.challenge.blueprintId))
        AssignChallenge(context.player, nullptr);
    return ChallengeDocument(context.player.challenge);
}

json Server::CompleteChallenge(Context& context)
{
    PlayerRecord& player = context.player;
    json body = ObjectBody(context.request);
    std::string success = TextField(body, "success");
    if (success != "true" && success != "false")
        Refuse(400, "invalid_field", "\"success\" must be \"true\" or \"false\"");
    // "seconds" is not checked: extra time from a video never reaches the server.
    json effects = json::array();
    auto blueprint = content_.blueprints.find(player.challenge.blueprintId);
    if (success == "true" && blueprint != content_.blueprints.end()) {
        const BlueprintDef& model = blueprint->second;
        const ChallengeDef* def = content_.FindChallenge(model.id);
        Reward reward = def ? def->reward : Reward{};
        ++player.inventory[model.id];
        effects.push_back(Effect("NEW_MODEL", {{"model",
                                                {{"id", model.id},
                                                 {"displayName", model.displayName},
                                                 {"blueprintId", model.id},
                                                 {"blueprintVersion", model.version},
                                                 {"rarity", model.rarity}}}}));
        player.coins += reward.coins;
        effects.push_back(Effect("INCREMENT_COINS", Quantity(reward.coins)));
        player.AddXp(reward.xp, content_);
        effects.push_back(LevelEffect(player));
        if (auto capsule = GrantCapsule(player, reward.capsule))
            effects.push_back(*capsule);
    }
    ++player.stats.playedRandomCount;
    AssignChallenge(player, nullptr);
    return json{{"effects", effects}};
}

json Server::ExtendChallengeTime(Context& context)
{
    PlayerRecord& player = context.player;
    ObjectBody(context.request);
    std::optional<int64_t> cost;
    for (const json& rule : player.challenge.rules) {
        if (rule.value("id", "") != "TIME_TRIAL" || !rule.contains("properties"))
            continue;
        const json& props = rule.at("properties");
        if (props.is_object() && props.contains("extension") && props.at("extension").contains("gems"))
            cost = props.at("extension").at("gems").get<int64_t>();
    }
    if (!cost)
        Refuse(409, "no_extension", "This challenge cannot be extended");
    if (player.gems < *cost)
        Refuse(409, "not_enough_gems", "Not enough gems");
    player.gems -= *cost;
    return json::object();
}

// ---- cheats ----

json Server::CheatAddFunds(Context& context)
{
    if (!options_.testMode)
        Refuse(403, "cheats_disabled", "Cheats work only in test mode");
    PlayerRecord& player = context.player;
    json body = ObjectBody(context.request);
    if (!body.contains("funds") || !body.at("funds").is_array())
        Refuse(400, "missing_field", "\"funds\" must be an array");
    json effects = json::array();
    for (const json& fund : body.at("funds")) {
        if (!fund.is_object())
            Refuse(400, "invalid_field", "Each fund must be an object");
        std::string type = TextField(fund, "type");
        int64_t quantity = IntField(fund, "quantity");
        if (quantity <= 0 || quantity > content_.economy.maxCheatQuantity)
            Refuse(400, "invalid_field", "\"quantity\" is out of range");
        if (type == "coins") {
            player.coins += quantity;
            effects.push_back(Effect("INCREMENT_COINS", Quantity(quantity)));
        } else if (type == "gems") {
            player.gems += quantity;
            effects.push_back(Effect("INCREMENT_GEMS", Quantity(quantity)));
        } else {
            Refuse(400, "invalid_field", "\"type\" must be coins or gems");
        }
    }
    return json{{"effects", effects}};
}

json Server::CheatChallenge(Context& context)
{
    if (!options_.testMode)
        Refuse(403, "cheats_disabled", "Cheats work only in test mode");
    const std::string& modelId = context.args[0];
    if (!content_.blueprints.count(modelId))
        Refuse(404, "unknown_blueprint", "No such model");
    const ChallengeDef* pick = content_.FindChallenge(modelId);
    ChallengeDef custom{modelId, json::array(), {}};
    AssignChallenge(context.player, pick ? pick : &custom);
    return ChallengeDocument(context.player.challenge);
}

// ---- shop ----

json Server::ProductDocument(const ProductDef& product) const
{
    json doc = {{"id", product.id},
                {"quantity", product.quantity},
                {"cost", {{"currency", product.currency}, {"amount", product.amount}}}};
    if (product.promotionId)
        doc["promotion"] = {{"id", *product.promotionId}, {"off", product.promotionOff}};
    return doc;
}

json Server::ShopList(Context& context)
{
    if (std::find(kMarkets.begin(), kMarkets.end(), context.args[0]) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    json gems = json::array(), coins = json::array();
    for (const ProductDef& product : content_.gemPacks)
        gems.push_back(ProductDocument(product));
    for (const ProductDef& product : content_.coinPacks)
        coins.push_back(ProductDocument(product));
    return json{{"gems", gems}, {"coins", coins}};
}

json Server::ShopProduct(Context& context)
{
    if (std::find(kMarkets.begin(), kMarkets.end(), context.args[0]) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    const ProductDef* product = content_.FindProduct(content_.gemPacks, context.args[1]);
    if (!product)
        product = content_.FindProduct(content_.coinPacks, context.args[1]);
    if (!product)
        Refuse(404, "unknown_product", "No such product");
    return ProductDocument(*product);
}

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A transaction already granted: nothing more for its owner, a refusal for anyone else.
json RepeatedClaim(const std::string& owner, const std::string& userId)
{
    if (owner != userId)
        Refuse(409, "claimed_elsewhere", "This transaction was claimed by another player");
    return json::object();
}

// A receipt the simulated store made: "TEST" begins its signature, receipt id or text.
bool IsTestReceipt(const json& data)
{
    if (data.is_string())
        return StartsWith(data.get<std::string>(), "TEST");
    if (!data.is_object())
        return false;
    for (const char* key : {"signature", "receiptId"})
        if (data.contains(key) && data.at(key).is_string() && StartsWith(data.at(key).get<std::string>(), "TEST"))
            return true;
    return false;
}

} // namespace

json Server::ShopClaim(Context& context)
{
    PlayerRecord& player = context.player;
    const std::string& market = context.args[0];
    if (std::find(kMarkets.begin(), kMarkets.end(), market) == kMarkets.end())
        Refuse(404, "unknown_market", "No such market");
    json body = ObjectBody(context.request);
    std::string productId = TextField(body, "productId");
    if (!body.contains("data"))
        Refuse(400, "missing_field", "\"data\" is missing");
    const json& data = body.at("data");

    std::string transactionId;
    json effects = json::array();
    if (market == "tessary") {
        if (!data.is_string())
            Refuse(400, "invalid_receipt", "\"data\" must be a JSON string");
        json receipt = ParseJson(data.get<std::string>());
        if (!receipt.is_object())
            Refuse(400, "invalid_receipt", "The receipt must be a JSON object");
        transactionId = TextField(receipt, "transactionId");
        if (transactionId.empty())
            Refuse(400, "invalid_receipt", "The receipt has no transaction id");
        if (auto owner = store_->ClaimOwner(market, transactionId))
            return RepeatedClaim(*owner, context.userId);
        const ProductDef* product = content_.FindProduct(content_.coinPacks, productId);
        if (!product)
            Refuse(404, "unknown_product", "No such coin pack");
        int64_t cost = (int64_t)std::ceil(product->amount);
        if (player.gems < cost)
            Refuse(409, "not_enough_gems", "Not enough gems");
        player.gems -= cost;
        player.coins += product->quantity;
        effects.push_back(Effect("DECREMENT_GEMS", Quantity(cost)));
        effects.push_back(Effect("INCREMENT_COINS", Quantity(product->quantity)));
    } else {
        if (market == "none")
            Refuse(403, "market_unavailable", "Nothing is sold on this market");
        // Real store receipts cannot be verified here; only test mode takes the simulated store's.
        if (!options_.testMode || !IsTestReceipt(data))
            Refuse(403, "receipt_unverified", "The receipt cannot be verified");
        std::string requestId = context.request.Header("Melko-Request-Id");
        auto dash = requestId.rfind('-');
        if (dash != std::string::npos && dash > 0)
            transactionId = requestId.substr(0, dash);
        else if (data.is_object() && data.contains("receiptId") && data.at("receiptId").is_string())
            transactionId = data.at("receiptId").get<std::string>();
        else if (data.is_string())
            transactionId = data.get<std::string>();
        if (transactionId.empty() || transactionId.size() > kMaxTextField)
            Refuse(400, "invalid_receipt", "No transaction id");
        if (auto owner = store_->ClaimOwner(market, transactionId))
            return RepeatedClaim(*owner, context.userId);
        const ProductDef* product = content_.FindProduct(content_.gemPacks, productId);
        if (!product)
            Refuse(404, "unknown_product", "No such gem pack");
        player.gems += product->quantity;
        effects.push_back(Effect("INCREMENT_GEMS", Quantity(product->quantity)));
        ++player.stats.profitablePurchasesCount;
    }
    store_->SaveClaim(market, transactionId, context.userId, context.now);
    ++player.stats.purchasesCount;
    return json{{"effects", effects}};
}

} // namespace Devserver
