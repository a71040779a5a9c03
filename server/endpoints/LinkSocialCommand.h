#pragma once
// Links the signed-up player to a game-services account.
#include <memory>
#include <string>

#include "server/endpoints/SignUpSocialCommand.h"

namespace Game::Api::Accounts {

class LinkSocialCommand : public SignUpSocialCommand
{
public:
    using SignUpSocialCommand::SignUpSocialCommand;
    std::string ToString() const override { return "LinkSocialCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
};

} // namespace Game::Api::Accounts
