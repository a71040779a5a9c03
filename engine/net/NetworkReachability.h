#pragma once
// Whether the device can reach the internet, and how.
namespace Engine {

enum class NetworkReachability
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability
{
public:
    // The device's reachability: the value set for tests, else from the application's flag.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    // Back to the application's flag.
    static void ClearOverride();
};

} // namespace Engine
