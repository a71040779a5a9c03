/*
 * Keeps the four values taken at construction and uses them for both the local profile update and
 * the request body.
 */
#pragma once
// Sets the player's name, gender, age and avatar.
#include <memory>
#include <string>

#include "player/model/PlayerProfile.h"
#include "server/commands/Command.h"

namespace Game::Api::Accounts {

using Commands::CommandVoid;
using Commands::ValidationPtr;

class CreateProfileCommand : public CommandVoid
{
public:
    CreateProfileCommand(std::string name, PlayerData::UserGender gender, int age, PlayerData::UserAvatar avatar)
        : name(std::move(name)), gender(gender), age(age), avatar(avatar)
    {}
    std::string ToString() const override { return "CreateProfileCommand"; }
    bool WaitForResponse() const override { return false; }
    // Refuses an empty name, a name under three characters, and an age of zero or less. Gender and
    // avatar are not checked.
    ValidationPtr Validate() override;
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    std::string name;
    PlayerData::UserGender gender;
    int age;
    PlayerData::UserAvatar avatar;
};

} // namespace Game::Api::Accounts
