#pragma once
// Stands in for the device's notification plug-in: the schedule is kept in "notifications.json" in the
// persistent data folder and fired by the clock while the game runs.
#include <filesystem>
#include <functional>
#include <string>

#include "services/device/LocalNotifications.h"

namespace Game::Services {

class LocalNotificationBridge : public INotificationAdapter
{
public:
    static constexpr const char* FileName = "notifications.json";
    // Shows a fired notification; the default runs notify-send when it is on the PATH.
    using ShowFunction = std::function<void(const std::string& title, const std::string& message)>;

    LocalNotificationBridge(std::filesystem::path dataFolder, std::string launchPayload = {});

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Clear() override { shown = 0; }
    void ClearBadgeNumber() override {}
    bool AreNotificationsEnabled() override { return true; }
    // The payload of the notification that opened the game, given once: later calls give none.
    std::optional<NotificationJson> GetLaunchPayload() override;

    // Fires every scheduled notification due at that UTC moment; gives how many fired.
    int Update(Utils::DateTime utcNow);
    // Tapping a shown notification: its payload becomes the launch payload of the next resume.
    void SetLaunchPayload(std::string text) { launchPayload = std::move(text); }
    // Raises the token event with the fake push token.
    void DeliverToken();

    const NotificationJson& Scheduled() const { return scheduled; }
    int Shown() const { return shown; }
    void SetShowFunction(ShowFunction f) { show = std::move(f); }
    // A generated id kept in the device preferences.
    static std::string DeviceId();
    static std::string PushToken() { return "local-push-" + DeviceId(); }
    static void ShowWithNotifySend(const std::string& title, const std::string& message);

private:
    void Load();
    void Store() const;

    std::filesystem::path file;
    std::string launchPayload;
    NotificationJson scheduled = NotificationJson::array();
    ShowFunction show = ShowWithNotifySend;
    int shown = 0;
};

} // namespace Game::Services
