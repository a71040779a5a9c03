/*
 * Decides which local notifications the game schedules, and reacts when one of them opened the
 * game. The providers build notifications on demand from a shared context of callbacks, and the
 * manager runs them in passes started by its base class. A capsule state change travels from the
 * watched holder through a provider's notificationChanged to OnNotificationChanged, which clears
 * the schedule and builds it again. Until the context can give the player's capsules, no pass runs
 * and push tokens wait in a queue.
 */
#include "services/device/GameNotifications.h"

#include "engine/log/Debug.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/PlayerCapsules.h"
#include "services/device/LocalNotificationBridge.h"

namespace Game::Services {

using PlayerData::CapsuleSlotStatus;
using Utils::DateTime;
using Utils::TimeSpan;

static std::string Text(const NotificationsContext& context, const std::string& id)
{
    return context.text ? context.text(id) : id;
}

// A missing callback counts as "not completed", which keeps both capsule reminders silent.
static bool TutorialCompleted(const NotificationsContext& context)
{
    return context.tutorialCompleted && context.tutorialCompleted();
}

// The context is held by reference, not copied, so its owner must outlive the provider. The
// manager passes its own member.
SimpleNotificationProvider::SimpleNotificationProvider(const NotificationsContext& c, std::string title,
                                                       std::string message, TimeSpan span)
    : context(c), titleKey(std::move(title)), messageKey(std::move(message)), interval(span)
{}

std::vector<LocalNotification> SimpleNotificationProvider::GetNotifications()
{
    LocalNotification n;
    n.Title = Text(context, titleKey);
    n.Message = Text(context, messageKey);
    // Counted from the moment of the call, so each pass pushes the reminder back: a pass on Monday
    // at 10:00 puts the 3-day one on Thursday at 10:00, and another pass on Tuesday moves it to
    // Friday.
    n.FireDate = DateTime::Now() + interval;
    n.BadgeNumber = 1;
    n.Payload = GetPayload();
    return {std::move(n)};
}

NotificationJson SimpleNotificationProvider::GetPayload() const
{
    return NotificationJson{{"type", "local"}};
}

// The base is built before the member days is set, so the keys and the interval are taken from the
// parameter d. For d = 3 the title key is "TID_noti_3dayspoke_title".
PokeNotificationProvider::PokeNotificationProvider(const NotificationsContext& c, int d)
    : SimpleNotificationProvider(c, GetTitleKey(d), GetMessageKey(d), TimeSpan::FromDays(d)), days(d)
{}

NotificationJson PokeNotificationProvider::GetPayload() const
{
    auto payload = SimpleNotificationProvider::GetPayload();
    payload["id"] = std::to_string(days) + "days";
    return payload;
}

CapsuleNotificationProvider::~CapsuleNotificationProvider()
{
    // The subscribed handler captures this, so it must be removed from a holder that may live on.
    Watch(nullptr);
}

// Moves the subscription to another holder, or ends it for null. The old one is removed first, so
// watching the same holder twice still leaves a single handler. If the old holder is already gone,
// its event went with it and nothing needs removing.
void CapsuleNotificationProvider::Watch(const std::shared_ptr<PlayerData::PlayerCapsules>& holder)
{
    if (auto old = watched.lock())
        old->CapsuleStateChanged.Remove(token);
    watched = holder;
    if (holder)
        token = holder->CapsuleStateChanged.Add([this](PlayerData::CapsuleSlot*) { notificationChanged.Invoke(); });
}

LocalNotification CapsuleNotificationProvider::Make(const std::string& id, const std::string& key,
                                                    DateTime fireDate) const
{
    LocalNotification n;
    n.Title = Text(context, "TID_noti_" + key + "_title");
    n.Message = Text(context, "TID_noti_" + key + "_message");
    n.FireDate = fireDate;
    n.BadgeNumber = 1;
    NotificationJson payload;
    payload["id"] = id;
    payload["type"] = "local";
    payload["deepLink"] = "Capsules";
    n.Payload = std::move(payload);
    return n;
}

std::vector<LocalNotification> CapsuleReadyNotificationProvider::GetNotifications()
{
    std::vector<LocalNotification> result;
    auto holder = context.capsules ? context.capsules() : nullptr;
    if (!holder || !TutorialCompleted(context))
        return result;
    // Copy the slots: reading the time left may complete a slot, which raises its state change.
    std::vector<std::shared_ptr<PlayerData::CapsuleSlot>> slots;
    for (auto& [id, slot] : holder->Capsules())
        slots.push_back(slot);
    // Each active slot gets a reminder of its own, timed to its completion; empty and inactive
    // slots give none.
    for (auto& slot : slots)
        if (slot && slot->Status() == CapsuleSlotStatus::ACTIVE)
            result.push_back(Make("chestReady", "capsuleready", DateTime::Now() + slot->TimeForCompletion()));
    return result;
}

std::vector<LocalNotification> CapsuleInactiveNotificationProvider::GetNotifications()
{
    auto holder = context.capsules ? context.capsules() : nullptr;
    // Meant for a player who has a capsule waiting and none running. One active capsule is enough
    // to suppress this reminder, as the ready reminder covers that case.
    if (!holder || !TutorialCompleted(context) || !holder->IsAnyInactive() || holder->IsAnyActive())
        return {};
    return {Make("chestInactive", "capsuleinactive", DateTime::Now() + TimeSpan::FromMinutes(5))};
}

MyNotificationsManager::MyNotificationsManager(NotificationsContext c) : context(std::move(c)) {}

std::unique_ptr<NotificationService> MyNotificationsManager::CreateNotificationService()
{
    std::shared_ptr<INotificationAdapter> adapter =
        context.createAdapter ? context.createAdapter() : std::make_shared<DummyNotificationAdapter>();
    return std::make_unique<NotificationService>(std::move(adapter));
}

std::vector<std::shared_ptr<ILocalNotificationProvider>> MyNotificationsManager::GetProviders()
{
    auto ready = std::make_shared<CapsuleReadyNotificationProvider>(context);
    auto inactive = std::make_shared<CapsuleInactiveNotificationProvider>(context);
    // Kept under their concrete type because Watch is not part of the provider interface. The list
    // must be filled before PlayerInitialized, which loops over it. The base class receives the
    // same two objects.
    capsuleProviders = {ready, inactive};
    PlayerInitialized();
    return {std::make_shared<PokeNotificationProvider>(context, 1),
            std::make_shared<PokeNotificationProvider>(context, 3), ready, inactive};
}

void MyNotificationsManager::UseSettings(int prescheduleHours, int minResumeSeconds)
{
    if (prescheduleHours > 0)
        context.prescheduleHours = prescheduleHours;
    if (minResumeSeconds > 0)
        context.minResumeSeconds = minResumeSeconds;
}

void MyNotificationsManager::PlayerInitialized()
{
    // Null is passed on as well, which detaches the providers from the former player's capsules.
    auto holder = context.capsules ? context.capsules() : nullptr;
    for (auto& provider : capsuleProviders)
        provider->Watch(holder);
}

void MyNotificationsManager::OnTokenReceived(const std::string& token)
{
    NotificationsManager::OnTokenReceived(token);
    pendingTokens.push_back(token);
    Update();
}

void MyNotificationsManager::Update()
{
    if (pendingTokens.empty() || !context.capsules || !context.capsules())
        return;
    // The queue is emptied before the loop starts, so a token that arrives during registration
    // lands in the fresh list and does not disturb the iteration.
    for (auto& token : std::exchange(pendingTokens, {}))
        if (context.registerDevice)
            context.registerDevice(LocalNotificationBridge::DeviceId(), token);
}

void MyNotificationsManager::HandleDeepLink(const std::optional<NotificationJson>& payload)
{
    if (!payload)
        return;
    auto it = payload->find("deepLink");
    // A payload without a text "deepLink" clears the stored link, while no payload at all leaves
    // it untouched, because of the return above.
    SetDeepLink(it != payload->end() && it->is_string() ? it->get<std::string>() : std::string());
    if (context.checkTriggers)
        context.checkTriggers();
}

Metrics::PropertyBag MyNotificationsManager::GetOpenEventData(const std::optional<NotificationJson>& payload) const
{
    auto member = [&](const char* name) {
        if (!payload)
            return std::string("none");
        auto it = payload->find(name);
        return it != payload->end() && it->is_string() ? it->get<std::string>() : std::string("none");
    };
    return Metrics::MetricsDataGenerator::DataForOpenGame(payload.has_value(), member("type"), member("id"));
}

void MyNotificationsManager::TrackLaunchEvents(const std::optional<NotificationJson>& payload)
{
    // A short absence is not an opening. With 30 seconds set and a pause at 12:00:00, a return at
    // 12:00:30 is still ignored and one at 12:00:31 is tracked.
    if (DateTime::Now() <= pauseTime + TimeSpan::FromSeconds(context.minResumeSeconds))
        return;
    if (context.track)
        context.track(Metrics::MetricEvents::EVENT_NAV_OPEN_GAME, GetOpenEventData(payload));
    if (!service->AreNotificationsEnabled())
        return;
    // A stored date in the past means the earliest scheduled notification has come due. This works
    // only while the date is still there, so tracking has to run before the schedule is cleared.
    auto next = NextFireDate();
    if (next && *next < DateTime::Now() && context.track)
        context.track(Metrics::MetricEvents::EVENT_NAV_LOCAL_NOTI_SHOWN,
                      Metrics::MetricsDataGenerator::DataForNotificationShown("local"));
}

void MyNotificationsManager::ResetLongTermNotifications()
{
    ResetNotifications(DateTime::Now() + TimeSpan::FromHours(context.prescheduleHours));
}

void MyNotificationsManager::ScheduleNotifications(DateTime fromDate)
{
    // The base pass is skipped entirely, so after a reset the next fire date stays deleted.
    if (!context.capsules || !context.capsules()) {
        Engine::Debug::Log("No local notifications scheduled (player not initialized)");
        return;
    }
    // While inPass is set, state changes raised by reading the slots are merely noted in dirty.
    // Resetting at once would clear and refill the schedule in the middle of the provider loop.
    ++passes;
    inPass = true;
    try {
        NotificationsManager::ScheduleNotifications(fromDate);
    } catch (...) {
        // Left set after an exception, inPass would make every later change be noted and never
        // acted on.
        inPass = false;
        dirty = false;
        throw;
    }
    inPass = false;
    // A capsule completed while its time was read: reset once, after the pass.
    if (std::exchange(dirty, false))
        ResetLongTermNotifications();
}

void MyNotificationsManager::OnNotificationChanged()
{
    if (inPass) {
        dirty = true;
        return;
    }
    ResetLongTermNotifications();
}

} // namespace Game::Services
