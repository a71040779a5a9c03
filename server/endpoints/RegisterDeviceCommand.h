/*
 * Declares a command without result data that carries a device id and a notification token from
 * construction to the request body.
 */
#pragma once
// Registers the device and its notification token.
#include <memory>
#include <string>

#include "server/commands/Command.h"

namespace Game::Api::Accounts {

using Commands::CommandVoid;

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
    // Sent under the key "notificationToken", while deviceId goes out under the shorter key "id".
    std::string notificationToken;
};

} // namespace Game::Api::Accounts
