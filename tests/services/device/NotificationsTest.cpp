/*
 * Drives the notifications manager over a file-backed local bridge under a hand-set clock, and
 * checks what is scheduled, shown, tracked and stored. The fixture fills a context of callbacks
 * that read its own members, so a test changes `now`, `tutorial` or `initialised` and then starts,
 * pauses or resumes the manager to see the effect. The manager gets its bridge through the
 * context, which also leaves the fixture a handle for reading the schedule and moving it forward
 * with Update. Anything the bridge needs at creation, such as the launch payload, has to be set
 * before Start.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "player/model/PlayerCapsules.h"
#include "services/device/GameNotifications.h"
#include "services/device/LocalNotificationBridge.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Services;
using Game::PlayerData::CapsuleRarity;
using Game::PlayerData::CapsuleSlot;
using Game::PlayerData::CapsuleSlotStatus;
using Game::PlayerData::PlayerCapsules;
using Game::Utils::DateTime;
using Game::Utils::DateTimeKind;
using Game::Utils::TimeHelper;
using Game::Utils::TimeSpan;

class NotificationsTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it makes the data folder that createAdapter later hands to the
        // bridge.
        HeadlessTest::SetUp();
        // The lambda reads `now` at each call, so assigning the member moves device time without
        // installing a clock again.
        TimeHelper::SetDeviceClock([this] { return now; });
        // Null means that the player does not exist yet; flipping `initialised` in the middle of a
        // test changes the next answer.
        context.capsules = [this] { return initialised ? capsules : nullptr; };
        context.tutorialCompleted = [this] { return tutorial; };
        context.text = [](const std::string& id) { return "text of " + id; };
        context.checkTriggers = [this] { ++triggerChecks; };
        // Flattens an event to one string, its name and then its JSON. Booleans stay JSON booleans
        // and other values become text. Tests compare the whole string, so key order matters too.
        context.track = [this](const std::string& name, const Game::Metrics::PropertyBag& data) {
            NotificationJson object = NotificationJson::object();
            for (const auto& [key, value] : data) {
                if (const bool* flag = std::get_if<bool>(&value))
                    object[key] = *flag;
                else
                    object[key] = Game::Metrics::ToText(value);
            }
            events.push_back(name + " " + object.dump());
        };
        // Runs when the manager asks for its adapter, and reads launchPayload at that moment.
        // Shown notifications are recorded by title alone.
        context.createAdapter = [this] {
            bridge = std::make_shared<LocalNotificationBridge>(dataPath(), launchPayload);
            bridge->SetShowFunction([this](const std::string& title, const std::string&) { shown.push_back(title); });
            return bridge;
        };
    }
    void TearDown() override
    {
        manager.reset();
        // The installed clock captures this fixture, so it is taken out before the object goes
        // away.
        TimeHelper::SetDeviceClock({});
        HeadlessTest::TearDown();
    }

    // An opening capsule in the slot, started now on the server clock.
    std::shared_ptr<CapsuleSlot> Opening(int slot, TimeSpan duration, TimeSpan startedAgo = {})
    {
        // A startedAgo longer than the duration gives a capsule whose time is up while it is still
        // marked ACTIVE, for example one hour long and started two hours ago.
        auto capsule = std::make_shared<CapsuleSlot>(slot, CapsuleSlotStatus::ACTIVE, CapsuleRarity::COMMON,
                                                     TimeHelper::ServerTime() - startedAgo, duration, std::nullopt);
        capsules->AddCapsule(capsule);
        return capsule;
    }
    // May be called again within a test: the new manager is built first, then the assignment
    // destroys the old one, and Initialize runs before ApplicationStarted. A later call also
    // replaces the bridge.
    void Start()
    {
        manager = std::make_unique<MyNotificationsManager>(context);
        manager->Initialize();
        manager->ApplicationStarted();
    }
    // The payload is JSON held as text inside a JSON entry, so it is parsed a second time to reach
    // the id; a missing id gives an empty string. Needs the bridge, hence Start first. The ids
    // keep the schedule's order, which the tests compare exactly.
    std::vector<std::string> ScheduledIds() const
    {
        std::vector<std::string> ids;
        for (auto& entry : bridge->Scheduled())
            ids.push_back(NotificationJson::parse(entry["payload"].get<std::string>()).value("id", ""));
        return ids;
    }

    DateTime now{2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc};
    bool initialised = true;
    bool tutorial = true;
    std::shared_ptr<PlayerCapsules> capsules = std::make_shared<PlayerCapsules>();
    // SetUp fills this; a test that adds a callback, such as registerDevice, does so before Start.
    NotificationsContext context;
    std::string launchPayload;
    std::shared_ptr<LocalNotificationBridge> bridge;
    std::unique_ptr<MyNotificationsManager> manager;
    std::vector<std::string> shown, events;
    int triggerChecks = 0;
};

TEST_F(NotificationsTest, CapsuleNotificationIsScheduledFiredOnceAndCancelledWhenCollected)
{
    auto capsule = Opening(0, TimeSpan(8, 0, 0));
    Start();
    // The list is not in order of fire time: chestReady is due first, after 8 hours, yet comes
    // last.
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days", "chestReady"}));
    ASSERT_TRUE(NotificationsManager::NextFireDate().has_value());
    // The stored date is the earliest one: 8 hours comes before 1 day.
    EXPECT_EQ(NotificationsManager::NextFireDate()->ToUniversalTime(), now + TimeSpan(8, 0, 0));

    // Kept in the data folder, so the schedule outlives the process.
    LocalNotificationBridge reread(dataPath());
    EXPECT_EQ(reread.Scheduled().size(), 3u);

    // 12:00:00 plus 7:59:59 is 19:59:59, one second short of the due time, so nothing fires; the
    // next second reaches 20:00:00 exactly and does.
    now = now + TimeSpan(7, 59, 59);
    EXPECT_EQ(bridge->Update(now), 0);
    now = now + TimeSpan(0, 0, 1);
    EXPECT_EQ(bridge->Update(now), 1);
    // Asking again a minute later gives 0, since a fired reminder does not fire twice. `now`
    // itself stays at 20:00:00.
    EXPECT_EQ(bridge->Update(now + TimeSpan(0, 1, 0)), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"text of TID_noti_capsuleready_title"}));

    // A second capsule opening, then collected: its reminder is gone from the schedule.
    auto second = Opening(1, TimeSpan(10, 0, 0));
    // The manager is not called here: collecting updates the schedule by itself. The chestReady
    // left after this belongs to the second capsule, which still has 10 hours to run.
    capsule->Collect();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days", "chestReady"}));
    second->Collect();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days"}));
}

TEST_F(NotificationsTest, ProvidersFollowTutorialAndCapsuleStates)
{
    // With the tutorial unfinished, the opening capsule gets no reminder, while the day reminders
    // stay.
    tutorial = false;
    Opening(0, TimeSpan(8, 0, 0));
    Start();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days"}));

    // An inactive capsule with none opening: the 5-minute reminder only when leaving the game.
    tutorial = true;
    // Slot 0 is used again, so the opening capsule no longer yields a chestReady.
    capsules->AddCapsule(std::make_shared<CapsuleSlot>(0, CapsuleSlotStatus::INACTIVE, CapsuleRarity::COMMON,
                                                       std::nullopt, TimeSpan(1, 0, 0), std::nullopt));
    manager->ApplicationStarted();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days"}));
    manager->OnPause();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days", "chestInactive"}));

    // With one opening, only the ready reminder.
    Opening(1, TimeSpan(9, 0, 0));
    // The inactive capsule is still in slot 0, but an opening one elsewhere is enough to suppress
    // chestInactive, even on leaving.
    manager->OnPause();
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days", "chestReady"}));
}

TEST_F(NotificationsTest, CompletingCapsuleDuringPassResetsOnceAfterIt)
{
    // Time up but still marked opening: reading its time completes it inside the pass.
    auto capsule = Opening(0, TimeSpan(1, 0, 0), TimeSpan(2, 0, 0));
    Start();
    EXPECT_EQ(capsule->Status(), CapsuleSlotStatus::COMPLETED);
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"1days", "3days"}));
    // The first pass completes the capsule, which asks for a reset; that reset waits for the pass
    // to end and then runs as the second one.
    EXPECT_EQ(manager->Passes(), 2);
    // Without a chestReady, the earliest date left is that of the 1days reminder.
    EXPECT_EQ(NotificationsManager::NextFireDate()->ToUniversalTime(), now + TimeSpan::FromDays(1));
}

TEST_F(NotificationsTest, PassBoundariesAndStoredDate)
{
    // Nothing to schedule before the player exists: the date is deleted and a line says why.
    initialised = false;
    // Seeded so that the missing key below shows a deletion, not a key that was never written.
    Engine::PlayerPrefs::SetString(NotificationsManager::NextFireDateKey, "-1");
    Start();
    EXPECT_TRUE(bridge->Scheduled().empty());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(NotificationsManager::NextFireDateKey));
    EXPECT_TRUE(log().Contains("No local notifications scheduled (player not initialized)"));

    // A reminder exactly at the start of the pass is kept; a tick later start drops it.
    initialised = true;
    // The argument is where the pass starts, so 1days falls before it and is dropped. The clock
    // stands still, so both sides count from the same instant and a single tick decides.
    manager->ResetNotifications(DateTime::Now() + TimeSpan::FromDays(3));
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"3days"}));
    manager->ResetNotifications(DateTime::Now() + TimeSpan::FromDays(3) + TimeSpan::FromTicks(1));
    EXPECT_TRUE(bridge->Scheduled().empty());
    EXPECT_FALSE(NotificationsManager::NextFireDate().has_value());

    // Text that is not wholly a number gives no date; "12x" shows that leading digits are not
    // enough.
    for (const char* bad : {"", "abc", "12x"}) {
        Engine::PlayerPrefs::SetString(NotificationsManager::NextFireDateKey, bad);
        EXPECT_FALSE(NotificationsManager::NextFireDate().has_value()) << bad;
    }
    // This overload stores the date. A local time is written with a leading minus and still reads
    // back as the same instant.
    NotificationsManager::NextFireDate(DateTime::Now());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(NotificationsManager::NextFireDateKey).front(), '-');
    EXPECT_EQ(NotificationsManager::NextFireDate()->ToUniversalTime(), now);
}

TEST_F(NotificationsTest, LaunchPayloadOpensDeepLinkOnce)
{
    // Set before Start, because the bridge receives it when it is created.
    launchPayload = R"({"id":"chestReady","type":"local","deepLink":"Capsules"})";
    Start();
    EXPECT_EQ(manager->DeepLink(), "Capsules");
    EXPECT_EQ(triggerChecks, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(
        events[0],
        R"(Navigation - Open Game {"referral":"notification","notification_type":"local","notification_id":"chestReady"})");

    // The consumer clears it; later resumes do not bring it back.
    manager->SetDeepLink("");
    manager->OnPause();
    // A minute is past the default 30-second limit, so this resume counts as a new opening and
    // still must not read the old payload again.
    now = now + TimeSpan(0, 1, 0);
    manager->OnResume();
    EXPECT_EQ(manager->DeepLink(), "");
    EXPECT_EQ(triggerChecks, 1);
}

TEST_F(NotificationsTest, LaunchPayloadsAndResumeTracking)
{
    struct Case
    {
        const char* payload;
        const char* deepLink;
        const char* openData;
    };
    // A payload without a deep link still counts as a notification opening. Empty text, text that
    // is not JSON, and JSON that is not an object are all tracked as a plain opening.
    const Case cases[] = {
        {R"({"type":"local","id":"3days"})", "",
         R"({"referral":"notification","notification_type":"local","notification_id":"3days"})"},
        {"", "", R"({"referral":"openApp","notification_type":"none","notification_id":"none"})"},
        {"not json", "", R"({"referral":"openApp","notification_type":"none","notification_id":"none"})"},
        {"[1,2]", "", R"({"referral":"openApp","notification_type":"none","notification_id":"none"})"},
    };
    for (const auto& c : cases) {
        // Cleared before each Start so that events[0] is the opening of this case.
        events.clear();
        launchPayload = c.payload;
        Start();
        EXPECT_EQ(manager->DeepLink(), c.deepLink) << c.payload;
        ASSERT_FALSE(events.empty()) << c.payload;
        EXPECT_EQ(events[0], std::string("Navigation - Open Game ") + c.openData) << c.payload;
    }

    // A resume within 30 seconds of the pause is no new opening; 31 seconds is.
    manager->OnPause();
    // Cleared after the pause, so that events from the pause itself do not count.
    events.clear();
    now = now + TimeSpan(0, 0, 30);
    manager->OnResume();
    EXPECT_TRUE(events.empty());
    manager->OnPause();
    now = now + TimeSpan(0, 0, 31);
    manager->OnResume();
    ASSERT_EQ(events.size(), 1u);
}

TEST_F(NotificationsTest, TheSettingsTimesHoldOnceGiven)
{
    Start();
    // "min.resume.time = 120": a return after 60 seconds is no new opening, after 121 it is.
    manager->UseSettings(6, 120);
    events.clear();
    manager->OnPause();
    // The default limit would report this 60-second absence, so silence shows that the 120 is in
    // use.
    now = now + TimeSpan(0, 1, 0);
    manager->OnResume();
    EXPECT_TRUE(events.empty());
    manager->OnPause();
    now = now + TimeSpan(0, 2, 1);
    manager->OnResume();
    EXPECT_EQ(events.size(), 1u);
    // Values that are not set keep the ones in use.
    manager->UseSettings(0, 0);
    events.clear();
    manager->OnPause();
    // Zero counts as not set, so the limit is still 120 and 60 seconds pass silently; a return to
    // the default would add an event.
    now = now + TimeSpan(0, 1, 0);
    manager->OnResume();
    EXPECT_TRUE(events.empty());
}

TEST_F(NotificationsTest, TokenIsRegisteredOnceThePlayerExists)
{
    std::vector<std::string> registered;
    context.registerDevice = [&](const std::string& device, const std::string& token) {
        registered.push_back(device + "/" + token);
    };
    initialised = false;
    Start();
    // The token arrives while there is no player. It has to be kept, since it is not delivered
    // again after the player appears.
    bridge->DeliverToken();
    manager->Update();
    EXPECT_TRUE(registered.empty());
    initialised = true;
    manager->Update();
    // The repeated update must not register again: the list below holds one entry.
    manager->Update();
    const std::string id = LocalNotificationBridge::DeviceId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(registered, (std::vector<std::string>{id + "/local-push-" + id}));
    EXPECT_TRUE(log().Contains("Push notifications token: local-push-" + id));
}

TEST_F(NotificationsTest, NotifierGetsTextsAsArguments)
{
    // A stand-in notify-send on the PATH records its arguments; shell characters stay text.
    const auto bin = std::filesystem::path(dataPath()) / "bin";
    std::filesystem::create_directories(bin);
    const auto out = std::filesystem::path(dataPath()) / "args.txt";
    {
        std::ofstream script(bin / "notify-send");
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << out.string() << "'; done\n";
    }
    ::chmod((bin / "notify-send").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied to a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    // Passed through a shell, the semicolon would end the command and run `touch x`, and the body
    // would be expanded. The recorded arguments are read straight after, so the call has to wait
    // for the script.
    LocalNotificationBridge::ShowWithNotifySend("Title; touch x", "$(id) `ls`");
    ::setenv("PATH", saved.c_str(), 1);

    std::ifstream in(out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "Title; touch x");
    EXPECT_EQ(second, "$(id) `ls`");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

TEST_F(NotificationsTest, UnreadableScheduleFileIsIgnored)
{
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the bridge opens the file.
    std::ofstream(std::filesystem::path(dataPath()) / LocalNotificationBridge::FileName) << "{broken";
    LocalNotificationBridge bridge(dataPath());
    EXPECT_TRUE(bridge.Scheduled().empty());
    EXPECT_EQ(bridge.Update(DateTime::UtcNow()), 0);
}

} // namespace
