/*
 * Carries a finished capsule slot from the reply to the player facade; the slot was chosen when
 * AddCapsuleParser read the record, so nothing is looked up here.
 */
#pragma once
#include <memory>

#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// A won capsule, already built for its slot.
class AddCapsule : public Effect
{
public:
    explicit AddCapsule(std::shared_ptr<PlayerData::CapsuleSlot> capsule) : capsule_(std::move(capsule)) {}
    const std::shared_ptr<PlayerData::CapsuleSlot>& Capsule() const { return capsule_; }
    std::string_view Name() const override { return "AddCapsule"; }

protected:
    // Runs through Effect::Apply, which blocks a repeat.
    void ApplyOnce() override { playerFacade.AddCapsule(capsule_); }

private:
    std::shared_ptr<PlayerData::CapsuleSlot> capsule_;
};

} // namespace Game::Api::Effects
