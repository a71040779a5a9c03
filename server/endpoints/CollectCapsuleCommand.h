#pragma once
// Collects the prizes of an opened capsule.
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class CollectCapsuleCommand : public IdEffectsCommand
{
public:
    explicit CollectCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "CollectCapsuleCommand"; }
    bool WaitForResponse() const override { return false; }
    // An unknown capsule is refused with NotAllowed.
    ValidationPtr Validate() override;
    void PreProcess() override;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/collect?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
};

} // namespace Game::Api::Commands
