/*
 * Declares the social sign-up, which is also the base of LinkSocialCommand; that class reuses the
 * constructor, Body and PostProcess and replaces the check and the request.
 */
#pragma once
// Signs up with the player's game-services account.
#include <memory>
#include <string>

#include "player/model/SocialNetwork.h"
#include "server/endpoints/CredentialsCommand.h"

namespace Game::Api::Accounts {

using Commands::ValidationPtr;

class SignUpSocialCommand : public CredentialsCommand
{
public:
    SignUpSocialCommand(const Social::SocialNetwork* network, std::string socialId, std::string token)
        : network(network), socialId(std::move(socialId)), token(std::move(token))
    {}
    std::string ToString() const override { return "SignUpSocialCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    void PostProcess(Credentials& data) override;

protected:
    Commands::JsonObject Body() const;
    // Not owned and may be null. If set, it must outlive the command, since Body reads through it
    // and PostProcess passes it on.
    const Social::SocialNetwork* network;
    std::string socialId;
    // Goes out under the key "payload", not under its own name.
    std::string token;
};

} // namespace Game::Api::Accounts
