#pragma once
// The server's SQLite store: accounts, access-token digests, player documents, replies, claims, devices.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Devserver {

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    StoreError(const std::string& message, bool corrupt) : std::runtime_error(message), corrupt_(corrupt) {}
    // The file is there but is no database, or a damaged one.
    bool Corrupt() const { return corrupt_; }

private:
    bool corrupt_ = false;
};

struct StoredReply
{
    std::string method;
    std::string path;
    int status = 0;
    std::string body;
};

class Store
{
public:
    // Called after each commit with the frames in the write-ahead log.
    using WalHook = std::function<void(int frames)>;

    // Opens (and creates when needed) the database file; ":memory:" keeps it in memory.
    // With a WAL hook the log is not checkpointed by commits: the owner calls Checkpoint().
    explicit Store(const std::string& path, WalHook walHook = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Begin();
    // A read transaction: the statements until Commit() or Rollback() read one snapshot.
    void BeginRead();
    void Commit();
    void Rollback();
    // A nested part of the open transaction that can be undone alone.
    void Savepoint();
    void ReleaseSavepoint();
    // Undoes what was done since Savepoint() and closes it.
    void RollbackToSavepoint();

    void CreateUser(const std::string& userId, int64_t created, const std::string& state);
    bool UserExists(const std::string& userId);
    std::optional<std::string> UserForToken(const std::string& tokenDigest);
    void AddToken(const std::string& tokenDigest, const std::string& userId);
    std::optional<std::string> UserForSocial(const std::string& network, const std::string& socialId);
    void SetSocial(const std::string& userId, const std::string& network, const std::string& socialId);

    std::optional<std::string> LoadState(const std::string& userId);
    // True when the user's stored state and last reply number are these.
    bool StateIs(const std::string& userId, const std::string& state, int64_t replySeq);
    void SaveState(const std::string& userId, const std::string& state);

    std::optional<StoredReply> FindReply(const std::string& userId, const std::string& requestId);
    void SaveReply(const std::string& userId, const std::string& requestId, const StoredReply& reply);
    // The number of the user's last stored reply, and the request ids of those kept.
    int64_t ReplySeq(const std::string& userId);
    std::vector<std::string> ReplyIds(const std::string& userId);
    // As SaveReply, numbered seq (the user's last number plus one), with the user's state stored in the same
    // update of the user's row when it is given.
    void SaveReplyAt(const std::string& userId, int64_t seq, const std::string& requestId, const StoredReply& reply,
                     const std::string* state = nullptr);

    std::optional<std::string> ClaimOwner(const std::string& market, const std::string& transactionId);
    // The product a claim named ("" for claims stored before products were kept).
    std::optional<std::string> ClaimProduct(const std::string& market, const std::string& transactionId);
    void SaveClaim(const std::string& market, const std::string& transactionId, const std::string& userId, int64_t time,
                   const std::string& productId = "");

    void SaveDevice(const std::string& userId, const std::string& deviceId, const std::string& notificationToken,
                    int64_t time);
    std::optional<std::string> DeviceToken(const std::string& userId, const std::string& deviceId);

    int64_t CountUsers();
    // Moves whenever another connection committed a change to the database.
    int64_t DataVersion();

    enum class CheckpointMode
    {
        // Copies what it can without waiting for anyone.
        Passive,
        // Copies it all and has the next write start the log over from its beginning: waits for the writer and
        // for readers of the log.
        Restart,
    };
    // After the log starts over, a write cuts its file back to the size of this many frames.
    void LimitLog(int frames);
    // Copies the write-ahead log into the database; the frames (pages) the log then holds, and in copied how many
    // of them the database holds now.
    int Checkpoint(CheckpointMode mode = CheckpointMode::Passive, int* copied = nullptr);

private:
    static int OnWal(void* self, sqlite3*, const char*, int frames);

    void InsertReply(const std::string& userId, int64_t seq, const std::string& requestId, const StoredReply& reply);
    bool HasColumn(const char* table, const char* column);
    void UpgradeReplies();
    sqlite3_stmt* Prepare(const char* sql);
    void Exec(const char* sql);
    // One statement without parameters or rows, through the prepared cache.
    void Run(const char* sql);
    [[noreturn]] void Throw(const std::string& what);

    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
    WalHook walHook_;
};

// Connections to one database, one per concurrent user (a worker thread) at most. An in-memory database has
// a single connection, which its users then take in turn.
class StorePool
{
public:
    // Opens the first connection at once, so that a database that cannot be used throws here.
    StorePool(std::string path, size_t maxConnections, Store::WalHook walHook = {});

    class Lease
    {
    public:
        Lease(StorePool& pool, Store* store) : pool_(&pool), store_(store) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), store_(other.store_) { other.store_ = nullptr; }
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Store* operator->() const { return store_; }
        Store& operator*() const { return *store_; }

    private:
        StorePool* pool_;
        Store* store_;
    };

    // A free connection; opens one while fewer than the maximum exist, else waits.
    Lease Acquire();

private:
    void Release(Store* store);

    std::string path_;
    size_t max_;
    Store::WalHook walHook_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Store>> all_;
    std::vector<Store*> idle_;
};

// Runs a block as one transaction: rolled back unless Commit() is called.
class StoreTransaction
{
public:
    explicit StoreTransaction(Store& store) : store_(store) { store_.Begin(); }
    ~StoreTransaction()
    {
        if (!done_) {
            try {
                store_.Rollback();
            } catch (...) {
            }
        }
    }
    void Commit()
    {
        store_.Commit();
        done_ = true;
    }

private:
    Store& store_;
    bool done_ = false;
};

} // namespace Devserver
