/*
 * Reports reachability from an override when one is set, else from the application's flag, which
 * can yield the local network or not reachable but not the carrier value.
 */
#include "engine/net/NetworkReachability.h"

#include <optional>

#include "engine/core/Application.h"

namespace Engine {

namespace {
std::optional<NetworkReachability>& Override()
{
    // Built on first use and empty until set, so the flag decides by default.
    static std::optional<NetworkReachability> value;
    return value;
}
} // namespace

NetworkReachability Reachability::internetReachability()
{
    if (Override())
        return *Override();
    return Application::internetReachable() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable;
}

void Reachability::SetInternetReachability(NetworkReachability reachability)
{
    Override() = reachability;
}

void Reachability::ClearOverride()
{
    Override().reset();
}

} // namespace Engine
