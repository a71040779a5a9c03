#pragma once
// Opens a capsule at once for gems.
#include <optional>
#include <string>
#include <vector>

#include "server/endpoints/IdPutCommand.h"

namespace Game::Api::Commands {

class AccelerateCapsuleCommand : public IdEffectsCommand
{
public:
    explicit AccelerateCapsuleCommand(std::string capsuleId) : capsuleId(std::move(capsuleId)) {}
    std::string ToString() const override { return "AccelerateCapsuleCommand"; }
    ValidationPtr Validate() override;
    void PreProcess() override;
    void ProcessDirectives(const Json* response) override;
    virtual std::optional<RejectCause> GetPlayerValidations(const PlayerData::CapsuleSlot& capsule) const;

protected:
    std::string Path() const override { return "users/{userId}/capsules/{0}/accelerate?access_token={accessToken}"; }
    std::vector<std::string> Args() const override { return {capsuleId}; }
    std::string capsuleId;
    // The price held back from the spendable gems until the answer is applied or the command ends.
    std::shared_ptr<void> reservation;
};

} // namespace Game::Api::Commands
