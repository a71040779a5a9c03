#pragma once
// The game's persistent data folder: made private when the game creates it, checked for reading and
// writing before anything is stored there, and locked so that one copy of the game uses it at a time.
#include <string>

namespace Game::Program {

class DataFolder
{
public:
    enum class Outcome
    {
        Ready,
        // The folder or a file the game keeps there cannot be read or written.
        Unusable,
        // The disk that holds the folder is full.
        DiskFull,
        // Another copy of the game holds the folder's lock.
        InUse,
    };

    DataFolder() = default;
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Creates the folder when missing (private to its user), checks it and takes its lock. The lock is held
    // until this object goes.
    Outcome Open(const std::string& path);
    // What went wrong, naming the folder; empty when ready.
    const std::string& Message() const { return message; }

    // The lock file's name inside the folder.
    static constexpr const char* LockFileName = "game.lock";

private:
    Outcome Fail(Outcome outcome, const std::string& text);

    int lockFd = -1;
    std::string message;
};

} // namespace Game::Program
