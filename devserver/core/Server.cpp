#include "devserver/core/Server.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "devserver/core/ServerSupport.h"
#include "devserver/core/Sha256.h"

#ifndef DEVSERVER_CONTENT_DIR
#define DEVSERVER_CONTENT_DIR "devserver/content"
#endif

namespace Devserver {

using nlohmann::json;

namespace {

// Connections at most: one per worker thread of the HTTP listener, with room to spare.
constexpr size_t kMaxConnections = 32;
// Write-ahead log frames (pages) after which the checkpointer is woken early.
constexpr int kCheckpointFrames = 1000;
// Checkpoints run at least this often.
constexpr auto kCheckpointPeriod = std::chrono::seconds(1);
// Before a long log is started over with the writes held, passes that hold no one copy what came meanwhile, at
// most this many, until no more than kHeldFrames are left for the held one.
constexpr int kCatchUpPasses = 3;
constexpr int kHeldFrames = 256;
constexpr size_t kCachedPlayers = 10000;
constexpr size_t kCachedTokens = 100000;
// A slot holding more reply ids than this (most of them pruned from the store) is read again.
constexpr size_t kSlotReplyIds = 2048;
// Runs of a command whose player was changed from outside meanwhile, at most.
constexpr int kCommandAttempts = 3;

// Thrown in a write whose player the store no longer holds as it was read.
struct StalePlayer
{};

bool IsConnectionStatus(int status)
{
    static const int set[] = {407, 408, 429, 451, 502, 503, 504, 511};
    return std::find(std::begin(set), std::end(set), status) != std::end(set);
}

// The reads of one request share one read transaction: the connection takes its locks and looks at what other
// connections wrote once, not at every statement. It ends before anything is written.
class ReadTransaction
{
public:
    explicit ReadTransaction(Store& store) : store_(&store) { store_->BeginRead(); }
    ~ReadTransaction() { End(); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    void End()
    {
        if (Store* store = std::exchange(store_, nullptr)) {
            try {
                store->Rollback();
            } catch (...) {
            }
        }
    }

private:
    Store* store_;
};

// A read transaction on a connection of the pool, begun only when first asked for.
class LazyRead
{
public:
    explicit LazyRead(StorePool& pool) : pool_(pool) {}
    Store& operator()()
    {
        if (!lease_) {
            lease_.emplace(pool_.Acquire());
            reads_.emplace(**lease_);
        }
        return **lease_;
    }

private:
    StorePool& pool_;
    std::optional<StorePool::Lease> lease_;
    std::optional<ReadTransaction> reads_;
};

template <typename Handler> struct Route
{
    const char* method;
    std::vector<const char*> pattern; // "*" matches any one segment
    Handler handler;
};

// Finds the route for the segments; 404 when no pattern fits, 405 when only the method is wrong.
template <typename AnyRoute>
const AnyRoute& Match(const std::vector<AnyRoute>& routes, const std::vector<std::string>& segments, size_t offset,
                      const std::string& method, std::vector<std::string>& args)
{
    std::string allowed;
    for (const AnyRoute& route : routes) {
        if (route.pattern.size() != segments.size() - offset)
            continue;
        bool fits = true;
        std::vector<std::string> captured;
        for (size_t i = 0; i < route.pattern.size() && fits; ++i) {
            const std::string& segment = segments[offset + i];
            if (std::string(route.pattern[i]) == "*") {
                if (segment.empty())
                    fits = false;
                captured.push_back(segment);
            } else if (segment != route.pattern[i]) {
                fits = false;
            }
        }
        if (!fits)
            continue;
        if (method == route.method) {
            args = std::move(captured);
            return route;
        }
        allowed += allowed.empty() ? route.method : std::string(", ") + route.method;
    }
    if (!allowed.empty())
        Refuse(405, "method_not_allowed", "Use " + allowed + " here");
    Refuse(404, "not_found", "No such endpoint");
}

} // namespace

struct Server::UserRoute
{
    const char* method;
    std::vector<const char*> pattern; // "*" matches any one segment
    json (Server::*handler)(Context&);
    // Reads or writes the store beyond the player's own rows (social links, devices, shop claims): it runs in the
    // write, where what it checks cannot change before the commit.
    bool inWrite = false;
};

class Server::PlayerGuard
{
public:
    PlayerGuard(Server& server, const std::string& userId)
    {
        {
            std::lock_guard lock(server.slotsMutex_);
            auto& slots = server.slots_;
            auto found = slots.find(userId);
            if (found == slots.end()) {
                // A plain bound on memory: the slots no one holds go (only a guard copies one, under this lock).
                if (slots.size() >= kCachedPlayers)
                    std::erase_if(slots, [](const auto& entry) { return entry.second.use_count() == 1; });
                found = slots.emplace(userId, std::make_shared<PlayerSlot>()).first;
            }
            slot_ = found->second;
        }
        slot_->mutex.lock();
    }
    ~PlayerGuard() { slot_->mutex.unlock(); }
    PlayerGuard(const PlayerGuard&) = delete;
    PlayerGuard& operator=(const PlayerGuard&) = delete;
    PlayerSlot* operator->() const { return slot_.get(); }
    PlayerSlot& operator*() const { return *slot_; }

private:
    std::shared_ptr<PlayerSlot> slot_;
};

Server::Server(ServerOptions options) : options_(std::move(options))
{
    std::string folder = options_.contentFolder.empty() ? DefaultContentFolder() : options_.contentFolder;
    content_ = Content::Load(folder);
    bool file = options_.databasePath != ":memory:";
    Store::WalHook walHook;
    if (file) {
        const int wakeAt = std::max(1, std::min(kCheckpointFrames, options_.walResetFrames));
        walHook = [this, wakeAt](int frames) {
            walFrames_.store(frames, std::memory_order_relaxed);
            // Counted from what the last checkpoint left: a log that only grows must not wake it at every commit.
            int left = checkpointLeft_.load(std::memory_order_relaxed);
            if (frames < left)
                left = 0; // the log started over
            if (frames - left < wakeAt)
                return;
            checkpointLeft_.store(frames, std::memory_order_relaxed);
            {
                std::lock_guard lock(checkpointMutex_);
                checkpointDue_ = true;
            }
            checkpointWake_.notify_one();
        };
    }
    stores_ = std::make_unique<StorePool>(options_.databasePath, kMaxConnections, walHook);
    if (file) {
        writer_ = std::make_unique<Store>(options_.databasePath, walHook);
        // The writer starts the log over after a restarting checkpoint; a log grown in a burst shrinks then.
        writer_->LimitLog(2 * options_.walResetFrames);
    }
    random_.seed(options_.seed != 0 ? options_.seed : std::random_device{}());
    if (file) {
        writerThread_ = std::thread([this] { RunWriter(); });
        checkpointer_ = std::thread([this] { RunCheckpoints(); });
    }
}

Server::~Server()
{
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_one();
    if (checkpointer_.joinable())
        checkpointer_.join();
    {
        std::lock_guard lock(writeMutex_);
        writerStopping_ = true;
    }
    writeWake_.notify_one();
    if (writerThread_.joinable())
        writerThread_.join();
}

void Server::RunCheckpoints()
{
    std::unique_lock lock(checkpointMutex_);
    while (true) {
        checkpointWake_.wait_for(lock, kCheckpointPeriod, [this] { return checkpointDue_ || stopping_; });
        bool stop = stopping_;
        checkpointDue_ = false;
        lock.unlock();
        try {
            // The passive pass copies nearly all without holding anyone up; a log copied to its end starts over at
            // the next write by itself. Under a steady stream of writes it never is, so a long log is then started
            // over with the writes held. The writes wait for that copy and its two syncs: what the held pass copies
            // is made small first, by passes that hold no one.
            int copied = 0;
            int frames = stores_->Acquire()->Checkpoint(Store::CheckpointMode::Passive, &copied);
            if (frames >= options_.walResetFrames) {
                // Frames committed since the pass began; none once the log started over (it counts from 0 again).
                auto left = [&] { return std::max(0, walFrames_.load(std::memory_order_relaxed) - copied); };
                // Not past the size the log's file is cut back to: slow passes must not let it grow on.
                auto within = [&] { return walFrames_.load(std::memory_order_relaxed) < 2 * options_.walResetFrames; };
                for (int pass = 0; pass < kCatchUpPasses && left() > kHeldFrames && within(); ++pass) {
                    const int before = left();
                    frames = stores_->Acquire()->Checkpoint(Store::CheckpointMode::Passive, &copied);
                    // A pass as long as the one before leaves as much: the writes outrun the copying.
                    if (left() >= before)
                        break;
                }
                if (left() > 0)
                    HoldWrites([&] { frames = writer_->Checkpoint(Store::CheckpointMode::Restart); });
            }
            checkpointLeft_.store(std::max(0, frames), std::memory_order_relaxed);
        } catch (const std::exception& error) {
            Log(std::string("checkpoint failed: ") + error.what());
        }
        if (stop)
            return;
        lock.lock();
    }
}

void Server::HoldWrites(const std::function<void()>& work)
{
    std::unique_lock lock(writeMutex_);
    // Ahead of the writes that queue meanwhile: none of them starts a batch before this has run.
    ++holdsWaiting_;
    batchDone_.wait(lock, [this] { return !leading_; });
    --holdsWaiting_;
    leading_ = true;
    lock.unlock();
    auto release = [this] {
        {
            std::lock_guard relock(writeMutex_);
            leading_ = false;
        }
        batchDone_.notify_all();
        writeWake_.notify_one();
    };
    try {
        work();
    } catch (...) {
        release();
        throw;
    }
    release();
}

void Server::Write(Store* own, const std::function<void(Store&)>& job)
{
    if (!writer_) {
        // One connection for everything (in memory): the write runs on it, in its own transaction.
        std::optional<StorePool::Lease> lease;
        if (!own) {
            lease.emplace(stores_->Acquire());
            own = &**lease;
        }
        std::lock_guard lock(writeMutex_);
        StoreTransaction transaction(*own);
        job(*own);
        transaction.Commit();
        return;
    }
    // Writes that arrive while a batch commits wait and go together in the next one: one commit for all.
    WriteJob mine{&job, nullptr};
    {
        std::lock_guard lock(writeMutex_);
        queue_.push_back(&mine);
    }
    writeWake_.notify_one();
    mine.done.acquire();
    if (mine.error)
        std::rethrow_exception(mine.error);
}

void Server::RunWriter()
{
    std::vector<WriteJob*> batch;
    std::unique_lock lock(writeMutex_);
    while (true) {
        // A held write (a checkpoint starting the log over) goes first; the queue is done before the stop.
        writeWake_.wait(lock, [this] {
            return (!queue_.empty() && !leading_ && holdsWaiting_ == 0) || (writerStopping_ && queue_.empty());
        });
        if (queue_.empty())
            return;
        leading_ = true;
        batch.swap(queue_);
        lock.unlock();
        RunBatch(batch);
        // A job's owner may be gone once it is released.
        for (WriteJob* job : batch)
            job->done.release();
        batch.clear();
        lock.lock();
        leading_ = false;
        batchDone_.notify_all();
    }
}

void Server::RunBatch(const std::vector<WriteJob*>& batch)
{
    Store& writer = *writer_;
    try {
        StoreTransaction transaction(writer);
        // Only another connection's commit moves the version: until one does, the store holds what the slots say.
        const int64_t version = writer.DataVersion();
        storeChanged_ = version != storeVersion_;
        storeVersion_ = version;
        if (batch.size() == 1) {
            // Alone in the batch: a refused job rolls the whole transaction back, which is all it wrote.
            try {
                (*batch.front()->run)(writer);
            } catch (...) {
                batch.front()->error = std::current_exception();
                return;
            }
            transaction.Commit();
            return;
        }
        // Each job in a savepoint of its own, so that a refused one leaves the others.
        for (WriteJob* job : batch) {
            writer.Savepoint();
            try {
                (*job->run)(writer);
                writer.ReleaseSavepoint();
            } catch (...) {
                job->error = std::current_exception();
                writer.RollbackToSavepoint();
            }
        }
        transaction.Commit();
    } catch (...) {
        // The transaction itself failed: nothing of the batch is stored.
        for (WriteJob* job : batch)
            if (!job->error)
                job->error = std::current_exception();
    }
}

std::shared_ptr<const Server::CachedPlayer> Server::CachePlayer(const std::string& userId, std::string text,
                                                                PlayerRecord player)
{
    auto entry = std::make_shared<const CachedPlayer>(std::move(text), std::move(player));
    std::lock_guard lock(cacheMutex_);
    // A plain bound on memory; a busy local server holds far fewer players.
    if (cache_.size() >= kCachedPlayers && !cache_.count(userId))
        cache_.clear();
    cache_[userId] = entry;
    return entry;
}

const std::string& Server::CachedPlayer::StateAnswer(const Server& server) const
{
    std::call_once(built_, [&] { answer_ = server.StateText(player); });
    return answer_;
}

Server::Controls Server::ReadControls() const
{
    std::lock_guard lock(controlMutex_);
    return {clockOffset_, requiredVersion_, suggestedVersion_};
}

std::string Server::DefaultContentFolder()
{
    return DEVSERVER_CONTENT_DIR;
}

int Server::CompareVersions(const std::string& a, const std::string& b)
{
    auto parts = [](const std::string& text) {
        std::vector<int64_t> numbers;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('.', start);
            std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            int64_t value = 0;
            std::from_chars(part.data(), part.data() + part.size(), value);
            numbers.push_back(value);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        while (!numbers.empty() && numbers.back() == 0)
            numbers.pop_back();
        return numbers;
    };
    auto x = parts(a), y = parts(b);
    if (x < y)
        return -1;
    return x == y ? 0 : 1;
}

double Server::ParseZone(const std::string& text)
{
    std::string normal = text;
    std::replace(normal.begin(), normal.end(), ',', '.');
    double hours = 0;
    auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), hours);
    if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(hours) || hours < -14 || hours > 14)
        return 0;
    return hours;
}

void Server::Log(const std::string& line) const
{
    if (options_.log)
        options_.log(line);
}

void Server::LogRequest(const std::string& method, const std::string& path, int status) const
{
    // The query never reaches the log; a token put in the path is masked wherever it stands.
    Log(method + " " + MaskTokens(path) + " " + std::to_string(status));
}

Response Server::Handle(const Request& request, int64_t nowMs)
{
    Controls controls = ReadControls();
    Context context{request, nowMs + controls.clockOffset};
    Response response;
    try {
        response = Dispatch(context);
    } catch (const ApiError& error) {
        response = JsonResponse(error.status, ErrorBody(error.code, error.message));
        if (error.status == 403 && error.code == "update_required")
            response.headers.emplace("Melko-Required-Version", ReadControls().requiredVersion);
    } catch (const std::exception& error) {
        Log(std::string("internal error: ") + error.what());
        response = JsonResponse(500, ErrorBody("internal_error", "The server failed to handle the request"));
    }
    response.headers.emplace("Melko-Server-Time", std::to_string(context.now));
    std::string version = request.Header("Melko-Client-Version");
    if (response.status / 100 == 2 && !controls.suggestedVersion.empty() && !version.empty() &&
        CompareVersions(version, controls.suggestedVersion) < 0)
        response.headers.emplace("Melko-Suggested-Version", controls.suggestedVersion);
    LogRequest(request.method, request.path, response.status);
    return response;
}

Response Server::Dispatch(Context& context)
{
    const Request& request = context.request;
    if (request.body.size() > kMaxBodyBytes)
        Refuse(413, "body_too_large", "The body is larger than 1 MB");
    context.segments = SplitPath(request.path);
    const auto& segments = context.segments;
    if (segments.empty())
        Refuse(404, "not_found", "No such endpoint");

    if (segments[0] == "test") {
        if (!options_.testMode)
            Refuse(404, "not_found", "No such endpoint");
        return HandleTestControl(context);
    }

    std::string requiredVersion;
    {
        std::unique_lock lock(controlMutex_);
        if (failCount_ > 0) {
            --failCount_;
            int status = failStatus_;
            lock.unlock();
            return JsonResponse(status, ErrorBody("injected_failure", "Failed on purpose by the test controls"));
        }
        requiredVersion = requiredVersion_;
    }

    std::string version = request.Header("Melko-Client-Version");
    if (!requiredVersion.empty() && !version.empty() && CompareVersions(version, requiredVersion) < 0)
        Refuse(403, "update_required", "This game version is too old");

    if (segments[0] == "users") {
        if (segments.size() < 3)
            Refuse(404, "not_found", "No such endpoint");
        return HandleUser(context);
    }

    if (segments[0] == "signup") {
        using Handler = json (Server::*)(Context&);
        static const std::vector<Route<Handler>> routes = {
            {"POST", {"guest"}, &Server::SignUpGuest},
            {"POST", {"social"}, &Server::SignUpSocial},
        };
        const auto& route = Match(routes, segments, 1, request.method, context.args);
        json body;
        Write(nullptr, [&](Store& writer) {
            context.store = &writer;
            body = (this->*route.handler)(context);
        });
        return JsonResponse(200, Dump(body));
    }

    if (segments[0] == "blueprints") {
        if (request.method != "GET")
            Refuse(405, "method_not_allowed", "Use GET here");
        if (segments.size() == 2) {
            auto it = content_.blueprints.find(segments[1]);
            if (it == content_.blueprints.end())
                Refuse(404, "unknown_blueprint", "No such blueprint");
            return JsonResponse(200, Dump(it->second.document));
        }
        if (segments.size() != 1)
            Refuse(404, "not_found", "No such endpoint");
        std::vector<std::string> ids = request.Params("id");
        if (ids.size() > kMaxBlueprintIds)
            Refuse(400, "too_many_ids", "Ask for at most 200 blueprints at a time");
        json list = json::array();
        for (const std::string& id : ids) {
            auto it = content_.blueprints.find(id);
            if (it != content_.blueprints.end())
                list.push_back(it->second.document);
        }
        return JsonResponse(200, Dump(list));
    }

    if (segments[0] == "assets" && segments.size() == 5 && segments[1] == "ironsource" && segments[4] == "appid") {
        if (request.method != "GET")
            Refuse(405, "method_not_allowed", "Use GET here");
        const std::string& platform = segments[2];
        const std::string& build = segments[3];
        if ((platform != "android" && platform != "ios") || (build != "test" && build != "prod"))
            Refuse(404, "not_found", "No app id for this platform");
        Response response;
        response.status = 200;
        response.body = "local-" + platform + "-" + build + "-appid";
        response.headers.emplace("Content-Type", "text/plain");
        return response;
    }

    Refuse(404, "not_found", "No such endpoint");
}

void Server::Authorize(const Context& context, Store& store, const std::string& tokenDigest)
{
    auto owner = store.UserForToken(tokenDigest);
    if (!owner || *owner != context.userId)
        Refuse(401, "unauthorized", "The access token does not belong to this user");
}

void Server::LoadPlayer(Context& context, Store& store)
{
    auto text = store.LoadState(context.userId);
    if (!text)
        Refuse(401, "unauthorized", "Unknown user");
    std::shared_ptr<const CachedPlayer> cached;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(context.userId);
        if (it != cache_.end())
            cached = it->second;
    }
    if (cached && cached->text == *text) {
        context.player = cached->player;
        context.cached = std::move(cached);
        return;
    }
    json stored = json::parse(*text, nullptr, false);
    // Never answer (and so overwrite) a stored player that cannot be read.
    if (stored.is_discarded() || !stored.is_object())
        throw std::runtime_error("the stored player " + context.userId + " cannot be read");
    context.player = PlayerRecord::FromJson(stored);
    context.cached = CachePlayer(context.userId, std::move(*text), context.player);
}

Response Server::HandleUser(Context& context)
{
    const Request& request = context.request;
    context.userId = context.segments[1];
    auto token = request.Param("access_token");
    if (!token || token->empty())
        Refuse(401, "unauthorized", "An access token is required");
    context.token = *token;
    const std::string digest = Sha256::Hex(*token);
    if (request.method != "POST" && request.method != "PUT")
        return HandleUserRead(context, digest);
    return HandleUserWrite(context, digest);
}

void Server::AuthorizeCommand(const Context& context, const std::function<Store&()>& store,
                              const std::string& tokenDigest)
{
    std::optional<bool> known;
    {
        std::lock_guard lock(tokensMutex_);
        auto it = tokenOwners_.find(tokenDigest);
        if (it != tokenOwners_.end())
            known = it->second == context.userId;
    }
    if (known) {
        if (!*known)
            Refuse(401, "unauthorized", "The access token does not belong to this user");
        return;
    }
    Authorize(context, store(), tokenDigest);
    std::lock_guard lock(tokensMutex_);
    if (tokenOwners_.size() >= kCachedTokens)
        tokenOwners_.clear();
    tokenOwners_.emplace(tokenDigest, context.userId);
}

void Server::LoadSlot(Context& context, PlayerSlot& slot, Store& store)
{
    LoadPlayer(context, store);
    slot.current = context.cached;
    slot.replySeq = store.ReplySeq(context.userId);
    slot.replyIds.clear();
    for (const std::string& id : store.ReplyIds(context.userId))
        slot.replyIds.insert(std::hash<std::string>{}(id));
    slot.loaded = true;
}

bool Server::WriteOnSlot(const Context& context, PlayerSlot& slot, int attempt, const std::function<void(Store&)>& job)
{
    const std::shared_ptr<const CachedPlayer> base = slot.current;
    try {
        Write(nullptr, [&](Store& writer) {
            if (storeChanged_ && !writer.StateIs(context.userId, base->text, slot.replySeq))
                throw StalePlayer{};
            job(writer);
        });
        return true;
    } catch (const StalePlayer&) {
        slot.loaded = false;
        if (attempt == kCommandAttempts)
            throw std::runtime_error("the stored player " + context.userId + " keeps changing");
        return false;
    } catch (...) {
        // Whatever the store holds now is read again.
        slot.loaded = false;
        throw;
    }
}

Response Server::HandleUserWrite(Context& context, const std::string& tokenDigest)
{
    // Read and routed here, beside the other players' commands, on the player as last committed; the write only
    // checks that the store still holds that player and stores what came out. Locks in this order only: the
    // player, a connection, the writes. A token is checked before the player's lock is taken.
    const Request& request = context.request;
    std::string requestId = request.Header("Melko-Request-Id");
    bool replayable = !requestId.empty();
    const size_t idHash = std::hash<std::string>{}(requestId);
    {
        // Before the player's lock, and done with the connection before it waits for that.
        LazyRead store(*stores_);
        auto open = [&]() -> Store& { return store(); };
        AuthorizeCommand(context, open, tokenDigest);
    }
    PlayerGuard slot(*this, context.userId);
    for (int attempt = 1;; ++attempt) {
        {
            // The store is read only for what the slot does not know.
            LazyRead store(*stores_);
            if (!slot->loaded)
                LoadSlot(context, *slot, store());
            if (replayable && slot->replyIds.count(idHash)) {
                if (auto stored = store().FindReply(context.userId, requestId)) {
                    if (stored->method != request.method || stored->path != request.path)
                        Refuse(409, "request_id_reused", "This request id was used for another request");
                    return JsonResponse(stored->status, stored->body);
                }
            }
        }
        context.player = slot->current->player;
        context.cached.reset();
        context.store = nullptr;
        context.changed = false;
        context.replyText.clear();
        int64_t accepted = AcceptedClientTime(context);
        std::optional<ApiError> refused;
        auto keepRefusal = [&](const ApiError& error) {
            // A refusal is kept for a repeat; what the command did is not stored.
            if (!replayable || error.status == 401 || error.status == 405 || IsConnectionStatus(error.status))
                return false;
            refused = error;
            return true;
        };
        std::string state, reply;
        auto finish = [&](const json& body) {
            if (!request.Header("Melko-Client-Time").empty())
                context.player.lastClientTime = std::max(context.player.lastClientTime, accepted);
            state = context.player.ToText();
            reply = context.replyText.empty() ? Dump(body) : std::move(context.replyText);
        };
        const UserRoute* route = nullptr;
        try {
            route = &MatchUserRoute(context);
            if (!route->inWrite)
                finish((this->*route->handler)(context));
        } catch (const ApiError& error) {
            if (!keepRefusal(error))
                throw;
        }
        const int64_t seq = slot->replySeq + 1;
        auto saveRefusal = [&](Store& writer) {
            writer.SaveReplyAt(
                context.userId, seq, requestId,
                {request.method, request.path, refused->status, ErrorBody(refused->code, refused->message)});
        };
        // Changed from outside since it was read: read again and run the command on that.
        if (!WriteOnSlot(context, *slot, attempt, [&](Store& writer) {
                if (refused) {
                    saveRefusal(writer);
                    return;
                }
                if (route->inWrite) {
                    context.store = &writer;
                    if (replayable)
                        writer.Savepoint();
                    try {
                        finish((this->*route->handler)(context));
                    } catch (const ApiError& error) {
                        if (!keepRefusal(error))
                            throw;
                        // What it wrote is undone; the refusal is stored in the same commit.
                        writer.RollbackToSavepoint();
                        saveRefusal(writer);
                        return;
                    }
                    if (replayable)
                        writer.ReleaseSavepoint();
                }
                if (replayable)
                    writer.SaveReplyAt(context.userId, seq, requestId, {request.method, request.path, 200, reply},
                                       &state);
                else
                    writer.SaveState(context.userId, state);
            }))
            continue;
        if (replayable) {
            slot->replySeq = seq;
            slot->replyIds.insert(idHash);
            if (slot->replyIds.size() > kSlotReplyIds)
                slot->loaded = false;
        }
        if (refused)
            throw *refused;
        slot->current = CachePlayer(context.userId, std::move(state), std::move(context.player));
        return JsonResponse(200, std::move(reply));
    }
}

Response Server::HandleUserRead(Context& context, const std::string& tokenDigest)
{
    // No lock of the player: the reads see one snapshot of the store.
    {
        auto store = stores_->Acquire();
        context.store = &*store;
        ReadTransaction reads(*store);
        Authorize(context, *store, tokenDigest);
        LoadPlayer(context, *store);
        // Reads store nothing unless they changed the player.
        json body = RunUserRoute(context);
        if (!context.changed) {
            std::string reply = context.replyText.empty() ? Dump(body) : std::move(context.replyText);
            return JsonResponse(200, std::move(reply));
        }
    }
    // A read that changes the player (a new login day, a challenge assigned) runs again with the player's lock, on
    // the player as last committed: a command stored since the snapshot is not overwritten.
    context.store = nullptr;
    context.changed = false;
    context.replyText.clear();
    PlayerGuard slot(*this, context.userId);
    for (int attempt = 1;; ++attempt) {
        if (!slot->loaded) {
            auto store = stores_->Acquire();
            ReadTransaction reads(*store);
            LoadSlot(context, *slot, *store);
        }
        context.player = slot->current->player;
        context.cached = slot->current;
        context.changed = false;
        context.replyText.clear();
        json body = RunUserRoute(context);
        std::string reply = context.replyText.empty() ? Dump(body) : std::move(context.replyText);
        if (!context.changed)
            return JsonResponse(200, std::move(reply));
        std::string state = context.player.ToText();
        // Changed from outside since it was read: read again.
        if (!WriteOnSlot(context, *slot, attempt, [&](Store& writer) { writer.SaveState(context.userId, state); }))
            continue;
        slot->current = CachePlayer(context.userId, std::move(state), std::move(context.player));
        return JsonResponse(200, std::move(reply));
    }
}

const Server::UserRoute& Server::MatchUserRoute(Context& context) const
{
    static const std::vector<UserRoute> routes = {
        {"PUT", {"social", "link"}, &Server::LinkSocial, true},
        {"GET", {"state"}, &Server::GetState},
        {"POST", {"profile"}, &Server::CreateProfile},
        {"POST", {"devices"}, &Server::RegisterDevice, true},
        {"PUT", {"preferences", "*"}, &Server::SetPreference},
        {"PUT", {"islands", "*", "activate"}, &Server::ActivateIsland},
        {"PUT", {"stages", "*", "activate"}, &Server::ActivateStage},
        {"PUT", {"stages", "*", "complete"}, &Server::CompleteStage},
        {"PUT", {"spots", "*", "activate"}, &Server::ActivateSpot},
        {"PUT", {"capsules", "*", "activate"}, &Server::ActivateCapsule},
        {"PUT", {"capsules", "*", "accelerate"}, &Server::AccelerateCapsule},
        {"PUT", {"capsules", "*", "collect"}, &Server::CollectCapsule},
        {"PUT", {"inventory", "*", "sell"}, &Server::SellModel},
        {"PUT", {"inventory", "*", "place", "*"}, &Server::PlaceModel},
        {"GET", {"challenge"}, &Server::GetChallenge},
        {"PUT", {"challenge"}, &Server::CompleteChallenge},
        {"POST", {"challenge", "extendTime"}, &Server::ExtendChallengeTime},
        {"POST", {"cheats", "addFunds"}, &Server::CheatAddFunds},
        {"GET", {"cheats", "challenge", "*"}, &Server::CheatChallenge},
        {"GET", {"shop", "*"}, &Server::ShopList},
        {"GET", {"shop", "*", "product", "*"}, &Server::ShopProduct},
        {"POST", {"shop", "*", "reclaim"}, &Server::ShopClaim, true},
    };
    return Match(routes, context.segments, 2, context.request.method, context.args);
}

json Server::RunUserRoute(Context& context)
{
    return (this->*MatchUserRoute(context).handler)(context);
}

} // namespace Devserver
