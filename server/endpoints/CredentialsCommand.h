#pragma once
// Base of the three commands that answer with credentials.
#include "server/commands/Command.h"
#include "server/endpoints/Credentials.h"

namespace Game::Api::Accounts {

using Commands::Command;
using Commands::Json;

// Shared by the three commands that answer with credentials.
class CredentialsCommand : public Command<Credentials>
{
public:
    bool WaitForResponse() const override { return false; }
    Credentials MapResponse(const Json& response) override;
    // An answer without a user id and an access token would store empty credentials.
    std::string UnreadableAnswer(const Json& response) const override;
};

} // namespace Game::Api::Accounts
