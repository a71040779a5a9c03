#pragma once
// The game's notifications: two return reminders and two capsule reminders, the deep link of a capsule
// notification, the launch analytics and the push token's registration.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/contracts/GameServices.h"
#include "player/metrics/MetricTypes.h"
#include "services/device/LocalNotifications.h"

namespace Game::PlayerData {
class PlayerCapsules;
}

namespace Game::Services {

// What the notifications need of the game; each part may be left empty.
struct NotificationsContext
{
    // The player's capsules once the player model is initialised, else null.
    std::function<std::shared_ptr<PlayerData::PlayerCapsules>()> capsules;
    std::function<bool()> tutorialCompleted;
    std::function<std::string(const std::string& textId)> text;
    std::function<void()> checkTriggers;
    std::function<void(const std::string& eventName, const Metrics::PropertyBag& data)> track;
    std::function<void(const std::string& deviceId, const std::string& token)> registerDevice;
    std::function<std::shared_ptr<INotificationAdapter>()> createAdapter;
    int prescheduleHours = 6;
    int minResumeSeconds = 30;
};

class SimpleNotificationProvider : public ILocalNotificationProvider
{
public:
    SimpleNotificationProvider(const NotificationsContext& context, std::string titleKey, std::string messageKey,
                               Utils::TimeSpan interval);
    std::vector<LocalNotification> GetNotifications() override;

protected:
    virtual NotificationJson GetPayload() const;
    const NotificationsContext& context;

private:
    std::string titleKey, messageKey;
    Utils::TimeSpan interval;
};

class PokeNotificationProvider : public SimpleNotificationProvider
{
public:
    PokeNotificationProvider(const NotificationsContext& context, int days);
    static std::string GetTitleKey(int days) { return "TID_noti_" + std::to_string(days) + "dayspoke_title"; }
    static std::string GetMessageKey(int days) { return "TID_noti_" + std::to_string(days) + "dayspoke_message"; }

protected:
    NotificationJson GetPayload() const override;

private:
    int days;
};

// Raises notificationChanged on every capsule state change of the watched holder.
class CapsuleNotificationProvider : public ILocalNotificationProvider
{
public:
    explicit CapsuleNotificationProvider(const NotificationsContext& context) : context(context) {}
    ~CapsuleNotificationProvider() override;
    void Watch(const std::shared_ptr<PlayerData::PlayerCapsules>& holder);

protected:
    LocalNotification Make(const std::string& id, const std::string& key, Utils::DateTime fireDate) const;
    const NotificationsContext& context;

private:
    std::weak_ptr<PlayerData::PlayerCapsules> watched;
    Engine::EventToken token = 0;
};

class CapsuleReadyNotificationProvider : public CapsuleNotificationProvider
{
public:
    using CapsuleNotificationProvider::CapsuleNotificationProvider;
    std::vector<LocalNotification> GetNotifications() override;
};

class CapsuleInactiveNotificationProvider : public CapsuleNotificationProvider
{
public:
    using CapsuleNotificationProvider::CapsuleNotificationProvider;
    std::vector<LocalNotification> GetNotifications() override;
};

class MyNotificationsManager : public NotificationsManager, public Tasks::INotificationsManager
{
public:
    explicit MyNotificationsManager(NotificationsContext context);

    // The player model is initialised: the capsule providers start listening to its capsules.
    void PlayerInitialized();
    // Once a frame: registers the tokens that waited for the player model.
    void Update();

    bool IsReady() const override { return service != nullptr; }
    const std::string& DeepLink() const override { return NotificationsManager::DeepLink(); }
    void SetDeepLink(std::string link) override { NotificationsManager::DeepLink(std::move(link)); }

    // The "Navigation - Open Game" bag of a launch payload (none: not opened from a notification).
    Metrics::PropertyBag GetOpenEventData(const std::optional<NotificationJson>& payload) const;
    // The packaged settings' hours scheduled ahead and seconds away that make a return an opening (loaded after
    // the manager was made); a value of 0 or less keeps the one in use.
    void UseSettings(int prescheduleHours, int minResumeSeconds);
    // How many scheduling passes have run (for the logs and tests).
    int Passes() const { return passes; }

protected:
    std::unique_ptr<NotificationService> CreateNotificationService() override;
    void OnTokenReceived(const std::string& token) override;
    std::vector<std::shared_ptr<ILocalNotificationProvider>> GetProviders() override;
    void HandleDeepLink(const std::optional<NotificationJson>& payload) override;
    void TrackLaunchEvents(const std::optional<NotificationJson>& payload) override;
    void ResetLongTermNotifications() override;
    void ScheduleNotifications(Utils::DateTime fromDate) override;
    void OnNotificationChanged() override;

private:
    NotificationsContext context;
    std::vector<std::shared_ptr<CapsuleNotificationProvider>> capsuleProviders;
    std::vector<std::string> pendingTokens;
    bool inPass = false;
    bool dirty = false;
    int passes = 0;
};

} // namespace Game::Services
