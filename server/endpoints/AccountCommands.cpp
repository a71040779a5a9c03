/*
 * Checks, builds and applies the account commands. Sign-up and linking turn the answer into
 * Credentials and pass them to the player facade, while profile and preference changes are written
 * to the local player in PreProcess(). Each CreateRequest() builds its body from the command's own
 * fields, not from the player model.
 */
#include "server/endpoints/AccountCommands.h"

#include "player/model/JsonReader.h"

namespace Game::Api::Accounts {

using Commands::JsonObject;
using Commands::Reject;
using Commands::RejectCause;
using Commands::Validation;
using Utils::Http::HttpRequestFactory;

namespace {
// Characters of a UTF-8 text (continuation bytes not counted).
std::size_t CharacterCount(const std::string& text)
{
    // Lead bytes and plain ASCII are counted. "Zoé" takes four bytes, 5A 6F C3 A9; A9 masked with
    // C0 gives 80 and is skipped, so the count is 3.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

Credentials CredentialsCommand::MapResponse(const Json& response)
{
    return Credentials(PlayerData::JsonReader::String(&response, "id"),
                       PlayerData::JsonReader::String(&response, "accessToken"));
}

ValidationPtr SignUpGuestCommand::Validate()
{
    // Signing up is refused once an account is present; LinkSocialCommand makes the opposite
    // check.
    return playerFacade.IsSignedUp() ? Reject(RejectCause::NotAllowed) : Validation::Ok();
}

std::shared_ptr<Utils::Http::IHttpRequest> SignUpGuestCommand::CreateRequest()
{
    // The guest request has nothing to send, so its body is an empty JSON object.
    JsonObject body = JsonObject::object();
    return HttpRequestFactory::Post(GetUrl("signup/guest"), &body);
}

void SignUpGuestCommand::PostProcess(Credentials& data)
{
    // A guest belongs to no social network, hence the null.
    playerFacade.SignUp(data.UserId, data.AccessToken, nullptr);
}

ValidationPtr SignUpSocialCommand::Validate()
{
    return playerFacade.IsSignedUp() ? Reject(RejectCause::NotAllowed) : Validation::Ok();
}

JsonObject SignUpSocialCommand::Body() const
{
    JsonObject body = JsonObject::object();
    // A null network is sent as an empty id.
    body["network"] = network ? network->Id() : std::string();
    body["socialId"] = socialId;
    body["payload"] = token;
    return body;
}

std::shared_ptr<Utils::Http::IHttpRequest> SignUpSocialCommand::CreateRequest()
{
    JsonObject body = Body();
    return HttpRequestFactory::Post(GetUrl("signup/social"), &body);
}

void SignUpSocialCommand::PostProcess(Credentials& data)
{
    // LinkSocialCommand inherits this step, so linking also replaces the stored credentials with
    // the ones in the answer.
    playerFacade.SignUp(data.UserId, data.AccessToken, network);
}

ValidationPtr LinkSocialCommand::Validate()
{
    return playerFacade.IsSignedUp() ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

std::shared_ptr<Utils::Http::IHttpRequest> LinkSocialCommand::CreateRequest()
{
    JsonObject body = Body();
    return HttpRequestFactory::Put(GetUrl("users/{userId}/social/link?access_token={accessToken}"), &body);
}

ValidationPtr CreateProfileCommand::Validate()
{
    // Must come before the length check, which an empty name would also fail, giving ShortName
    // instead of EmptyName.
    if (name.empty())
        return Reject(RejectCause::EmptyName);
    // Counted in characters, not bytes, so a three-letter name with accents or in another script
    // is judged like an ASCII one.
    if (CharacterCount(name) < 3)
        return Reject(RejectCause::ShortName);
    if (age <= 0)
        return Reject(RejectCause::InvalidAge);
    return Validation::Ok();
}

void CreateProfileCommand::PreProcess()
{
    // Without a local profile only the local update is skipped; the request is still built from
    // the same fields.
    if (auto profile = playerFacade.GetProfile())
        profile->Update(name, gender, age, avatar);
}

std::shared_ptr<Utils::Http::IHttpRequest> CreateProfileCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    body["name"] = name;
    body["gender"] = gender == PlayerData::UserGender::FEMALE ? "F" : "M";
    // The age travels as text: 12 is sent as "12".
    body["age"] = std::to_string(age);
    // The avatar is sent by its name in UserAvatarNames, so renaming an entry there changes what
    // the server receives.
    body["avatar"] = std::string(PlayerData::EnumName(PlayerData::UserAvatarNames, avatar));
    return HttpRequestFactory::Post(GetUrl("users/{userId}/profile?access_token={accessToken}"), &body);
}

std::shared_ptr<Utils::Http::IHttpRequest> RegisterDeviceCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    body["id"] = deviceId;
    body["notificationToken"] = notificationToken;
    return HttpRequestFactory::Post(GetUrl("users/{userId}/devices?access_token={accessToken}"), &body);
}

void SetPreferenceCommand::PreProcess()
{
    playerFacade.SetPreference(key, value);
}

std::shared_ptr<Utils::Http::IHttpRequest> SetPreferenceCommand::CreateRequest()
{
    // The value is passed as it stands, not wrapped in a JSON object like the other bodies here;
    // the key goes into the path, where it is escaped.
    return HttpRequestFactory::Put(GetUrl("users/{userId}/preferences/{0}?access_token={accessToken}", {key}), value);
}

} // namespace Game::Api::Accounts
