/*
 * Reads the user id and access token from an answer, and names the first of them that is missing,
 * not a string or empty.
 */
#include "server/endpoints/CredentialsCommand.h"

#include "player/model/JsonReader.h"

namespace Game::Api::Accounts {

Credentials CredentialsCommand::MapResponse(const Json& response)
{
    return Credentials(PlayerData::JsonReader::String(&response, "id"),
                       PlayerData::JsonReader::String(&response, "accessToken"));
}

std::string CredentialsCommand::UnreadableAnswer(const Json& response) const
{
    for (const char* member : {"id", "accessToken"}) {
        // An answer that is no object is reported as lacking "id".
        auto it = response.is_object() ? response.find(member) : response.end();
        if (it == response.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            return std::string("the answer has no \"") + member + "\"";
    }
    return std::string();
}

} // namespace Game::Api::Accounts
