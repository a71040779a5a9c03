/*
 * Wires the notifications manager, its bridge, the video ads and an optional cheat tool into the
 * game, and passes frame, pause and quit calls on to them. The constructor builds the parts and
 * subscribes to pause events; Install then publishes them, runs Initialize and sets initialized,
 * the flag that keeps pause, tick and quit from reaching a manager that has no service yet. One
 * bridge object is shared: the manager schedules into it as its adapter, while Tick makes it fire
 * what is due. The cheat parts exist only after InitCheatTool, so the methods that need the
 * overlay test cheatUI first.
 */
#include "services/device/DeviceServices.h"

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/platform/DebugOverlay.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/contracts/GameServices.h"
#include "player/facades/TriggersFacade.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"
#include "services/debug/CheatTool.h"
#include "services/debug/ConstructorCheats.h"
#include "services/debug/ImGuiCheatOverlayView.h"
#include "services/debug/MainStateHelper.h"
#include "services/device/GameNotifications.h"
#include "services/device/LocalNotificationBridge.h"
#include "services/device/SocialSignIn.h"
#include "services/device/VideoAds.h"
#include "services/metrics/Analytics.h"

namespace Game::Services {

// Null means "no player yet". The manager asks again whenever it needs the capsules, so a player
// that is loaded later is picked up without rebuilding the context.
static std::shared_ptr<PlayerData::PlayerCapsules> InitializedCapsules()
{
    auto& player = PlayerData::Player::Instance();
    return player.IsInitialized() ? player.Capsules() : nullptr;
}

DeviceServices::DeviceServices(const std::string& dataFolder, std::string launchPayload)
    : bridge(std::make_shared<LocalNotificationBridge>(dataFolder, std::move(launchPayload)))
{
    NotificationsContext context;
    context.capsules = InitializedCapsules;
    context.tutorialCompleted = [] { return Facades::PlayerFacade().HasCompletedTutorial(); };
    context.text = [](const std::string& id) {
        // Before the localization manager exists the text id itself is returned, so a notification
        // made early still has a title and a message.
        auto* texts = Localization::GameLocalizationManager::IsAvailable()
                          ? Localization::GameLocalizationManager::Instance()
                          : nullptr;
        return texts ? texts->getText(id) : id;
    };
    context.checkTriggers = [] { Facades::TriggersFacade().CheckTriggers(); };
    context.registerDevice = [](const std::string& deviceId, const std::string& token) {
        if (Api::Commands::CommandsManager::IsAvailable())
            if (auto* commands = Api::Commands::CommandsManager::Instance())
                commands->RegisterDevice(deviceId, token);
    };
    context.track = [](const std::string& name, const Metrics::PropertyBag& data) {
        Metrics::AnalyticsManager::Instance().SendEvent(name, data);
    };
    // Hands out the same bridge on every call. A fresh adapter here would leave Tick firing, and
    // DeliverToken signalling, on an object the manager never schedules into or listens to.
    context.createAdapter = [b = bridge] { return b; };
    notifications = std::make_shared<MyNotificationsManager>(std::move(context));

    adLibrary = SimulatedVideoAdLibrary::FromProperties();
    ads = std::make_unique<IronSourceVideoAdsService>(
        adLibrary, [](auto answer) { answer("local-ad-" + LocalNotificationBridge::DeviceId(), true, std::nullopt); });
    // The handler captures this, so the token is kept and removed first thing in the destructor.
    pauseToken = Engine::Application::paused().Add([this](bool paused) { OnPause(paused); });
}

DeviceServices::~DeviceServices()
{
    Engine::Application::paused().Remove(pauseToken);
    // A drawer of 0 means none was added. The draw callback holds a plain pointer to the overlay,
    // so it has to go before the members, cheatUI among them, are destroyed after this body.
    if (drawer)
        Engine::DebugOverlay::RemoveDrawer(drawer);
    if (cheatUI) {
        ConstructorCheats::Install(nullptr);
        Api::Commands::ClientServices::SetAutoComplete(nullptr);
    }
}

void DeviceServices::OnPause(bool paused)
{
    // The manager's OnPause and OnResume use the service that Initialize creates. A pause event
    // before that point reaches the ads alone.
    if (initialized) {
        if (paused)
            notifications->OnPause();
        else
            notifications->OnResume();
    }
    ads->OnApplicationPause(paused);
}

std::shared_ptr<DeviceServices> DeviceServices::Install(const std::string& dataFolder, const std::string& launchPayload)
{
    auto services = std::make_shared<DeviceServices>(dataFolder, launchPayload);
    Logic::FlowServices::Set(services);
    // Published before Initialize, because that call handles the launch payload and may already
    // set a deep link and run the trigger check.
    Tasks::GameServices::notifications = services->notifications;
    services->notifications->Initialize();
    services->initialized = true;
    // Must follow Initialize, which subscribes to the token event; raised earlier, the token would
    // reach no one. It then waits in the manager until the player's capsules exist.
    services->bridge->DeliverToken();
    // The popup's callbacks keep this plain pointer, so they may run only while the services
    // object is alive.
    auto* ads = services->ads.get();
    UI::LosePopup::Ads().available = [ads] { return TimeOutPopupVideoAdController(*ads).Available(); };
    UI::LosePopup::Ads().play = [ads](std::function<void()> onFail, std::function<void()> onFinish) {
        TimeOutPopupVideoAdController(*ads).PlayAd(std::move(onFail), std::move(onFinish));
    };
    return services;
}

void DeviceServices::ApplicationStarted()
{
    // The player's capsules are loaded (again, after a restart): listen to the current holder.
    notifications->PlayerInitialized();
    // Until this call the manager works with the context's defaults of 6 hours and 30 seconds, so
    // the launch handling inside Install has already used those.
    notifications->UseSettings(Settings::GameSettings::PrescheduleTime(), Settings::GameSettings::MinResumeTime());
    notifications->ApplicationStarted();
}

std::shared_ptr<Utils::AsyncResult<Logic::SocialCredentials>> DeviceServices::SocialLogin()
{
    // Made on first use: the developer properties are loaded by then.
    if (!social)
        social = std::make_unique<SocialFacade>(SocialFacade::PlatformFromProperties());
    return social->Login();
}

void DeviceServices::InitVideoAds(const std::string& appId)
{
    ads->GetAdvertisingIdAndTryToInit(appId);
}

void DeviceServices::InitCheatTool()
{
    cheatUI = std::make_unique<CheatUI>();
    auto& tool = CheatTool::Instance();
    tool.Init(cheatUI.get());
    // The tool is a singleton, so the shared pointer gets a deleter that does nothing; the default
    // one would delete an object it does not own.
    Tasks::GameServices::cheatTool = std::shared_ptr<Tasks::ICheatTool>(&tool, [](Tasks::ICheatTool*) {});
    auto* overlay = cheatUI.get();
    ConstructorCheats::Install(overlay);
    Api::Commands::ClientServices::SetAutoComplete([] { return CheatTool::Instance().AutoComplete; });
    auto view = std::make_shared<ImGuiCheatOverlayView>();
    // The callback shares ownership of the view but merely borrows the overlay, which stays owned
    // by cheatUI. The returned id is what the destructor uses to take the callback out again.
    drawer = Engine::DebugOverlay::AddDrawer([overlay, view] {
        if (overlay->Enabled())
            view->Draw(*overlay);
    });
}

bool DeviceServices::AutoComplete() const
{
    return cheatUI && CheatTool::Instance().AutoComplete;
}

void DeviceServices::CompleteRandomChallenge()
{
    CheatTool::Instance().CompleteRandomLevel();
}

void DeviceServices::CompleteStage(PlayerData::Stage& stage, std::function<void()> onCompleted)
{
    CheatTool::Instance().CompleteStage(stage, onCompleted);
}

void DeviceServices::OpenCapsule(PlayerData::PlayerCapsules& capsules, int slotId)
{
    CheatTool::Instance().OpenCapsule(capsules, slotId);
}

std::unique_ptr<Logic::IMainStateHelper> DeviceServices::CreateMainStateHelper()
{
    if (!cheatUI)
        return nullptr;
    return std::make_unique<Map::MainStateHelper>(CheatTool::Instance(), cheatUI.get());
}

namespace {

// Adapts ShopSubScreenHelper to the ICheatGroup interface: Show and Hide map to adding and
// removing its buttons, and granted funds go out as an AddFunds command. With no commands manager
// available the grant is dropped silently.
class ShopCheatGroup : public Logic::ICheatGroup
{
public:
    explicit ShopCheatGroup(CheatUI* overlay)
        : helper(CheatTool::Instance(), overlay, [](const std::string& type, int quantity) {
              if (Api::Commands::CommandsManager::IsAvailable())
                  if (auto* commands = Api::Commands::CommandsManager::Instance())
                      commands->AddFunds(type, quantity);
          })
    {}
    void Show() override { helper.ShowButtons(); }
    void Hide() override { helper.RemoveButtons(); }

private:
    ShopSubScreenHelper helper;
};

} // namespace

std::unique_ptr<Logic::ICheatGroup> DeviceServices::CreateShopHelper()
{
    if (!cheatUI)
        return nullptr;
    return std::make_unique<ShopCheatGroup>(cheatUI.get());
}

bool DeviceServices::SkipCheckStates() const
{
    return CheatTool::Instance().SkipCheckStates;
}

void DeviceServices::Tick(float dt)
{
    if (cheatUI) {
        // A shake of the device opens and closes the overlay; F1 is the desktop's way in.
        const bool shaking = CheatUI::IsShaking(glm::length(Engine::Input::acceleration())) ||
                             Engine::Input::GetKey(Engine::KeyCode::F1);
        cheatUI->Update(Engine::Time::fixedTime(), Engine::Time::deltaTime(), shaking);
    }
    // Runs even before initialized is set, since the bridge is complete once constructed. UTC is
    // passed because Update compares it with the stored timestamps.
    bridge->Update(Utils::DateTime::UtcNow());
    if (initialized)
        notifications->Update();
    adLibrary->Update(dt);
}

void DeviceServices::Quit()
{
    if (initialized)
        notifications->OnQuit();
}

} // namespace Game::Services
