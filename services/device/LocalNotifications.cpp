/*
 * Runs the general life cycle of local notifications: start, pause, resume and rebuilding the
 * schedule. NotificationsManager collects notifications from its providers and passes them through
 * NotificationService, which logs each action, to whichever adapter is installed. Pausing
 * schedules everything from now on, while resuming handles a possible launch payload and then
 * keeps just the distant ones. The earliest scheduled date is saved in the preferences, so a later
 * run can tell whether it has passed.
 */
#include "services/device/LocalNotifications.h"

#include <charconv>
#include <cstdio>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Game::Services {

using Utils::DateTime;
using Utils::TimeSpan;

std::string LocalNotification::ToString() const
{
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d:%02d", FireDate.Day(), FireDate.Month(), FireDate.Year(),
                  FireDate.Hour(), FireDate.Minute(), FireDate.Second());
    return Title + " - " + Message + " at " + date + " (" + (Payload ? Payload->dump() : std::string()) + ")";
}

NotificationService::NotificationService(std::shared_ptr<INotificationAdapter> a) : adapter(std::move(a)) {}

void NotificationService::Schedule(const LocalNotification& notification)
{
    Engine::Debug::Log("Schedule notification: " + notification.ToString());
    adapter->Schedule(notification);
}

void NotificationService::CancelAll()
{
    Engine::Debug::Log("Cancel all notifications");
    adapter->CancelAll();
}

void NotificationService::Clear()
{
    Engine::Debug::Log("Clear local notifications");
    adapter->Clear();
}

void NotificationService::ClearBadgeNumber()
{
    Engine::Debug::Log("Clear badge number");
    adapter->ClearBadgeNumber();
}

bool NotificationService::AreNotificationsEnabled()
{
    return adapter->AreNotificationsEnabled();
}

std::optional<NotificationJson> NotificationService::GetLaunchPayload()
{
    return adapter->GetLaunchPayload();
}

// The handlers capture this, and the providers and the adapter are shared objects that may outlive
// the manager. Tokens match providers by index. Without a call to Initialize there is no service
// and both lists are empty.
NotificationsManager::~NotificationsManager()
{
    for (std::size_t i = 0; i < providers.size() && i < providerTokens.size(); ++i)
        providers[i]->notificationChanged.Remove(providerTokens[i]);
    if (service)
        service->Adapter().tokenReceived.Remove(tokenToken);
}

// Separate from the constructor because it calls virtual methods, which would not reach a derived
// class from there. Call it once: a second run would append tokens while replacing the providers,
// and the indexes would no longer match.
void NotificationsManager::Initialize()
{
    service = CreateNotificationService();
    tokenToken = service->Adapter().tokenReceived.Add([this](const std::string& token) { OnTokenReceived(token); });
    providers = GetProviders();
    for (auto& provider : providers)
        providerTokens.push_back(provider->notificationChanged.Add([this] { OnNotificationChanged(); }));
    // Comes before the clearing, which deletes the next fire date that launch tracking may want to
    // read.
    HandleLaunchPayload();
    ClearNotifications();
}

std::unique_ptr<NotificationService> NotificationsManager::CreateNotificationService()
{
    return std::make_unique<NotificationService>(std::make_shared<DummyNotificationAdapter>());
}

void NotificationsManager::OnTokenReceived(const std::string& token)
{
    Engine::Debug::Log("Push notifications token: " + token);
}

void NotificationsManager::HandleLaunchPayload()
{
    auto payload = service->GetLaunchPayload();
    if (payload)
        Engine::Debug::Log("Launch payload: " + payload->dump());
    // Called without a payload too, so an override also hears of an ordinary start.
    HandleDeepLink(payload);
    TrackLaunchEvents(payload);
}

void NotificationsManager::ClearNotifications()
{
    service->CancelAll();
    service->Clear();
    service->ClearBadgeNumber();
    NextFireDate(std::nullopt);
}

void NotificationsManager::ResetNotifications(DateTime fromDate)
{
    ClearNotifications();
    ScheduleNotifications(fromDate);
}

void NotificationsManager::ResetAllNotifications()
{
    ResetNotifications(DateTime::Now());
}

void NotificationsManager::ResetLongTermNotifications()
{
    ResetNotifications(DateTime::Now() + TimeSpan(6, 0, 0));
}

void NotificationsManager::ScheduleNotifications(DateTime fromDate)
{
    std::optional<DateTime> earliest;
    for (auto& provider : providers)
        for (auto& notification : provider->GetNotifications()) {
            // A date equal to fromDate is kept. On a resume at 10:00 with a 6-hour lead, a capsule
            // due at 12:00 is skipped and a reminder for tomorrow stays; on a pause at 10:00 both
            // are scheduled.
            if (notification.FireDate < fromDate)
                continue;
            service->Schedule(notification);
            if (!earliest || *earliest > notification.FireDate)
                earliest = notification.FireDate;
        }
    // With nothing scheduled, earliest is empty and the stored key is deleted.
    NextFireDate(earliest);
}

void NotificationsManager::OnPause()
{
    pauseTime = DateTime::Now();
    ResetAllNotifications();
}

void NotificationsManager::OnResume()
{
    // The minimum value means there has been no pause yet, in which case Initialize has already
    // dealt with the launch payload.
    if (pauseTime.Ticks() != DateTime::MinTicks)
        HandleLaunchPayload();
    ResetLongTermNotifications();
}

// Binary form of a local date-time: the UTC ticks with the top bit set.
static constexpr std::uint64_t LocalKindBit = 0x8000000000000000ULL;

std::optional<DateTime> NotificationsManager::NextFireDate()
{
    if (!Engine::PlayerPrefs::HasKey(NextFireDateKey))
        return std::nullopt;
    const std::string text = Engine::PlayerPrefs::GetString(NextFireDateKey);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" parses as 12 but stops early, so it is rejected like
    // an unreadable value.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~LocalKindBit);
    try {
        // The stored ticks may lie outside the range DateTime accepts; the exception is turned
        // into "no date".
        return DateTime(ticks, Utils::DateTimeKind::Utc).ToLocalTime();
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

void NotificationsManager::NextFireDate(const std::optional<DateTime>& value)
{
    if (!value)
        Engine::PlayerPrefs::DeleteKey(NextFireDateKey);
    else {
        const auto utc = static_cast<std::uint64_t>(value->ToUniversalTime().Ticks());
        // With the top bit set the signed number is negative: 5 ticks are stored as
        // -9223372036854775803, and clearing the bit on reading gives 5 again. Both directions
        // must use the same mask.
        Engine::PlayerPrefs::SetString(NextFireDateKey, std::to_string(static_cast<std::int64_t>(utc | LocalKindBit)));
    }
    Engine::PlayerPrefs::Save();
}

} // namespace Game::Services
