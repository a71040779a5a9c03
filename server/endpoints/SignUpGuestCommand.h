/*
 * Declares a sign-up that needs no input from the caller: it adds no fields, and its result is the
 * Credentials that PostProcess passes on.
 */
#pragma once
// Signs up a new guest player.
#include <memory>
#include <string>

#include "server/endpoints/CredentialsCommand.h"

namespace Game::Api::Accounts {

using Commands::ValidationPtr;

class SignUpGuestCommand : public CredentialsCommand
{
public:
    std::string ToString() const override { return "SignUpGuestCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    void PostProcess(Credentials& data) override;
};

} // namespace Game::Api::Accounts
