/*
 * Declares a command without result data whose key and value are set at construction, so the local
 * write in PreProcess and the request use the same pair.
 */
#pragma once
// Stores one server-kept preference of the player.
#include <memory>
#include <string>

#include "server/commands/Command.h"

namespace Game::Api::Accounts {

using Commands::CommandVoid;

class SetPreferenceCommand : public CommandVoid
{
public:
    SetPreferenceCommand(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}
    std::string ToString() const override { return "SetPreferenceCommand"; }
    bool WaitForResponse() const override { return false; }
    void PreProcess() override;
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    // Names the preference both in the facade and in the path, where it replaces {0}.
    std::string key;
    std::string value;
};

} // namespace Game::Api::Accounts
