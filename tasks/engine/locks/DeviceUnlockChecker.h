/*
 * Ties device conditions to a replaceable source of device figures, so that a caller can supply
 * its own instead of those of the running machine.
 */
#pragma once
#include <functional>

#include "tasks/engine/locks/DeviceCapabilities.h"
#include "tasks/engine/locks/DeviceUnlockDefinition.h"
#include "tasks/engine/locks/UnlockChecker.h"

namespace Corvane::Locks {

// Fails when the device offers less than any minimum given.
class DeviceUnlockChecker : public UnlockChecker<DeviceUnlockDefinition>
{
public:
    using Source = std::function<DeviceCapabilities()>;

    DeviceUnlockChecker() : source_(&DeviceCapabilities::Current) {}
    // An empty source is accepted: CheckCondition then falls back to DeviceCapabilities::Current.
    explicit DeviceUnlockChecker(Source source) : source_(std::move(source)) {}

    using UnlockChecker<DeviceUnlockDefinition>::CheckCondition;
    bool CheckCondition(const DeviceUnlockDefinition& definition, IOperationContext* context) override;

private:
    Source source_;
};

} // namespace Corvane::Locks
