#pragma once
// The server's SQLite store: accounts, access-token digests, player documents, replies, claims, devices.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Devserver {

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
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
    // Opens (and creates when needed) the database file; ":memory:" keeps it in memory.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Begin();
    void Commit();
    void Rollback();

    void CreateUser(const std::string& userId, int64_t created, const std::string& state);
    bool UserExists(const std::string& userId);
    std::optional<std::string> UserForToken(const std::string& tokenDigest);
    void AddToken(const std::string& tokenDigest, const std::string& userId);
    std::optional<std::string> UserForSocial(const std::string& network, const std::string& socialId);
    void SetSocial(const std::string& userId, const std::string& network, const std::string& socialId);

    std::optional<std::string> LoadState(const std::string& userId);
    void SaveState(const std::string& userId, const std::string& state);

    std::optional<StoredReply> FindReply(const std::string& userId, const std::string& requestId);
    void SaveReply(const std::string& userId, const std::string& requestId, const StoredReply& reply);

    std::optional<std::string> ClaimOwner(const std::string& market, const std::string& transactionId);
    void SaveClaim(const std::string& market, const std::string& transactionId, const std::string& userId,
                   int64_t time);

    void SaveDevice(const std::string& userId, const std::string& deviceId, const std::string& notificationToken,
                    int64_t time);
    std::optional<std::string> DeviceToken(const std::string& userId, const std::string& deviceId);

    int64_t CountUsers();

private:
    sqlite3_stmt* Prepare(const char* sql);
    void Exec(const char* sql);
    [[noreturn]] void Throw(const std::string& what);

    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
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
