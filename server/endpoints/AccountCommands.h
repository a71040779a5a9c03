/*
 * Declares the commands that create an account, link it to a social network and store profile,
 * device and preference data. Those answering with credentials share the mapping in
 * CredentialsCommand and differ in their checks and requests. The others are CommandVoid types
 * that keep their constructor arguments until the request is built.
 */
#pragma once
// Account, profile, device and preference commands.
#include <string>

#include "player/model/PlayerProfile.h"
#include "player/model/SocialNetwork.h"
#include "server/commands/Command.h"
#include "server/endpoints/Credentials.h"

namespace Game::Api::Accounts {

using Commands::Command;
using Commands::CommandVoid;
using Commands::Json;
using Commands::ValidationPtr;

// Shared by the three commands that answer with credentials.
class CredentialsCommand : public Command<Credentials>
{
public:
    bool WaitForResponse() const override { return false; }
    // Reads "id" and "accessToken" from the answer; PostProcess() of the derived command then
    // receives the result.
    Credentials MapResponse(const Json& response) override;
};

class SignUpGuestCommand : public CredentialsCommand
{
public:
    std::string ToString() const override { return "SignUpGuestCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    void PostProcess(Credentials& data) override;
};

// Base of LinkSocialCommand as well, which is why the body and its fields are protected: a new
// field in Body() reaches both endpoints.
class SignUpSocialCommand : public CredentialsCommand
{
public:
    SignUpSocialCommand(const Social::SocialNetwork* network, std::string socialId, std::string token)
        : network(network), socialId(std::move(socialId)), token(std::move(token))
    {}
    std::string ToString() const override { return "SignUpSocialCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    // Passes the network along with the credentials, unlike the guest sign-up.
    void PostProcess(Credentials& data) override;

protected:
    Commands::JsonObject Body() const;
    // Not owned; may be null, otherwise it must outlive the command, as it is read for both the
    // request and the answer.
    const Social::SocialNetwork* network;
    std::string socialId;
    std::string token;
};

// Sends the same body as a social sign-up, but with PUT to a user path, so it needs a signed-up
// player. PostProcess() is inherited, so the credentials in the answer are applied here too.
class LinkSocialCommand : public SignUpSocialCommand
{
public:
    using SignUpSocialCommand::SignUpSocialCommand;
    std::string ToString() const override { return "LinkSocialCommand"; }
    ValidationPtr Validate() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
};

class CreateProfileCommand : public CommandVoid
{
public:
    CreateProfileCommand(std::string name, PlayerData::UserGender gender, int age, PlayerData::UserAvatar avatar)
        : name(std::move(name)), gender(gender), age(age), avatar(avatar)
    {}
    std::string ToString() const override { return "CreateProfileCommand"; }
    bool WaitForResponse() const override { return false; }
    // Reports the first failure only, in the order empty name, short name, age; the smallest
    // accepted age is 1.
    ValidationPtr Validate() override;
    // Updates the local profile from the command's fields, separately from the request that
    // CreateRequest() builds.
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    std::string name;
    PlayerData::UserGender gender;
    int age;
    PlayerData::UserAvatar avatar;
};

class RegisterDeviceCommand : public CommandVoid
{
public:
    RegisterDeviceCommand(std::string deviceId, std::string notificationToken)
        : deviceId(std::move(deviceId)), notificationToken(std::move(notificationToken))
    {}
    std::string ToString() const override { return "RegisterDeviceCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    std::string deviceId;
    std::string notificationToken;
};

// Uses one key and value pair twice: PreProcess() stores it in the local player and
// CreateRequest() sends it.
class SetPreferenceCommand : public CommandVoid
{
public:
    SetPreferenceCommand(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}
    std::string ToString() const override { return "SetPreferenceCommand"; }
    bool WaitForResponse() const override { return false; }
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    // Fills {0} in the request path, while the value is the request's body.
    std::string key;
    std::string value;
};

} // namespace Game::Api::Accounts
