#include "app/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Game::Program {

namespace fs = std::filesystem;

namespace {

bool IsDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Writes the whole text, retrying after signals; false with errno set on failure.
bool WriteAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

DataFolder::~DataFolder()
{
    if (lockFd >= 0)
        ::close(lockFd);
}

DataFolder::Outcome DataFolder::Fail(Outcome outcome, const std::string& text)
{
    message = text;
    return outcome;
}

DataFolder::Outcome DataFolder::Open(const std::string& path)
{
    const fs::path folder(path);
    const std::string named = "the data folder " + path;
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        // Only a folder made here is made private; an existing one keeps the mode its owner gave it.
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            const int error = errno;
            return Fail(IsDiskFull(error) ? Outcome::DiskFull : Outcome::Unusable,
                        IsDiskFull(error) ? "the disk is full: cannot create " + named
                                          : "cannot create " + named + ": " + std::strerror(error));
        }
    }
    if (!fs::is_directory(folder, ec))
        return Fail(Outcome::Unusable, named + " is not a folder");

    // The stored credentials and settings must be readable: starting without them would sign up a new player.
    for (const char* name : {"prefs.json", "prefs.json.bak", "devserver.db"}) {
        const fs::path file = folder / name;
        if (!fs::exists(file, ec))
            continue;
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Fail(Outcome::Unusable,
                        "cannot read " + file.string() + " in " + named + ": " + std::strerror(errno));
        ::close(fd);
    }

    lockFd = ::open((folder / LockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (lockFd < 0) {
        const int error = errno;
        if (IsDiskFull(error))
            return Fail(Outcome::DiskFull, "the disk is full: cannot write " + named);
        return Fail(Outcome::Unusable, "cannot write " + named + ": " + std::strerror(error));
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lockFd);
        lockFd = -1;
        if (error == EWOULDBLOCK)
            return Fail(Outcome::InUse, "the game is already running on " + named);
        return Fail(Outcome::Unusable, "cannot lock " + named + ": " + std::strerror(error));
    }

    // A file that can be made and written in the folder: the preferences are written the same way.
    const fs::path probe = folder / (std::string(LockFileName) + ".probe");
    ::unlink(probe.c_str());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool written = fd >= 0 && WriteAll(fd, std::to_string(::getpid()) + "\n") && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    ::unlink(probe.c_str());
    if (!written) {
        ::close(lockFd);
        lockFd = -1;
        if (IsDiskFull(error))
            return Fail(Outcome::DiskFull, "the disk is full: cannot write " + named);
        return Fail(Outcome::Unusable, "cannot write " + named + ": " + std::strerror(error));
    }
    // The lock file names the process that holds it.
    if (::ftruncate(lockFd, 0) == 0)
        (void)WriteAll(lockFd, std::to_string(::getpid()) + "\n");
    message.clear();
    return Outcome::Ready;
}

} // namespace Game::Program
