/*
 * Creates player accounts and access tokens, links social identities, and takes in profiles,
 * devices and preferences. Sign-ups, links and devices go straight to the context's store, while
 * profile and preference changes only alter the player in the context and are kept once the caller
 * stores that record. Both sign-ups end in Credentials, which needs a user id that is already
 * settled. Each handler finishes its checks before it changes anything, so a refused request
 * leaves the player as it was.
 */
#include "devserver/core/Server.h"

#include <algorithm>
#include <set>

#include "devserver/core/ServerSupport.h"
#include "devserver/core/Sha256.h"

namespace Devserver {

using nlohmann::json;

std::string Server::Credentials(Context& context, const std::string& userId)
{
    // Only the digest goes to the store; the plain token exists just in the answer, so it cannot
    // be read back later. Each call adds a token beside the user's earlier ones.
    std::string token = RandomText(kTokenLength);
    context.store->AddToken(Sha256::Hex(token), userId);
    return token;
}

std::string Server::CreateUser(Context& context)
{
    std::string userId;
    // Draws again until the id is free, since CreateUser below needs an unused one.
    do {
        userId = "u" + RandomText(16);
    } while (context.store->UserExists(userId));
    PlayerRecord player = PlayerRecord::New(content_, context.now);
    // The null pick names no particular challenge. It has to come before ToText, or the stored
    // text would lack the assignment.
    AssignChallenge(player, nullptr);
    context.store->CreateUser(userId, context.now, player.ToText());
    return userId;
}

json Server::SignUpGuest(Context& context)
{
    ObjectBody(context.request);
    // The id is settled in a statement of its own because both fields of the answer need it.
    std::string userId = CreateUser(context);
    return json{{"id", userId}, {"accessToken", Credentials(context, userId)}};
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
    // The value is not used; the call is made only for the checks TextField does on the field.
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
    // A known identity signs in to its existing user with a fresh token; an unknown one gets a new
    // user, bound to it before the token is issued.
    auto existing = context.store->UserForSocial(identity.network, identity.socialId);
    std::string userId = existing ? *existing : CreateUser(context);
    if (!existing)
        context.store->SetSocial(userId, identity.network, identity.socialId);
    return json{{"id", userId}, {"accessToken", Credentials(context, userId)}};
}

json Server::LinkSocial(Context& context)
{
    SocialIdentity identity = ReadSocial(ObjectBody(context.request));
    if (!options_.testMode)
        Refuse(403, "social_unverified", "Social sign-in tokens are accepted only in test mode");
    auto existing = context.store->UserForSocial(identity.network, identity.socialId);
    // Linking an identity the player already holds passes, so repeating the request is harmless.
    // The answer returns the token the request came with instead of issuing another.
    if (existing && *existing != context.userId)
        Refuse(409, "social_taken", "This social account belongs to another player");
    context.store->SetSocial(context.userId, identity.network, identity.socialId);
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
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "Zoë" takes 4
    // bytes but counts as 3, so it just passes the minimum.
    size_t characters = std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (characters < 3)
        Refuse(400, "short_name", "The name needs at least 3 characters");
    if (characters > 64)
        Refuse(400, "long_name", "The name may have at most 64 characters");
    auto age = ParseInt(ageText);
    // The empty result is tested first, as text that is no number has no value to compare. 1 and
    // 150 are the outermost ages accepted.
    if (!age || *age <= 0 || *age > 150)
        Refuse(400, "invalid_age", "The age must be a whole number above 0");
    if (gender != "F" && gender != "M")
        Refuse(400, "invalid_gender", "The gender must be F or M");
    static const std::set<std::string> avatars = {"AVATAR_A", "AVATAR_B", "AVATAR_C",
                                                  "AVATAR_D", "AVATAR_E", "AVATAR_F"};
    if (!avatars.count(avatar))
        Refuse(400, "invalid_avatar", "Unknown avatar");
    // Replaces the whole profile at once, after the last check.
    context.player.profile = {name, *age, gender, avatar};
    return json::object();
}

json Server::RegisterDevice(Context& context)
{
    json body = ObjectBody(context.request);
    std::string deviceId = TextField(body, "id");
    // A device without a notification token is accepted and saved with an empty one.
    std::string notificationToken = OptionalText(body, "notificationToken").value_or("");
    if (deviceId.empty())
        Refuse(400, "invalid_field", "\"id\" must not be empty");
    if (notificationToken.size() > kMaxTextField)
        Refuse(400, "invalid_field", "\"notificationToken\" is too long");
    context.store->SaveDevice(context.userId, deviceId, notificationToken, context.now);
    return json::object();
}

json Server::SetPreference(Context& context)
{
    const std::string& key = context.args[0];
    if (key.size() > kMaxPreferenceKey)
        Refuse(400, "invalid_key", "The preference key is too long");
    if (context.request.body.size() > kMaxPreferenceValue)
        Refuse(400, "invalid_value", "The preference value is too long");
    // The raw body is the value, with no JSON parsing; its limit above is in bytes. An existing
    // value under the key is overwritten.
    context.player.preferences[key] = context.request.body;
    return json::object();
}

} // namespace Devserver
