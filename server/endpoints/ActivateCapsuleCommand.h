/*
 * Describes the activation request through Path() and Args(), and pairs it with a local check and
 * a local change that use the same capsule id.
 */
#pragma once
// Starts the timer of an inactive capsule.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class ActivateCapsuleCommand : public IdCommandVoid
{
public:
    explicit ActivateCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "ActivateCapsuleCommand"; }
    bool WaitForResponse() const override { return false; }
    ValidationPtr Validate() override;
    // Run only after Validate() has passed: the capsule is looked up again and used without a null
    // check.
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/activate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
};

} // namespace Game::Api::Commands
