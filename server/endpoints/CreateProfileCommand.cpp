/*
 * Checks a profile entry, applies it to the local profile and builds the request from the same
 * fields. Validation stops at the first broken rule, so a bad age is reported only when the name
 * is fine.
 */
#include "server/endpoints/CreateProfileCommand.h"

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
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so "né" takes three bytes but counts as two
    // characters.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

ValidationPtr CreateProfileCommand::Validate()
{
    if (name.empty())
        return Reject(RejectCause::EmptyName);
    if (CharacterCount(name) < 3)
        return Reject(RejectCause::ShortName);
    if (age <= 0)
        return Reject(RejectCause::InvalidAge);
    return Validation::Ok();
}

void CreateProfileCommand::PreProcess()
{
    // Without a local profile this step does nothing; CreateRequest does not depend on it.
    if (auto profile = playerFacade.GetProfile())
        profile->Update(name, gender, age, avatar);
}

std::shared_ptr<Utils::Http::IHttpRequest> CreateProfileCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    body["name"] = name;
    body["gender"] = gender == PlayerData::UserGender::FEMALE ? "F" : "M";
    body["age"] = std::to_string(age);
    body["avatar"] = std::string(PlayerData::EnumName(PlayerData::UserAvatarNames, avatar));
    return HttpRequestFactory::Post(GetUrl("users/{userId}/profile?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Accounts
