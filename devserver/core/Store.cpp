/*
 * Wraps SQLite connections and lends them to threads. A query takes its prepared statement from
 * the connection's cache, binds values in the order of the question marks, steps and copies the
 * columns out; an SQLite failure there surfaces as StoreError. Methods that run several statements
 * open no transaction themselves, so the caller brackets them with Begin and Commit to make them
 * one unit. The pool hands a connection to one holder at a time, which matters because the
 * connections carry no lock of their own.
 */
#include "devserver/core/Store.h"

#include <algorithm>
#include <string_view>

#include <sqlite3.h>

namespace Devserver {

namespace {

// Replies kept per user for spotting repeated requests.
constexpr int kRepliesKept = 500;
// The oldest replies of a user are dropped once in this many saves, so that most commits touch no old page.
constexpr int kPruneEvery = 32;

// One use of a cached statement, which it borrows and never finalizes. Two live at once on the
// same cached statement would reset each other, so methods close the scope of one before they go
// on.
class Statement
{
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) { sqlite3_reset(stmt_); }
    ~Statement()
    {
        // Without the reset, a query left after its first row would stay active and hold its read
        // open. Clearing the bindings frees the copied texts.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement& Bind(const std::string& text)
    {
        // SQLite counts parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // it copy the text, so a temporary may be bound, as HasColumn does.
        sqlite3_bind_text(stmt_, ++index_, text.data(), (int)text.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t value)
    {
        sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    // True while there is a row.
    bool Step()
    {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // A lock still held by another connection when the busy timeout ends arrives here too.
        throw StoreError(std::string("database error: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column)
    {
        // The text is fetched before its length, because fetching may convert the value and change
        // the byte count. NULL comes back as an empty string.
        auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? std::string(data, (size_t)sqlite3_column_bytes(stmt_, column)) : std::string();
    }
    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    // Valid until the next step.
    std::string_view View(int column)
    {
        auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? std::string_view(data, (size_t)sqlite3_column_bytes(stmt_, column)) : std::string_view();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

} // namespace

// A constructor that throws gets no destructor call, so each failure path below closes the
// connection itself.
Store::Store(const std::string& path, WalHook walHook) : walHook_(std::move(walHook))
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails: it carries the message and
        // still has to be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the database " + path + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
        if (path != ":memory:") {
            Exec("PRAGMA journal_mode=WAL");
            // In WAL mode this skips the sync at each commit: a power cut may lose the latest
            // commits but does not damage the database.
            Exec("PRAGMA synchronous=NORMAL");
            if (walHook_) {
                Exec("PRAGMA wal_autocheckpoint=0");
                sqlite3_wal_hook(db_, &Store::OnWal, this);
            }
        }
        Exec("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, created INTEGER NOT NULL, network TEXT, "
             "social_id TEXT, state TEXT NOT NULL, reply_seq INTEGER NOT NULL DEFAULT 0)");
        // The index leaves out users without a network, so any number of them may exist, while a
        // linked social account belongs to one user.
        Exec("CREATE UNIQUE INDEX IF NOT EXISTS users_social ON users(network, social_id) WHERE network IS NOT NULL");
        Exec("CREATE TABLE IF NOT EXISTS tokens (digest TEXT PRIMARY KEY, user_id TEXT NOT NULL)");
        // Each user's replies carry their number in the user's order (users.reply_seq counts them), so that the
        // oldest go without an index of their own; the key is what a repeat looks up.
        Exec("CREATE TABLE IF NOT EXISTS replies (user_id TEXT NOT NULL, request_id TEXT NOT NULL, seq INTEGER NOT "
             "NULL, method TEXT NOT NULL, path TEXT NOT NULL, status INTEGER NOT NULL, body TEXT NOT NULL, PRIMARY "
             "KEY(user_id, request_id)) WITHOUT ROWID");
        // Has to follow the creation of users and replies: it reads both, and IF NOT EXISTS leaves
        // an older table with its old columns.
        UpgradeReplies();
        Exec("CREATE TABLE IF NOT EXISTS claims (market TEXT NOT NULL, transaction_id TEXT NOT NULL, user_id TEXT NOT "
             "NULL, time INTEGER NOT NULL, product_id TEXT NOT NULL DEFAULT '', PRIMARY KEY(market, transaction_id))");
        // Stores made before claims named their product.
        try {
            // Where the column exists already, as in a table just created above, this fails and
            // the error is dropped.
            Exec("ALTER TABLE claims ADD COLUMN product_id TEXT NOT NULL DEFAULT ''");
        } catch (const std::exception&) {
        }
        Exec("CREATE TABLE IF NOT EXISTS devices (user_id TEXT NOT NULL, device_id TEXT NOT NULL, "
             "notification_token TEXT NOT NULL, time INTEGER NOT NULL, PRIMARY KEY(user_id, device_id))");
    } catch (const StoreError& error) {
        // Read before the connection closes. The mask reduces an extended code to its primary one:
        // 267 & 0xff is 11, SQLITE_CORRUPT.
        int code = sqlite3_errcode(db_) & 0xff;
        // sqlite3_close refuses a connection that still has statements, so they are finalized
        // first.
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
        throw StoreError("the database " + path + " cannot be used (" + error.what() + ")",
                         code == SQLITE_NOTADB || code == SQLITE_CORRUPT);
    } catch (...) {
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
        throw;
    }
}

Store::~Store()
{
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Reads the connection's latest error, so call it right after the failing call, before anything
// else uses the connection.
void Store::Throw(const std::string& what)
{
    throw StoreError(what + ": " + sqlite3_errmsg(db_));
}

bool Store::HasColumn(const char* table, const char* column)
{
    Statement s(db_, Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
    return s.Bind(table).Bind(column).Step();
}

void Store::UpgradeReplies()
{
    // This first look spares an up-to-date store the write lock. The columns are checked again
    // inside the transaction, since another connection may have upgraded the store in between.
    if (HasColumn("replies", "seq") && HasColumn("users", "reply_seq"))
        return;
    // A store made before replies were numbered: each user's keep their order, numbered from 1.
    Exec("BEGIN IMMEDIATE");
    try {
        if (!HasColumn("users", "reply_seq"))
            Exec("ALTER TABLE users ADD COLUMN reply_seq INTEGER NOT NULL DEFAULT 0");
        if (!HasColumn("replies", "seq")) {
            Exec("CREATE TABLE replies_numbered (user_id TEXT NOT NULL, request_id TEXT NOT NULL, seq INTEGER NOT "
                 "NULL, method TEXT NOT NULL, path TEXT NOT NULL, status INTEGER NOT NULL, body TEXT NOT NULL, "
                 "PRIMARY KEY(user_id, request_id)) WITHOUT ROWID");
            // A user's replies with rowids 3, 8 and 9 become numbers 1, 2 and 3.
            Exec("INSERT INTO replies_numbered SELECT user_id, request_id, ROW_NUMBER() OVER (PARTITION BY user_id "
                 "ORDER BY rowid), method, path, status, body FROM replies");
            // The numbering has no gaps, so the count equals the highest number: with three
            // replies the next is 4. It has to run before the old table is dropped.
            Exec("UPDATE users SET reply_seq = (SELECT COUNT(*) FROM replies WHERE user_id = users.id)");
            Exec("DROP TABLE replies");
            Exec("ALTER TABLE replies_numbered RENAME TO replies");
        }
        Exec("COMMIT");
    } catch (...) {
        // A failing rollback is swallowed so that the rethrow below reports the original error.
        try {
            Exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

void Store::Exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        // SQLite allocated the message, so it is copied first and then freed with SQLite's own
        // function.
        sqlite3_free(error);
        throw StoreError(std::string("database error: ") + message);
    }
}

sqlite3_stmt* Store::Prepare(const char* sql)
{
    // The map compares the pointer, not the characters. Pass string literals only: a buffer built
    // at run time could reuse an address and get another query's statement.
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        Throw("database error");
    statements_[sql] = stmt;
    return stmt;
}

void Store::Run(const char* sql)
{
    // Kept prepared: these run several times in every write.
    Statement s(db_, Prepare(sql));
    s.Step();
}

void Store::Begin()
{
    // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A transaction
    // that began by reading could fail as busy at its first write if another connection had
    // committed meanwhile.
    Run("BEGIN IMMEDIATE");
}
void Store::BeginRead()
{
    // A plain BEGIN takes no lock yet; the snapshot is fixed by the first read after it.
    Run("BEGIN");
}
void Store::Commit()
{
    Run("COMMIT");
}
void Store::Rollback()
{
    Run("ROLLBACK");
}
void Store::Savepoint()
{
    Run("SAVEPOINT part");
}
void Store::ReleaseSavepoint()
{
    Run("RELEASE part");
}
void Store::RollbackToSavepoint()
{
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE has to follow.
    // With nested savepoints of this one name, both act on the innermost.
    Run("ROLLBACK TO part");
    Run("RELEASE part");
}

void Store::CreateUser(const std::string& userId, int64_t created, const std::string& state)
{
    // An id already in use breaks the primary key and throws. reply_seq starts at its default 0,
    // so the first reply gets number 1.
    Statement s(db_, Prepare("INSERT INTO users(id, created, state) VALUES(?, ?, ?)"));
    s.Bind(userId).Bind(created).Bind(state).Step();
}

bool Store::UserExists(const std::string& userId)
{
    Statement s(db_, Prepare("SELECT 1 FROM users WHERE id = ?"));
    return s.Bind(userId).Step();
}

std::optional<std::string> Store::UserForToken(const std::string& tokenDigest)
{
    Statement s(db_, Prepare("SELECT user_id FROM tokens WHERE digest = ?"));
    if (!s.Bind(tokenDigest).Step())
        return std::nullopt;
    return s.Text(0);
}

void Store::AddToken(const std::string& tokenDigest, const std::string& userId)
{
    Statement s(db_, Prepare("INSERT INTO tokens(digest, user_id) VALUES(?, ?)"));
    s.Bind(tokenDigest).Bind(userId).Step();
}

std::optional<std::string> Store::UserForSocial(const std::string& network, const std::string& socialId)
{
    Statement s(db_, Prepare("SELECT id FROM users WHERE network = ? AND social_id = ?"));
    if (!s.Bind(network).Bind(socialId).Step())
        return std::nullopt;
    return s.Text(0);
}

void Store::SetSocial(const std::string& userId, const std::string& network, const std::string& socialId)
{
    // Throws through the unique index when another user already holds this social account.
    Statement s(db_, Prepare("UPDATE users SET network = ?, social_id = ? WHERE id = ?"));
    s.Bind(network).Bind(socialId).Bind(userId).Step();
}

std::optional<std::string> Store::LoadState(const std::string& userId)
{
    Statement s(db_, Prepare("SELECT state FROM users WHERE id = ?"));
    if (!s.Bind(userId).Step())
        return std::nullopt;
    return s.Text(0);
}

bool Store::StateIs(const std::string& userId, const std::string& state, int64_t replySeq)
{
    Statement s(db_, Prepare("SELECT reply_seq, state FROM users WHERE id = ?"));
    if (!s.Bind(userId).Step())
        return false;
    // The number is compared first, so a mismatch skips the text. The view spares a copy of the
    // state and is read while the statement is still on its row.
    return s.Int(0) == replySeq && s.View(1) == state;
}

void Store::SaveState(const std::string& userId, const std::string& state)
{
    Statement s(db_, Prepare("UPDATE users SET state = ? WHERE id = ?"));
    s.Bind(state).Bind(userId).Step();
}

std::optional<StoredReply> Store::FindReply(const std::string& userId, const std::string& requestId)
{
    Statement s(db_, Prepare("SELECT method, path, status, body FROM replies WHERE user_id = ? AND request_id = ?"));
    if (!s.Bind(userId).Bind(requestId).Step())
        return std::nullopt;
    return StoredReply{s.Text(0), s.Text(1), (int)s.Int(2), s.Text(3)};
}

// Call it inside a transaction, or the new number and the reply commit separately. For an unknown
// user the update matches nothing and the select after it throws.
void Store::SaveReply(const std::string& userId, const std::string& requestId, const StoredReply& reply)
{
    // The user's row is written by the same command anyway: numbering the reply there costs no page of its own.
    // (No RETURNING: it would give the update a statement journal.)
    {
        Statement s(db_, Prepare("UPDATE users SET reply_seq = reply_seq + 1 WHERE id = ?"));
        s.Bind(userId).Step();
    }
    int64_t seq = 0;
    {
        Statement s(db_, Prepare("SELECT reply_seq FROM users WHERE id = ?"));
        if (!s.Bind(userId).Step())
            throw StoreError("no user " + userId + " to store a reply for");
        seq = s.Int(0);
    }
    InsertReply(userId, seq, requestId, reply);
}

int64_t Store::ReplySeq(const std::string& userId)
{
    Statement s(db_, Prepare("SELECT reply_seq FROM users WHERE id = ?"));
    if (!s.Bind(userId).Step())
        throw StoreError("no user " + userId);
    return s.Int(0);
}

std::vector<std::string> Store::ReplyIds(const std::string& userId)
{
    // There is no ORDER BY, so the sequence of the ids does not tell which reply is newest.
    Statement s(db_, Prepare("SELECT request_id FROM replies WHERE user_id = ?"));
    s.Bind(userId);
    std::vector<std::string> ids;
    while (s.Step())
        ids.push_back(s.Text(0));
    return ids;
}

// The caller supplies the number, and it should not skip any: pruning triggers on multiples of
// kPruneEvery, so a skipped multiple puts it off.
void Store::SaveReplyAt(const std::string& userId, int64_t seq, const std::string& requestId, const StoredReply& reply,
                        const std::string* state)
{
    // One update of the user's row (its state is most of it) for both.
    if (state) {
        Statement s(db_, Prepare("UPDATE users SET state = ?, reply_seq = ? WHERE id = ?"));
        s.Bind(*state).Bind(seq).Bind(userId).Step();
    } else {
        Statement s(db_, Prepare("UPDATE users SET reply_seq = ? WHERE id = ?"));
        s.Bind(seq).Bind(userId).Step();
    }
    // Tells whether the user exists, as an update of no row is no error in SQLite. It has to come
    // before InsertReply, whose statements overwrite the count.
    if (sqlite3_changes(db_) != 1)
        throw StoreError("no user " + userId + " to store a reply for");
    InsertReply(userId, seq, requestId, reply);
}

void Store::InsertReply(const std::string& userId, int64_t seq, const std::string& requestId, const StoredReply& reply)
{
    {
        // A repeat is answered from the stored reply before anything runs, so an id is never stored twice; were it
        // ever, the first answer stays. A plain insert also needs no statement journal.
        Statement s(db_, Prepare("INSERT OR IGNORE INTO replies(user_id, request_id, seq, method, path, status, body) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?)"));
        s.Bind(userId).Bind(requestId).Bind(seq).Bind(reply.method).Bind(reply.path).Bind((int64_t)reply.status);
        s.Bind(reply.body).Step();
    }
    // Once in kPruneEvery saves the user's oldest go: at most kPruneEvery - 1 replies more than kept stay.
    if (seq % kPruneEvery != 0 || seq <= kRepliesKept)
        return;
    // Number 512 is a multiple of 32 above 500, so replies up to 12 go and 13 to 512 stay. The
    // next pruning is at 544, just before which 531 are stored.
    Statement prune(db_, Prepare("DELETE FROM replies WHERE user_id = ? AND seq <= ?"));
    prune.Bind(userId).Bind(seq - kRepliesKept).Step();
}

std::optional<std::string> Store::ClaimOwner(const std::string& market, const std::string& transactionId)
{
    // Market and transaction id form the key together, so the same id in two markets is two
    // separate claims.
    Statement s(db_, Prepare("SELECT user_id FROM claims WHERE market = ? AND transaction_id = ?"));
    if (!s.Bind(market).Bind(transactionId).Step())
        return std::nullopt;
    return s.Text(0);
}

std::optional<std::string> Store::ClaimProduct(const std::string& market, const std::string& transactionId)
{
    Statement s(db_, Prepare("SELECT product_id FROM claims WHERE market = ? AND transaction_id = ?"));
    if (!s.Bind(market).Bind(transactionId).Step())
        return std::nullopt;
    return s.Text(0);
}

void Store::SaveClaim(const std::string& market, const std::string& transactionId, const std::string& userId,
                      int64_t time, const std::string& productId)
{
    // A plain insert on purpose of the key: claiming the same transaction again throws and the
    // first owner stays.
    Statement s(db_,
                Prepare("INSERT INTO claims(market, transaction_id, user_id, time, product_id) VALUES(?, ?, ?, ?, ?)"));
    s.Bind(market).Bind(transactionId).Bind(userId).Bind(time).Bind(productId).Step();
}

void Store::SaveDevice(const std::string& userId, const std::string& deviceId, const std::string& notificationToken,
                       int64_t time)
{
    // A user's device has one row, so a later save replaces both its token and its time. The same
    // device id under another user is a row of its own.
    Statement s(db_, Prepare("INSERT OR REPLACE INTO devices(user_id, device_id, notification_token, time) "
                             "VALUES(?, ?, ?, ?)"));
    s.Bind(userId).Bind(deviceId).Bind(notificationToken).Bind(time).Step();
}

std::optional<std::string> Store::DeviceToken(const std::string& userId, const std::string& deviceId)
{
    Statement s(db_, Prepare("SELECT notification_token FROM devices WHERE user_id = ? AND device_id = ?"));
    if (!s.Bind(userId).Bind(deviceId).Step())
        return std::nullopt;
    return s.Text(0);
}

int64_t Store::CountUsers()
{
    Statement s(db_, Prepare("SELECT COUNT(*) FROM users"));
    s.Step();
    return s.Int(0);
}

int64_t Store::DataVersion()
{
    // Compare the value only with an earlier one from this same connection; its own commits do not
    // move it.
    Statement s(db_, Prepare("PRAGMA data_version"));
    s.Step();
    return s.Int(0);
}

void Store::LimitLog(int frames)
{
    int64_t pageSize = 0;
    {
        Statement s(db_, Prepare("PRAGMA page_size"));
        s.Step();
        pageSize = s.Int(0);
    }
    // A frame is a page with a header of 24 bytes; the log's own header is 32.
    std::string sql = "PRAGMA journal_size_limit=" + std::to_string(32 + (int64_t)frames * (pageSize + 24));
    Exec(sql.c_str());
}

// Call it with no transaction open on this connection, or SQLite reports the database as locked
// and this throws.
int Store::Checkpoint(CheckpointMode mode, int* copied)
{
    int log = 0;
    int done = 0;
    int how = mode == CheckpointMode::Restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, how, &log, &done);
    // SQLite sets both counts to -1 when it has none to give, as outside WAL mode. The copied
    // count is raised to 0, while the returned one stays -1.
    if (copied)
        *copied = std::max(0, done);
    // Busy: another checkpoint ran, or readers stayed past the busy timeout; the next one goes on from here.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Throw("checkpoint failed");
    return log;
}

int Store::OnWal(void* self, sqlite3*, const char*, int frames)
{
    // Runs inside the commit, on the committing thread. The hook must not throw, since the
    // exception would have to pass through SQLite's C code, and a result other than SQLITE_OK
    // would surface as the commit's error.
    static_cast<Store*>(self)->walHook_(frames);
    return SQLITE_OK;
}

// An in-memory database belongs to its connection, so a second one would see different data; a
// maximum of 0 is raised to 1. max_ tests path_, initialized before it, because the parameter has
// been moved from by then.
StorePool::StorePool(std::string path, size_t maxConnections, Store::WalHook walHook)
    : path_(std::move(path)), max_(path_ == ":memory:" ? 1 : std::max<size_t>(1, maxConnections)),
      walHook_(std::move(walHook))
{
    // all_ owns the connections and idle_ only points at them; growing all_ moves the owning
    // pointers, not the stores.
    all_.push_back(std::make_unique<Store>(path_, walHook_));
    idle_.push_back(all_.back().get());
}

StorePool::Lease::~Lease()
{
    // A lease that was moved from holds null and returns nothing. End any transaction before the
    // lease ends, because the connection goes back as it is.
    if (store_)
        pool_->Release(store_);
}

// A thread that already holds the only connection and asks for another waits for itself.
StorePool::Lease StorePool::Acquire()
{
    std::unique_lock lock(mutex_);
    while (idle_.empty()) {
        if (all_.size() < max_) {
            // The new store goes straight to the caller without entering idle_. If opening it
            // throws, all_ is unchanged.
            all_.push_back(std::make_unique<Store>(path_, walHook_));
            return Lease(*this, all_.back().get());
        }
        // The loop checks again after waking, since a wake-up may be spurious or another thread
        // may have taken the connection first.
        freed_.wait(lock);
    }
    Store* store = idle_.back();
    idle_.pop_back();
    return Lease(*this, store);
}

void StorePool::Release(Store* store)
{
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(store);
    }
    // One connection came free, so one waiter is woken, after the lock is released so that it can
    // take it at once.
    freed_.notify_one();
}

} // namespace Devserver
