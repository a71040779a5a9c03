#include "server/endpoints/CredentialsCommand.h"

#include "player/model/JsonReader.h"

namespace Game::Api::Accounts {

Credentials CredentialsCommand::MapResponse(const Json& response)
{
    return Credentials(PlayerData::JsonReader::String(&response, "id"),
                       PlayerData::JsonReader::String(&response, "accessToken"));
}

} // namespace Game::Api::Accounts
