#pragma once
// The game server's core: one request in, one response out, over a SQLite store.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <semaphore>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/core/Content.h"
#include "devserver/core/PlayerRecord.h"
#include "devserver/core/Request.h"
#include "devserver/core/Response.h"
#include "devserver/core/Store.h"

namespace Devserver {

class JsonWriter;

struct ServerOptions
{
    // A database file, or ":memory:".
    std::string databasePath = ":memory:";
    // The content folder; empty means the one in the source tree.
    std::string contentFolder;
    // Cheats, test receipts and sign-in tokens, and the test controls.
    bool testMode = false;
    // Seed for coin rolls and challenge picks; 0 picks one at random.
    uint64_t seed = 0;
    // The write-ahead log of a database file is started over with the writes held once a checkpoint finds this
    // many frames (pages of 4 KB) in it and could not copy them all; the writes wait meanwhile (for the last
    // copying and two syncs), so rarely: steady writes reach it about once a second. A log copied to its end
    // starts over at the next write without holding anyone.
    int walResetFrames = 32768;
    // One line per request (method, path without query, status); none when empty.
    std::function<void(const std::string&)> log;
};

// A refusal: status, a stable error code and a message for people.
struct ApiError
{
    int status;
    std::string code;
    std::string message;
};

class Server
{
public:
    // Largest accepted request body.
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    // How far a client clock may run ahead of the server's.
    static constexpr int64_t kClockSkewMs = 5000;

    // Loads the content and opens the store; throws ContentError or StoreError.
    explicit Server(ServerOptions options);
    ~Server();

    // Thread-safe. Reads run side by side, those of one player too; the writes of a player's commands run one at a
    // time, each reading what the one before it stored.
    Response Handle(const Request& request, int64_t nowMs);

    bool TestMode() const { return options_.testMode; }
    // The request log's line: method, path without query, status.
    void LogRequest(const std::string& method, const std::string& path, int status) const;
    const Content& GetContent() const { return content_; }

    // Test controls: each throws std::logic_error unless the server runs in test mode.
    void SetClockOffset(int64_t offsetMs);
    void AdvanceClock(int64_t ms);
    int64_t ClockOffset() const;
    void FailNext(int count, int status);
    void SetRequiredVersion(const std::string& version);
    void SetSuggestedVersion(const std::string& version);

    // The content folder of the source tree.
    static std::string DefaultContentFolder();

    // Compares dotted version texts by their numbers ("1.10" > "1.9"); <0, 0 or >0.
    static int CompareVersions(const std::string& a, const std::string& b);
    // "5.5", "5,5", "-3": hours; anything else gives 0.
    static double ParseZone(const std::string& text);

    struct Context;

private:
    struct Controls
    {
        int64_t clockOffset = 0;
        std::string requiredVersion;
        std::string suggestedVersion;
    };
    Controls ReadControls() const;
    // Runs the job in a write transaction; its exception, if any, comes back out after the commit. In memory the
    // job runs on the caller's connection, or on one taken for it.
    void Write(Store* own, const std::function<void(Store&)>& job);
    struct WriteJob
    {
        const std::function<void(Store&)>* run;
        std::exception_ptr error;
        // Released by the writer once the job's batch committed or failed.
        std::binary_semaphore done{0};
    };
    // The writer's thread: runs the writes queued meanwhile as one batch after another.
    void RunWriter();
    void RunBatch(const std::vector<WriteJob*>& batch);
    void RunCheckpoints();
    // Runs the work while no write batch runs; the writes arriving meanwhile wait for it.
    void HoldWrites(const std::function<void()>& work);

    void RequireTestMode() const;
    Response Dispatch(Context& context);
    Response HandleUser(Context& context);
    Response HandleUserRead(Context& context, const std::string& tokenDigest);
    // A command: read and routed on the request's thread with the player's lock held, then stored with its answer
    // in a write. A refusal of a replayable command is stored instead. Answers only once the write committed.
    Response HandleUserWrite(Context& context, const std::string& tokenDigest);
    // 401 unless the token is the player's.
    static void Authorize(const Context& context, Store& store, const std::string& tokenDigest);
    // The stored player into the context, parsed only when it is not the cached one.
    void LoadPlayer(Context& context, Store& store);
    Response HandleTestControl(Context& context);
    struct UserRoute;
    // The route of the user path; 404 or 405 when there is none.
    const UserRoute& MatchUserRoute(Context& context) const;
    nlohmann::json RunUserRoute(Context& context);

    nlohmann::json SignUpGuest(Context& context);
    nlohmann::json SignUpSocial(Context& context);
    nlohmann::json LinkSocial(Context& context);
    nlohmann::json GetState(Context& context);
    nlohmann::json CreateProfile(Context& context);
    nlohmann::json RegisterDevice(Context& context);
    nlohmann::json SetPreference(Context& context);
    nlohmann::json ActivateIsland(Context& context);
    nlohmann::json ActivateStage(Context& context);
    nlohmann::json ActivateSpot(Context& context);
    nlohmann::json CompleteStage(Context& context);
    nlohmann::json ActivateCapsule(Context& context);
    nlohmann::json AccelerateCapsule(Context& context);
    nlohmann::json CollectCapsule(Context& context);
    nlohmann::json SellModel(Context& context);
    nlohmann::json PlaceModel(Context& context);
    nlohmann::json GetChallenge(Context& context);
    nlohmann::json CompleteChallenge(Context& context);
    nlohmann::json ExtendChallengeTime(Context& context);
    nlohmann::json CheatAddFunds(Context& context);
    nlohmann::json CheatChallenge(Context& context);
    nlohmann::json ShopList(Context& context);
    nlohmann::json ShopProduct(Context& context);
    nlohmann::json ShopClaim(Context& context);

    std::string StateText(const PlayerRecord& player) const;
    std::string ChallengeText(const AssignedChallenge& challenge) const;
    void WriteChallenge(JsonWriter& writer, const AssignedChallenge& challenge) const;
    void WriteCapsule(JsonWriter& writer, const CapsuleRecord& capsule) const;
    nlohmann::json CapsuleDocument(const CapsuleRecord& capsule) const;
    nlohmann::json ProductDocument(const ProductDef& product) const;
    nlohmann::json LevelEffect(const PlayerRecord& player) const;
    void AssignChallenge(PlayerRecord& player, const ChallengeDef* pick);
    // Adds a capsule of the kind when a slot is free; the NEW_CAPSULE effect, if any.
    std::optional<nlohmann::json> GrantCapsule(PlayerRecord& player, const std::string& kind);
    int64_t RollCoins(int64_t min, int64_t max);
    const CapsuleKind* KindOf(const CapsuleRecord& capsule) const;
    // The capsule of the path; 404 unless the player holds it.
    const CapsuleRecord& FindCapsule(const Context& context) const;
    // The stage of the path; 404 when there is none.
    const StageDef& StageOf(const Context& context) const;
    // Takes the coins; 409 when the player has too few.
    static void PayCoins(PlayerRecord& player, int64_t cost);
    int64_t AcceptedClientTime(const Context& context) const;
    std::string Credentials(Context& context, const std::string& userId);
    std::string CreateUser(Context& context);
    void Log(const std::string& line) const;

    ServerOptions options_;
    Content content_;
    std::unique_ptr<StorePool> stores_;
    // Writes go through one connection of their own (none in memory), one batch at a time on a thread of their
    // own, so that SQLite never has to wait for its own lock; the writes queued meanwhile make the next batch.
    std::unique_ptr<Store> writer_;
    std::mutex writeMutex_;
    std::condition_variable batchDone_;
    std::condition_variable writeWake_;
    std::vector<WriteJob*> queue_;
    bool leading_ = false;
    int holdsWaiting_ = 0;
    bool writerStopping_ = false;
    std::thread writerThread_;
    // The writer's view of the store's data version (PRAGMA data_version) at its last batch, and whether the
    // running batch found it moved: then what the jobs read before is checked against the store. A store in
    // memory has no other connection.
    int64_t storeVersion_ = -1;
    bool storeChanged_ = false;
    // The test controls below.
    mutable std::mutex controlMutex_;
    std::mutex randomMutex_;
    // Players as last read or written, by user: a stored text equal to the cached one needs no parsing, and the
    // reads of that state share one answer, built by the first of them.
    struct CachedPlayer
    {
        CachedPlayer(std::string text, PlayerRecord player) : text(std::move(text)), player(std::move(player)) {}
        std::string text;
        PlayerRecord player;
        // The state's answer (StateText of the player).
        const std::string& StateAnswer(const Server& server) const;

    private:
        mutable std::once_flag built_;
        mutable std::string answer_;
    };
    std::mutex cacheMutex_;
    std::unordered_map<std::string, std::shared_ptr<const CachedPlayer>> cache_;
    // A player as this server last committed it, with its lock: held by whatever stores the player's state, from
    // reading the player until its write committed, so that each command of a player reads what the one before it
    // stored without reading the store. The write checks that the store still holds that player (a change made
    // from outside has the command read the player again).
    struct PlayerSlot
    {
        std::mutex mutex;
        // Read from the store; false again after a write that failed.
        bool loaded = false;
        std::shared_ptr<const CachedPlayer> current;
        // The number of the player's last stored reply.
        int64_t replySeq = 0;
        // Hashes of the request ids of its stored replies (of some pruned since, too): an id not here has none.
        std::unordered_set<size_t> replyIds;
    };
    class PlayerGuard;
    std::mutex slotsMutex_;
    std::unordered_map<std::string, std::shared_ptr<PlayerSlot>> slots_;
    // Access-token digests known to belong to a user (tokens are never taken back).
    std::mutex tokensMutex_;
    std::unordered_map<std::string, std::string> tokenOwners_;
    // 401 unless the token is the player's; asks the store only for a token not seen before.
    void AuthorizeCommand(const Context& context, const std::function<Store&()>& store, const std::string& tokenDigest);
    // Reads the player's slot from the store.
    void LoadSlot(Context& context, PlayerSlot& slot, Store& store);
    // Runs the job in a write once the store is known to still hold the slot's player; false when it does not (the
    // slot is to be read again and the job's work done again on it), an error after the last attempt.
    bool WriteOnSlot(const Context& context, PlayerSlot& slot, int attempt, const std::function<void(Store&)>& job);
    std::shared_ptr<const CachedPlayer> CachePlayer(const std::string& userId, std::string text, PlayerRecord player);
    std::mt19937_64 random_;
    int64_t clockOffset_ = 0;
    int failCount_ = 0;
    int failStatus_ = 503;
    std::string requiredVersion_;
    std::string suggestedVersion_;
    // Checkpoints of the write-ahead log run here, not in requests.
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false;
    // Frames in the log when the checkpointer last ran or was woken.
    std::atomic<int> checkpointLeft_{0};
    // Frames in the log after the last commit.
    std::atomic<int> walFrames_{0};
    bool stopping_ = false;
};

} // namespace Devserver
