#pragma once
// The answer of the sign-up and link commands.
#include <string>

namespace Game::Api::Accounts {

class Credentials
{
public:
    Credentials() = default;
    Credentials(std::string userId, std::string accessToken)
        : UserId(std::move(userId)), AccessToken(std::move(accessToken))
    {}
    std::string UserId;
    std::string AccessToken;
};

} // namespace Game::Api::Accounts
