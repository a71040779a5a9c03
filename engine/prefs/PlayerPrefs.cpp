#include "engine/prefs/PlayerPrefs.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
using PrefValue = std::variant<std::string, int, float>;

struct Store
{
    std::string loadedFrom;
    bool loaded = false;
    // The file and its copy hold these values: a save would write them again for nothing.
    bool onDisk = false;
    std::map<std::string, PrefValue> values;
};

Store& S()
{
    static Store s;
    return s;
}

fs::path FilePath()
{
    return fs::path(Application::persistentDataPath()) / "prefs.json";
}

// The copy of the last saved file, written before the file itself.
fs::path BackupPath()
{
    fs::path path = FilePath();
    path += ".bak";
    return path;
}

// Reads one preferences file; throws when it is not a preferences document.
std::map<std::string, PrefValue> Parse(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    auto doc = nlohmann::json::parse(buf.str());
    if (!doc.is_object())
        throw std::runtime_error("not an object");
    std::map<std::string, PrefValue> values;
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("t") || !entry.contains("v"))
            continue;
        std::string t = entry["t"].is_string() ? entry["t"].get<std::string>() : "";
        const auto& v = entry["v"];
        if (t == "s" && v.is_string())
            values[key] = v.get<std::string>();
        else if (t == "i" && v.is_number_integer())
            values[key] = v.get<int>();
        else if (t == "f" && v.is_number())
            values[key] = v.get<float>();
    }
    return values;
}

// Moves an unreadable file to the first free "<name>.corrupt.N", so no earlier copy is overwritten.
fs::path SetAside(const fs::path& path)
{
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = path;
        aside += ".corrupt." + std::to_string(n);
        if (fs::exists(aside, ec))
            continue;
        fs::rename(path, aside, ec);
        return ec ? fs::path() : aside;
    }
}

void ReadFile(Store& s)
{
    s.values.clear();
    s.onDisk = false;
    fs::path path = FilePath();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return;
    try {
        s.values = Parse(path);
        s.onDisk = true;
        return;
    } catch (const std::exception& e) {
        // Keep the unreadable file aside so nothing is lost, then fall back on the last good copy.
        fs::path aside = SetAside(path);
        Debug::LogWarning("PlayerPrefs: the preferences file is unreadable and was set aside as " +
                          aside.filename().string() + " (" + std::string(e.what()) + ")");
    }
    fs::path backup = BackupPath();
    if (!fs::exists(backup, ec))
        return;
    try {
        s.values = Parse(backup);
        Debug::LogWarning("PlayerPrefs: read the last good copy " + backup.filename().string());
    } catch (const std::exception& e) {
        s.values.clear();
        Debug::LogWarning("PlayerPrefs: the last good copy is unreadable too (" + std::string(e.what()) + ")");
    }
}

// Writes the text to a private temporary file, flushes it to the disk and puts it in the path's place; the folder's
// entries are flushed too unless syncFolder is false (a later write in the same folder flushes them).
bool WriteAtomically(const fs::path& path, const std::string& text, bool syncFolder = true)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    // Private from its creation, on the disk before it takes the old file's place.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Debug::LogError("PlayerPrefs: cannot write " + tmp.string());
        return false;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        Debug::LogError("PlayerPrefs: cannot write " + tmp.string());
        ::unlink(tmp.c_str());
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: cannot replace " + path.string() + ": " + ec.message());
        return false;
    }
    if (!syncFolder)
        return true;
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The store for the current data folder, read from its file on first use.
Store& Loaded()
{
    Store& s = S();
    const std::string& folder = Application::persistentDataPath();
    if (!s.loaded || s.loadedFrom != folder) {
        ReadFile(s);
        s.loaded = true;
        s.loadedFrom = folder;
    }
    return s;
}
} // namespace

namespace {
void Set(const std::string& key, PrefValue value)
{
    Store& s = Loaded();
    auto [it, added] = s.values.try_emplace(key, value);
    if (!added && it->second == value)
        return;
    it->second = std::move(value);
    s.onDisk = false;
}
} // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end())
        return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value)
{
    Set(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end())
        return defaultValue;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end())
        return defaultValue;
    if (auto* f = std::get_if<float>(&it->second))
        return *f;
    return defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    return Loaded().values.count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key)
{
    Store& s = Loaded();
    if (s.values.erase(key) > 0)
        s.onDisk = false;
}
void PlayerPrefs::DeleteAll()
{
    Store& s = Loaded();
    if (!s.values.empty())
        s.onDisk = false;
    s.values.clear();
}

void PlayerPrefs::Save()
{
    Store& s = Loaded();
    if (s.onDisk)
        return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : s.values) {
        if (auto* str = std::get_if<std::string>(&value))
            doc[key] = {{"t", "s"}, {"v", *str}};
        else if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"t", "i"}, {"v", *i}};
        else
            doc[key] = {{"t", "f"}, {"v", std::get<float>(value)}};
    }
    std::string text = doc.dump();
    // The copy first: whatever happens to the file later, the last good state is on the disk.
    const bool backedUp = WriteAtomically(BackupPath(), text, false);
    s.onDisk = WriteAtomically(FilePath(), text) && backedUp;
}

void PlayerPrefs::Reload()
{
    S().loaded = false;
    Loaded();
}

} // namespace Engine
