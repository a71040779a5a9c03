/*
 * Keeps the notification schedule as a JSON array in memory and mirrors it to a file after each
 * change, so it survives a restart. Schedule and CancelAll edit the array, and Update, driven by
 * the caller's clock, shows the entries that are due and removes them. The launch payload and the
 * push token take separate paths: the first is handed out once, the second is raised as an event
 * built on a persistent device id.
 */
#include "services/device/LocalNotificationBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

extern char** environ;

namespace Game::Services {

namespace fs = std::filesystem;

LocalNotificationBridge::LocalNotificationBridge(fs::path dataFolder, std::string payload)
    : file(std::move(dataFolder) / FileName), launchPayload(std::move(payload))
{
    Load();
}

void LocalNotificationBridge::Load()
{
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    std::ifstream in(file);
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // and the game starts with an empty schedule.
    auto json = NotificationJson::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        Engine::Debug::LogWarning("Unreadable notification schedule ignored: " + file.string());
        return;
    }
    // Update reads fireTime as an integer without checking it, so entries lacking one are dropped
    // here.
    for (auto& entry : json)
        if (entry.is_object() && entry.contains("fireTime") && entry["fireTime"].is_number_integer())
            scheduled.push_back(entry);
}

void LocalNotificationBridge::Store() const
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Written beside the real file and then renamed over it, so a failed write leaves the previous
    // schedule intact. The inner block closes the stream before the rename.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << scheduled.dump(2);
        if (!out) {
            Engine::Debug::LogWarning("Could not write the notification schedule: " + tmp.string());
            return;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec)
        Engine::Debug::LogWarning("Could not write the notification schedule: " + ec.message());
}

void LocalNotificationBridge::Schedule(const LocalNotification& n)
{
    NotificationJson entry;
    entry["fireTime"] = Utils::TimeHelper::GetTimestamp(n.FireDate);
    entry["title"] = n.Title;
    entry["message"] = n.Message;
    entry["badge"] = n.BadgeNumber;
    // The payload is stored as JSON text inside a string, the same form that SetLaunchPayload
    // takes and GetLaunchPayload parses.
    entry["payload"] = n.Payload ? NotificationJson(n.Payload->dump()) : NotificationJson(nullptr);
    scheduled.push_back(std::move(entry));
    Store();
}

void LocalNotificationBridge::CancelAll()
{
    scheduled = NotificationJson::array();
    Store();
}

std::optional<NotificationJson> LocalNotificationBridge::GetLaunchPayload()
{
    // Read once: a resume later must not open the same deep link again.
    const std::string text = std::exchange(launchPayload, {});
    if (text.empty())
        return std::nullopt;
    auto json = NotificationJson::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

int LocalNotificationBridge::Update(Utils::DateTime utcNow)
{
    const std::int64_t now = Utils::TimeHelper::GetTimestamp(utcNow);
    int fired = 0;
    NotificationJson left = NotificationJson::array();
    for (auto& entry : scheduled) {
        // An entry is due when its time is reached: at now = 100, one for 100 fires and one for
        // 101 stays. Entries that came due while the game was closed fire on the first call.
        if (entry["fireTime"].get<std::int64_t>() > now) {
            left.push_back(entry);
            continue;
        }
        const std::string title = entry.value("title", "");
        const std::string message = entry.value("message", "");
        Engine::Debug::Log("Notification shown: " + title + " - " + message);
        // Runs inside the loop over scheduled, so the function must not call Schedule or
        // CancelAll.
        if (show)
            show(title, message);
        ++shown;
        ++fired;
    }
    // The file is rewritten only when something fired, which spares a disk write on ordinary
    // frames.
    if (fired > 0) {
        scheduled = std::move(left);
        Store();
    }
    return fired;
}

void LocalNotificationBridge::DeliverToken()
{
    tokenReceived.Invoke(PushToken());
}

// The first call makes the id from four random numbers in hex, without padding, so its length can
// vary. It is saved at once, and later calls return the stored value.
std::string LocalNotificationBridge::DeviceId()
{
    static constexpr const char* Key = "device.id";
    std::string id = Engine::PlayerPrefs::GetString(Key);
    if (!id.empty())
        return id;
    std::random_device rd;
    std::ostringstream out;
    out << std::hex;
    for (int i = 0; i < 4; ++i)
        out << rd();
    id = out.str();
    Engine::PlayerPrefs::SetString(Key, id);
    Engine::PlayerPrefs::Save();
    return id;
}

void LocalNotificationBridge::ShowWithNotifySend(const std::string& title, const std::string& message)
{
    // An argument vector, never a shell line: the texts are passed as they are.
    std::string t = title, m = message;
    std::string prog = "notify-send";
    char* argv[] = {prog.data(), t.data(), m.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0)
        return;
    int status = 0;
    // Blocks until the program exits and collects its status; otherwise a finished child would
    // remain as a zombie process.
    waitpid(pid, &status, 0);
}

} // namespace Game::Services
