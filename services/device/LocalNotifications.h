#pragma once
// Local notifications: providers describe what should fire; the manager clears the device's schedule and
// schedules the providers' notifications again at every life event or provider change.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "foundation/core/TimeHelper.h"

namespace Game::Services {

using NotificationJson = nlohmann::ordered_json;

struct LocalNotification
{
    std::string Title;
    std::string Message;
    std::optional<std::string> Ticker;
    std::optional<std::string> ImageName;
    std::optional<std::string> SoundName;
    Utils::DateTime FireDate;
    int BadgeNumber = 0;
    std::optional<NotificationJson> Payload;

    // "title - message at dd/MM/yyyy HH:mm:ss (payload)".
    std::string ToString() const;
};

class ILocalNotificationProvider
{
public:
    virtual ~ILocalNotificationProvider() = default;
    virtual std::vector<LocalNotification> GetNotifications() = 0;
    Engine::Event<> notificationChanged;
};

class INotificationAdapter
{
public:
    virtual ~INotificationAdapter() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual void Clear() = 0;
    virtual void ClearBadgeNumber() = 0;
    virtual bool AreNotificationsEnabled() = 0;
    virtual std::optional<NotificationJson> GetLaunchPayload() = 0;
    // Raised with the push-messaging token.
    Engine::Event<const std::string&> tokenReceived;
};

// Does nothing: not enabled, no payload, no token.
class DummyNotificationAdapter : public INotificationAdapter
{
public:
    void Schedule(const LocalNotification&) override {}
    void CancelAll() override {}
    void Clear() override {}
    void ClearBadgeNumber() override {}
    bool AreNotificationsEnabled() override { return false; }
    std::optional<NotificationJson> GetLaunchPayload() override { return std::nullopt; }
};

// Logs each call and forwards it to the adapter.
class NotificationService
{
public:
    explicit NotificationService(std::shared_ptr<INotificationAdapter> adapter);
    virtual ~NotificationService() = default;

    void Schedule(const LocalNotification& notification);
    void CancelAll();
    void Clear();
    void ClearBadgeNumber();
    bool AreNotificationsEnabled();
    std::optional<NotificationJson> GetLaunchPayload();
    INotificationAdapter& Adapter() { return *adapter; }

private:
    std::shared_ptr<INotificationAdapter> adapter;
};

class NotificationsManager
{
public:
    static constexpr const char* NextFireDateKey = "notifications.nextFireDate";

    virtual ~NotificationsManager();

    // Creates the service, gathers the providers, handles the launch payload and clears the schedule.
    void Initialize();
    // The loading graph has completed.
    void ApplicationStarted() { ResetLongTermNotifications(); }
    void OnPause();
    void OnResume();
    void OnQuit() { ResetAllNotifications(); }

    void ResetNotifications(Utils::DateTime fromDate);
    void ResetAllNotifications();
    void ClearNotifications();

    const std::string& DeepLink() const { return deepLink; }
    void DeepLink(std::string value) { deepLink = std::move(value); }

    // The stored earliest fire date (local time), none when missing or unparsable.
    static std::optional<Utils::DateTime> NextFireDate();
    static void NextFireDate(const std::optional<Utils::DateTime>& value);

    NotificationService* Service() { return service.get(); }

protected:
    virtual std::unique_ptr<NotificationService> CreateNotificationService();
    virtual void OnTokenReceived(const std::string& token);
    virtual std::vector<std::shared_ptr<ILocalNotificationProvider>> GetProviders() { return {}; }
    virtual void HandleDeepLink(const std::optional<NotificationJson>&) {}
    virtual void TrackLaunchEvents(const std::optional<NotificationJson>&) {}
    virtual void ResetLongTermNotifications();
    virtual void ScheduleNotifications(Utils::DateTime fromDate);
    virtual void OnNotificationChanged() { ResetLongTermNotifications(); }

    void HandleLaunchPayload();
    Utils::DateTime pauseTime;
    std::unique_ptr<NotificationService> service;
    std::vector<std::shared_ptr<ILocalNotificationProvider>> providers;

private:
    std::string deepLink;
    std::vector<Engine::EventToken> providerTokens;
    Engine::EventToken tokenToken{};
};

} // namespace Game::Services
