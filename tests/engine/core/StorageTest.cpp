/*
 * Checks what the engine keeps on disk and how it reads it back: preferences, text resources and,
 * beside them, composite string formatting. The preference tests change values in memory, save
 * them, and reload to stand in for a new process, then look at the files in the fixture's data
 * directory for content and permissions. Several of them damage or replace those files between a
 * save and a reload. Changes that were not saved do not survive a reload, so the order of these
 * calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class StorageTest : public Testing::HeadlessTest
{};

TEST_F(StorageTest, PrefsSurviveARestartAndTheFileIsPrivate)
{
    PlayerPrefs::SetString("PLAYER_USERID", "u-1");
    PlayerPrefs::SetInt("count", 7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::Save();
    PlayerPrefs::Reload(); // as a new process
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERID"), "u-1");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_USERID", -1), -1); // another type reads as the default
    EXPECT_TRUE(PlayerPrefs::HasKey("count"));
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));

    struct stat st
    {};
    ASSERT_EQ(::stat((fs::path(dataPath()) / "prefs.json").c_str(), &st), 0);
    // The mode also holds the file type, so it is masked down to the permission bits: read and
    // write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(StorageTest, SavingReplacesAStaleTemporaryFileInsteadOfWritingThroughIt)
{
    // A temporary file left by an earlier crash, readable by everyone, or a link to some other file:
    // neither is written through, and the saved file is private.
    fs::path victim = fs::path(dataPath()) / "other.txt";
    // The target of the link in the second pass. If the save wrote through the link, this text
    // would be lost.
    std::ofstream(victim) << "keep";
    fs::path tmp = fs::path(dataPath()) / "prefs.json.tmp";
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "plain file");
        // Removes a link itself, not what it points to, and does nothing when the file is absent,
        // as in the first pass.
        fs::remove(tmp);
        if (link) {
            fs::create_symlink(victim, tmp);
        } else {
            std::ofstream(tmp) << "stale";
            fs::permissions(tmp, fs::perms::all);
        }
        // The value differs between passes because a save with nothing changed leaves the file
        // alone, and the second pass would then test nothing.
        PlayerPrefs::SetString("k", link ? "2" : "1");
        PlayerPrefs::Save();
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetString("k"), link ? "2" : "1");
        // The temporary name must be gone after a save, whether it began as a plain file or a
        // link.
        EXPECT_FALSE(fs::exists(tmp));
        struct stat st
        {};
        ASSERT_EQ(::stat((fs::path(dataPath()) / "prefs.json").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600);
        std::ifstream in(victim);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "keep");
    }
}

TEST_F(StorageTest, ASaveWithNothingChangedSinceTheLastOneOrTheReadLeavesTheFileAlone)
{
    // Each write puts a new file in the old one's place, so the file's inode tells whether it was written.
    const fs::path file = fs::path(dataPath()) / "prefs.json";
    // Gives 0 when the file cannot be read by stat, which is why the first result is checked
    // against 0 before it serves as a baseline.
    auto inode = [&] {
        struct stat st
        {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::Save();
    const auto first = inode();
    ASSERT_NE(first, 0u);
    struct Row
    {
        const char* what;
        std::function<void()> change;
        bool written;
    };
    // The rows build on each other, so their order matters. For example, volume goes from 0.5 to
    // 0.75, then to the integer 0, and is then deleted; moved before the change to 0.75, the
    // integer row would start from another value.
    const Row rows[] = {
        {"nothing", [] {}, false},
        {"the same value again", [] { PlayerPrefs::SetFloat("volume", 0.5f); }, false},
        {"a key that is not there deleted", [] { PlayerPrefs::DeleteKey("none"); }, false},
        {"read again from the file", [] { PlayerPrefs::Reload(); }, false},
        {"another value", [] { PlayerPrefs::SetFloat("volume", 0.75f); }, true},
        {"the same value as another type", [] { PlayerPrefs::SetInt("volume", 0); }, true},
        {"a key deleted", [] { PlayerPrefs::DeleteKey("volume"); }, true},
        {"a new key", [] { PlayerPrefs::SetString("name", "a"); }, true},
        {"everything deleted", [] { PlayerPrefs::DeleteAll(); }, true},
    };
    auto before = first;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change();
        PlayerPrefs::Save();
        EXPECT_EQ(inode() != before, row.written);
        // Taken again after each row, so that a row is compared with the file its predecessor left
        // and not with the first save.
        before = inode();
    }
    // The name was saved one row before DeleteAll, so its absence after a reload shows that the
    // emptied store reached the disk.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(StorageTest, UnsavedPrefsAreGoneAfterARestart)
{
    PlayerPrefs::SetString("a", "b");
    // Reloading discards what is only in memory, and no save came before it.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(StorageTest, ACorruptPrefsFileWithNoGoodCopyIsLoggedSetAsideAndReadAsEmpty)
{
    {
        // The inner block closes the stream, so the text is on disk before the reload. It breaks
        // off inside a string value and cannot be parsed as JSON.
        std::ofstream out(fs::path(dataPath()) / "prefs.json");
        out << "{\"PLAYER_USERID\": {\"t\": \"s\", \"v\": \"u-";
    }
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_USERID"));
    EXPECT_TRUE(log().Contains(LogType::Warning, "unreadable"));
    EXPECT_TRUE(fs::exists(fs::path(dataPath()) / "prefs.json.corrupt.1"));
    // Setting the bad file aside must leave the store usable: a new value can be saved and read
    // back.
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(StorageTest, ACorruptPrefsFileFallsBackOnTheLastGoodCopyAndEveryCorruptFileIsKept)
{
    fs::path file = fs::path(dataPath()) / "prefs.json";
    PlayerPrefs::SetString("PLAYER_USERID", "u-1");
    PlayerPrefs::SetString("PLAYER_USERTOKEN", "t-1");
    PlayerPrefs::Save();
    // Three kinds of damage: JSON that breaks off, text that is not JSON, and valid JSON whose
    // root is an array, not an object.
    const char* damage[] = {"{\"PLAYER_USERID\": {\"t\": \"s\", \"v\": \"u-", "\x01garbage", "[]"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The stream is a temporary that closes at the end of the statement, before the reload. No
        // save happens between passes, so the good copy has to survive being used for recovery.
        std::ofstream(file, std::ios::trunc) << damage[n - 1];
        PlayerPrefs::Reload();
        // The credentials come back from the copy written with the last save.
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERID"), "u-1");
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERTOKEN"), "t-1");
        // Each damaged file is set aside under its own number; none overwrites another.
        for (int k = 1; k <= n; ++k) {
            std::ifstream in(fs::path(dataPath()) / ("prefs.json.corrupt." + std::to_string(k)));
            // Reads the whole file byte for byte, where >> would stop at the first blank. The
            // extra parentheses keep the line from being parsed as a function declaration.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, damage[k - 1]) << k;
        }
    }
    EXPECT_TRUE(log().Contains(LogType::Warning, "last good copy"));
    // Saving again writes a readable file with what was recovered.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_USERID"), "u-1");
    struct stat st
    {};
    // The backup holds the same credentials as the main file, so it needs the same owner-only
    // permissions.
    ASSERT_EQ(::stat((fs::path(dataPath()) / "prefs.json.bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(StorageTest, ResourcePathsWithAndWithoutExtensionsFindTheSameText)
{
    fs::path root = fs::path(dataPath()) / "res";
    fs::create_directories(root / "Data");
    std::ofstream(root / "Data" / "settings.txt") << "a=1";
    std::ofstream(root / "Data" / "my.config.xml") << "<x/>";
    Resources::SetRoot(root.string());
    struct Row
    {
        std::string path;
        // Empty means that no text was found, which differs from a resource whose text is empty.
        std::optional<std::string> text;
    };
    // The last extension is ignored, so settings.png still finds settings.txt. By the same rule
    // my.config is looked up as my and finds nothing, while my.config.xml is looked up as
    // my.config and succeeds.
    for (const Row& row : {Row{"Data/settings", "a=1"}, Row{"Data/settings.txt", "a=1"},
                           Row{"Data/settings.png", "a=1"}, Row{"Data/my.config", {}},
                           Row{"Data/my.config.xml", "<x/>"}, Row{"Data/missing", {}}, Row{"../etc/passwd", {}}})
        EXPECT_EQ(Resources::LoadText(row.path), row.text) << row.path;
    // Text set in memory wins over the file on disk, and it is found with or without the
    // extension.
    SetResourceText("Data/settings", "overlay");
    EXPECT_EQ(Resources::LoadText("Data/settings.txt"), "overlay");
    // A dot in a directory name does not start an extension, and a final dot with nothing after it
    // stays.
    EXPECT_EQ(Resources::StripExtension("a.b/c"), "a.b/c");
    EXPECT_EQ(Resources::StripExtension("a/c."), "a/c.");
}

TEST(FormatTest, CompositeFormats)
{
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 26, 5, 3), "26:05:03");
    // The width counts digits only, so -1 becomes a minus sign followed by two digits.
    EXPECT_EQ(Format("{0:D2}:{1:D2}", 0, -1), "00:-01");
    EXPECT_EQ(Format("{0:D4}/{1:D2}/{2:D2}", 2017, 3, 9), "2017/03/09");
    EXPECT_EQ(Format("Running {0}", "task"), "Running task");
    // Arguments may be used in any order, doubled braces give single ones, and an index with no
    // argument is left in the text as written.
    EXPECT_EQ(Format("{1} {0} {{x}} {5}", 1, "b"), "b 1 {x} {5}");
    // The nearest double to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(Format("{0:F2}", 1.005), "1.00");
    EXPECT_EQ(Format("{0}", 0.5f), "0.5");
}

} // namespace
