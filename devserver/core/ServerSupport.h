#pragma once
// What the server's areas share: the request context, refusals and JSON field readers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"

namespace Devserver {

struct Server::Context
{
    Context(const Request& request, int64_t now) : request(request), now(now) {}

    const Request& request;
    int64_t now = 0;
    std::vector<std::string> segments;
    std::vector<std::string> args; // the variable parts of the matched route
    std::string userId;
    std::string token;
    PlayerRecord player;
    // The cached player the request's player was read from, while it is unchanged.
    std::shared_ptr<const CachedPlayer> cached;
    // The player's store connection while the request runs.
    Store* store = nullptr;
    // Set by a read that changed the player (a new login day, a challenge assigned), so that it is stored.
    bool changed = false;
    // An answer a handler wrote as text itself; its returned JSON is then ignored.
    std::string replyText;
};

inline constexpr int kMaxJsonDepth = 32;
inline constexpr size_t kMaxPreferenceKey = 256;
inline constexpr size_t kMaxPreferenceValue = 64 * 1024;
inline constexpr size_t kMaxTextField = 1024;
inline constexpr size_t kMaxBlueprintIds = 200;
inline constexpr int64_t kCollectToleranceMs = 5000;
inline constexpr int64_t kDayMs = 86400000;
// Clock offsets stay within a century either way.
inline constexpr int64_t kMaxClockOffsetMs = 100LL * 366 * kDayMs;

std::string Dump(const nlohmann::json& node);
[[noreturn]] void Refuse(int status, std::string code, std::string message);
Response JsonResponse(int status, std::string body);
std::string ErrorBody(const std::string& code, const std::string& message);
// Refuses bodies nested too deeply or not JSON.
nlohmann::json ParseJson(const std::string& text);
// The body as an object; an empty body is an empty object.
nlohmann::json ObjectBody(const Request& request);
// A scalar member as text (the client sends every value as a string).
std::optional<std::string> OptionalText(const nlohmann::json& body, const char* key);
std::string TextField(const nlohmann::json& body, const char* key);
std::optional<int64_t> ParseInt(const std::string& text);
int64_t IntField(const nlohmann::json& body, const char* key);
std::vector<std::string> SplitPath(const std::string& path);
std::string RandomText(size_t length);
// Access tokens are this many letters and digits.
constexpr size_t kTokenLength = 40;
// The text with every run of letters and digits as long as a token replaced by "***".
std::string MaskTokens(const std::string& text);
int64_t FloorDiv(int64_t a, int64_t b);
nlohmann::json Effect(const char* id, nlohmann::json properties);
nlohmann::json Quantity(int64_t quantity);

} // namespace Devserver
