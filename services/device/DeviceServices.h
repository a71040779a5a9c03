#pragma once
// The device's services for the game flow: local notifications and rewarded videos on this machine's
// stand-ins. The program installs them at start and ticks them every frame.
#include <cstdint>
#include <memory>
#include <string>

#include "services/ServicesWiring.h"

namespace Game::Services {

class LocalNotificationBridge;
class MyNotificationsManager;
class SimulatedVideoAdLibrary;
class IronSourceVideoAdsService;
class SocialFacade;
class CheatUI;

// The shop's flow services with the device's ones added.
class DeviceServices : public ShopFlowServices
{
public:
    // The schedule lives in dataFolder; launchPayload is the JSON text of the notification that opened the game.
    DeviceServices(const std::string& dataFolder, std::string launchPayload);
    ~DeviceServices() override;

    // Makes the services and installs them (flow services, the deep link, the lose popup's videos).
    static std::shared_ptr<DeviceServices> Install(const std::string& dataFolder, const std::string& launchPayload);
    // Once a frame: due notifications fire, a waiting token is registered, a playing video runs on.
    void Tick(float dt);
    // The game quits: everything from now on is scheduled.
    void Quit();

    // Game-services sign-in through the platform the developer properties choose (none by default).
    std::shared_ptr<Utils::AsyncResult<Logic::SocialCredentials>> SocialLogin() override;
    void ApplicationStarted() override;
    void InitVideoAds(const std::string& appId) override;
    // The cheat tool with its overlay (opened by a shake of the device or F1, drawn in the debug overlay).
    void InitCheatTool() override;
    // The overlay once the cheat tool is set up; none before.
    CheatUI* CheatOverlay() const { return cheatUI.get(); }
    bool AutoComplete() const override;
    bool SkipCheckStates() const override;
    void CompleteRandomChallenge() override;
    void CompleteStage(PlayerData::Stage& stage, std::function<void()> onCompleted) override;
    void OpenCapsule(PlayerData::PlayerCapsules& capsules, int slotId) override;
    std::unique_ptr<Logic::IMainStateHelper> CreateMainStateHelper() override;
    std::unique_ptr<Logic::ICheatGroup> CreateShopHelper() override;
    // The window was minimised or restored: notifications and ads hear of it.
    void OnPause(bool paused);

    MyNotificationsManager& Notifications() { return *notifications; }
    LocalNotificationBridge& Bridge() { return *bridge; }
    IronSourceVideoAdsService& Ads() { return *ads; }
    SimulatedVideoAdLibrary& AdLibrary() { return *adLibrary; }

private:
    std::shared_ptr<LocalNotificationBridge> bridge;
    std::shared_ptr<MyNotificationsManager> notifications;
    std::shared_ptr<SimulatedVideoAdLibrary> adLibrary;
    std::unique_ptr<IronSourceVideoAdsService> ads;
    std::unique_ptr<SocialFacade> social;
    std::unique_ptr<CheatUI> cheatUI;
    std::uint64_t drawer = 0;
    std::uint64_t pauseToken = 0;
    bool initialized = false;
};

} // namespace Game::Services
