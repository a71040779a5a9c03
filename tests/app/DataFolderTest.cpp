// The data folder: its mode, a folder that cannot be written, a full disk, a second copy of the game, and a
// resource root without the game's files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/DataFolder.h"
#include "app/GameProgram.h"
#include "tests/app/RunGame.h"

namespace {

namespace fs = std::filesystem;
using Game::Program::DataFolder;

using Game::Program::Testing::RunGame;
using Game::Program::Testing::RunOutput;

fs::perms Mode(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

// Gives each test a fresh folder under /tmp and takes it down again, including the file systems
// and the permissions a test changed in it.
class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/game-data-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
    }
    void TearDown() override
    {
        // Mounts go first, since a mount point cannot be removed; MNT_DETACH takes them out of the
        // tree even while something in them is still open.
        for (const fs::path& at : mounted)
            ::umount2(at.c_str(), MNT_DETACH);
        std::error_code ec;
        // Tests leave a folder at 0555 or a file without any permission, and a plain user cannot
        // delete entries from a folder they may not write. Errors land in ec, so the tear-down
        // goes on instead of throwing.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& entry : fs::recursive_directory_iterator(root, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // A small file system of its own (root only: a test run as a user skips).
    bool MountSmall(const fs::path& at, const std::string& options)
    {
        fs::create_directories(at);
        if (::geteuid() != 0 || ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        // Noted only after the mount succeeded, so TearDown unmounts nothing else.
        mounted.push_back(at);
        return true;
    }
    // A folder the game cannot write: read-only for a user, a read-only file system for root.
    bool MakeReadOnly(const fs::path& at)
    {
        // Permission bits do not stop root from writing, so root needs a read-only file system
        // instead.
        if (::geteuid() != 0) {
            fs::create_directories(at);
            fs::permissions(at, fs::perms(0555), fs::perm_options::replace);
            return true;
        }
        if (!MountSmall(at, "size=1m"))
            return false;
        // Should this remount fail, the file system is already in the mounted list and still gets
        // unmounted.
        return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    fs::path root;
    std::vector<fs::path> mounted;
};

TEST_F(DataFolderTest, AnExistingFolderKeepsItsModeAndANewOneIsPrivate)
{
    const fs::path existing = root / "home";
    fs::create_directories(existing);
    fs::permissions(existing, fs::perms(0755), fs::perm_options::replace);
    {
        // The inner scope ends the first holder before the mode is read again, so both opening and
        // letting go are covered.
        DataFolder folder;
        ASSERT_EQ(folder.Open(existing.string()), DataFolder::Outcome::Ready) << folder.Message();
    }
    EXPECT_EQ(Mode(existing), fs::perms(0755));

    // Two levels are missing here: the new folder must end up 0700 while the 0755 folder above
    // them stays as it was.
    const fs::path fresh = existing / "deeper" / "voxel-islands";
    DataFolder folder;
    ASSERT_EQ(folder.Open(fresh.string()), DataFolder::Outcome::Ready) << folder.Message();
    EXPECT_EQ(Mode(fresh), fs::perms(0700));
    EXPECT_EQ(Mode(existing), fs::perms(0755));
}

TEST_F(DataFolderTest, ASecondHolderOfTheFolderIsRefusedUntilTheFirstGoes)
{
    const fs::path at = root / "data";
    // Held by pointer so that it can be released in mid-test, while the refused second holder
    // still exists; the third Open thus also shows that a refusal leaves no hold behind.
    auto first = std::make_unique<DataFolder>();
    ASSERT_EQ(first->Open(at.string()), DataFolder::Outcome::Ready);
    DataFolder second;
    EXPECT_EQ(second.Open(at.string()), DataFolder::Outcome::InUse);
    EXPECT_NE(second.Message().find("already running"), std::string::npos) << second.Message();
    EXPECT_NE(second.Message().find(at.string()), std::string::npos) << second.Message();
    first.reset();
    DataFolder third;
    EXPECT_EQ(third.Open(at.string()), DataFolder::Outcome::Ready) << third.Message();
}

TEST_F(DataFolderTest, ASecondCopyOfTheGameSaysSoAndExitsWithItsOwnCode)
{
    const fs::path at = root / "data";
    // This holder lives until the test ends, which makes the game started below the second copy.
    DataFolder held;
    ASSERT_EQ(held.Open(at.string()), DataFolder::Outcome::Ready);
    RunOutput run = RunGame("--headless --no-draw --frames 5 --data " + at.string());
    EXPECT_EQ(run.exitCode, Game::Program::AlreadyRunningExitCode) << run.output;
    EXPECT_NE(run.output.find("the game is already running on the data folder " + at.string()), std::string::npos)
        << run.output;
    // The refused copy must leave before it writes preferences into a folder that another one is
    // using.
    EXPECT_FALSE(fs::exists(at / "prefs.json"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeWrittenIsRefusedWithoutASignUp)
{
    const fs::path at = root / "readonly";
    if (!MakeReadOnly(at))
        GTEST_SKIP() << "no read-only folder can be made here";
    DataFolder folder;
    EXPECT_EQ(folder.Open(at.string()), DataFolder::Outcome::Unusable);
    EXPECT_NE(folder.Message().find("cannot write the data folder " + at.string()), std::string::npos)
        << folder.Message();

    // The program says so before any request: no guest is signed up (and no server is asked at all).
    RunOutput run = RunGame("--headless --no-draw --frames 60 --server http://127.0.0.1:9/ --data " + at.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the data folder " + at.string()), std::string::npos) << run.output;
    // The log is searched for the sign-up and for requests of any kind, so a sign-up that was
    // tried and failed would be caught too.
    EXPECT_EQ(run.output.find("SignUp"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Http request"), std::string::npos) << run.output;
}

TEST_F(DataFolderTest, StoredCredentialsThatCannotBeReadAreNotReplacedByANewPlayer)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const fs::path at = root / "data";
    fs::create_directories(at);
    std::ofstream(at / "prefs.json") << R"({"userId":{"t":"s","v":"u1"}})";
    // The file is still there but cannot be opened, which must count as an unusable folder and not
    // as one without a player.
    fs::permissions(at / "prefs.json", fs::perms::none, fs::perm_options::replace);
    DataFolder folder;
    EXPECT_EQ(folder.Open(at.string()), DataFolder::Outcome::Unusable);
    EXPECT_NE(folder.Message().find("cannot read " + (at / "prefs.json").string()), std::string::npos)
        << folder.Message();
}

TEST_F(DataFolderTest, AFullDiskIsNamedWithItsFolder)
{
    const fs::path disk = root / "disk";
    if (!MountSmall(disk, "size=64k"))
        GTEST_SKIP() << "no small file system can be made here (root only)";
    {
        // Fill it to the last block.
        std::ofstream fill(disk / "filler", std::ios::binary);
        std::string block(4096, 'x');
        // 64 blocks of 4096 bytes are 256 KiB, four times the 64k of the file system, so the
        // stream fails before the loop runs out. Leaving the scope closes the file before the
        // folder is tried.
        for (int i = 0; i < 64 && fill; ++i)
            fill.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const fs::path at = disk / "data";
    // Made by the test itself, so that Open finds an existing folder and the lack of space shows
    // when it writes.
    fs::create_directories(at);
    DataFolder folder;
    EXPECT_EQ(folder.Open(at.string()), DataFolder::Outcome::DiskFull);
    EXPECT_NE(folder.Message().find("the disk is full"), std::string::npos) << folder.Message();
    EXPECT_NE(folder.Message().find(at.string()), std::string::npos) << folder.Message();

    // The folder object above is still alive, yet the game must report the full disk and not a
    // running copy: an Open that failed may not keep the folder held.
    RunOutput run = RunGame("--headless --no-draw --frames 5 --data " + at.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the disk is full: cannot write the data folder " + at.string()), std::string::npos)
        << run.output;
}

TEST_F(DataFolderTest, AResourceRootWithoutTheGamesFilesExitsWithCodeTwo)
{
    RunOutput run = RunGame("--headless --no-draw --frames 5 --assets /nonexistent --data " + (root / "d").string());
    // Code 2 sets missing game files apart from the data folder errors, which end with 1.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("the resource root /nonexistent does not hold the game's files"), std::string::npos)
        << run.output;
    // The data folder must not even be created, so the resource root has to be checked first.
    EXPECT_FALSE(fs::exists(root / "d"));
}

} // namespace
