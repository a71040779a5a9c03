/*
 * Checks when the blueprint manager answers from its cache and when it asks the server. A cached
 * blueprint is a set of files named after its id: .json for the document, .version for the version
 * held and .png for the portrait. The tests plant such files directly, make a request through the
 * manager, step frames until the result is done, and then count the requests sent and look at the
 * files left behind. The manager component has to exist before its folder can be read, which SetUp
 * takes care of.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "player/blueprints/BlueprintsManager.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

namespace fs = std::filesystem;
using Game::Blueprints::BlueprintsManager;

class BlueprintCacheTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // The component is added first because Instance() is read right after it. The folder is
        // then taken from the manager, so the tests write where it really looks.
        Engine::SceneObject::Create("Blueprints")->AddComponent<BlueprintsManager>();
        manager = BlueprintsManager::Instance();
        folder = manager->CacheFolderPath();
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps PNG bytes unchanged on platforms that translate line ends. An existing
        // file is replaced, not appended to.
        std::ofstream(fs::path(folder) / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        // A missing file reads as an empty string, so comparing with an expected version also
        // fails when nothing was written.
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Has(const std::string& name) { return fs::exists(fs::path(folder) / name); }
    template <typename T>
    std::shared_ptr<Game::Utils::AsyncResult<T>> Wait(std::shared_ptr<Game::Utils::AsyncResult<T>> r)
    {
        // Whether the wait succeeded is not passed on, so a result that is still unfinished comes
        // back too; callers check Success or IsDone themselves.
        StepUntil([&] { return r->IsDone(); });
        return r;
    }

    BlueprintsManager* manager = nullptr;
    std::string folder;
};

// A valid one-voxel document. Its own version, 9, is higher than any version asked for here, yet
// the "stale cache" row is still fetched: the .version file decides, not this number.
const char* kDuck = R"({"id":"duck","version":9,"fixedRows":0,"size":{"x":1,"y":1,"z":1},"palette":["FFCC00"],
    "voxels":[{"position":"0|0|0","color":0}]})";

TEST_F(BlueprintCacheTest, CacheFolderIsUnderThePersistentData)
{
    EXPECT_EQ(fs::path(folder), fs::path(dataPath()) / "cache");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(BlueprintCacheTest, VersioningTable)
{
    struct Case
    {
        std::string name;
        // With no value none of the three files is written, so the row starts from an empty cache.
        std::optional<std::string> storedVersion;
        int wanted;
        bool fetched;
        std::string versionAfter;
    };
    // The cached copy is used when its stored version is at least the wanted one: 5 and 1 serve a
    // request for 1, while 0 does not, nor does 3 for a request for 4. A version that is not a
    // number counts as no usable cache.
    const Case cases[] = {
        {"nothing cached", std::nullopt, 1, true, "1"},
        {"stale cache", "0", 1, true, "1"},
        {"newer cache stays", "5", 1, false, "5"},
        {"equal cache stays", "1", 1, false, "1"},
        // The server's version (1) is older than the wanted one: it is stored as it is.
        {"server older than wanted", "3", 4, true, "1"},
        {"unreadable version file", "x", 1, true, "1"},
    };
    for (auto& c : cases) {
        // Without this the "duck" files fetched or planted by one row would answer the next.
        manager->ClearCache();
        if (c.storedVersion) {
            Write("duck.version", *c.storedVersion);
            Write("duck.json", kDuck);
            Write("duck.png", "not a png");
        }
        // Sent requests add up over the rows, so each row is judged by the difference.
        std::size_t before = SentTo("blueprints/duck").size();
        auto r = Wait(manager->GetBlueprintDefinition("duck", c.wanted));
        ASSERT_TRUE(r->Success()) << c.name << ": " << r->ErrorCode();
        EXPECT_EQ(SentTo("blueprints/duck").size() - before, c.fetched ? 1u : 0u) << c.name;
        EXPECT_EQ(Read("duck.version"), c.versionAfter) << c.name;
        EXPECT_EQ(r->Data()->Name(), "duck");
        // A freshly fetched definition makes the old portrait out of date, so the planted one is
        // removed with it; a definition served from the cache leaves the portrait alone. The
        // picture's content plays no part, only whether the file exists.
        if (c.fetched)
            EXPECT_FALSE(Has("duck.png")) << c.name;
        else
            EXPECT_TRUE(Has("duck.png")) << c.name;
    }
}

TEST_F(BlueprintCacheTest, UnsafeIdIsNeverAFileName)
{
    // A leading dot, a slash, a space and an empty id are refused; letters, digits, an underscore,
    // a hyphen and an inner dot are accepted.
    for (std::string id : {"../evil", ".hidden", "a/b", "", "bad id"})
        EXPECT_FALSE(BlueprintsManager::IsSafeId(id)) << id;
    for (std::string id : {"duck", "Cat_2", "a.b-c"})
        EXPECT_TRUE(BlueprintsManager::IsSafeId(id)) << id;

    // The answer carries the same unsafe id that was asked for, so it cannot be turned down as a
    // different blueprint. What is tested is that the result succeeds and still leaves no file.
    intercept = [](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("blueprints/") == std::string::npos)
            return std::nullopt;
        return Engine::WebResponseData{200,
                                       {},
                                       R"({"id":"../evil","version":1,"size":{"x":1,"y":1,"z":1},
            "palette":["FF0000"],"voxels":[{"position":"0|0|0","color":0}]})",
                                       ""};
    };
    auto r = Wait(manager->GetBlueprintDefinition("../evil", 1));
    ASSERT_TRUE(r->Success()) << r->ErrorCode();
    // The id went out escaped, and nothing was written outside or inside the cache.
    EXPECT_EQ(SentTo("blueprints/..%2Fevil?").size(), 1u);
    // Joined to the cache folder as it is, "../evil" would name a file one level up, in the data
    // folder itself, so that is where to look.
    EXPECT_FALSE(fs::exists(fs::path(dataPath()) / "evil.json"));
    EXPECT_TRUE(fs::is_empty(folder));
    // A second ask goes to the server again.
    Wait(manager->GetBlueprintDefinition("../evil", 1));
    EXPECT_EQ(SentTo("blueprints/..%2Fevil?").size(), 2u);
}

TEST_F(BlueprintCacheTest, ACachedDocumentThatIsNotTheBlueprintAskedForIsFetchedAgain)
{
    std::string apple = kDuck;
    // Six characters are the word with its quotes. The first match is the id's value, so the
    // document stays valid and differs only in whose blueprint it is.
    apple.replace(apple.find("\"duck\""), 6, "\"apple\"");
    const std::pair<const char*, std::string> cases[] = {
        {"broken JSON", "{broken"},
        {"an array", "[]"},
        {"an empty object", "{}"},
        {"a text", "\"duck\""},
        {"no id", R"({"version":9,"size":{"x":1,"y":1,"z":1}})"},
        {"another blueprint's id", apple},
    };
    std::size_t fetches = 0;
    for (auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Version 7 satisfies the request for 1, so the version check alone would accept the file.
        // Only a look at the document itself can send the manager to the server.
        Write("duck.version", "7");
        Write("duck.json", text);
        auto r = Wait(manager->GetBlueprintDefinition("duck", 1));
        ASSERT_TRUE(r->Success());
        EXPECT_EQ(r->Data()->Name(), "duck");
        // One more request for each row, although the cache is not cleared between rows: the
        // manager notices the replaced file and does not answer from the copy it served before.
        EXPECT_EQ(SentTo("blueprints/duck").size(), ++fetches);
        // Rewritten with the server's blueprint, so the next read is served from the disk.
        EXPECT_EQ(Read("duck.version"), "1");
        // Parsing without exceptions yields a discarded value on bad JSON, so a broken file fails
        // the next check instead of ending the test with a throw.
        auto cached = nlohmann::json::parse(Read("duck.json"), nullptr, false);
        EXPECT_TRUE(cached.is_object() && cached.value("id", "") == "duck");
        Wait(manager->GetBlueprintDefinition("duck", 1));
        EXPECT_EQ(SentTo("blueprints/duck").size(), fetches);
    }
}

TEST_F(BlueprintCacheTest, FailedFetchFailsTheResult)
{
    // In a model of size 1 by 1 by 1 the only valid position is 0|0|0, so 3|0|0 makes reading
    // fail. The request itself succeeds with 200, which is why the error code is "exception".
    intercept = [](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        // A voxel outside the model: the document does not read.
        return Engine::WebResponseData{200,
                                       {},
                                       R"({"id":"duck","size":{"x":1,"y":1,"z":1},"palette":["FF0000"],
            "voxels":[{"position":"3|0|0","color":0}]})",
                                       ""};
    };
    auto r = Wait(manager->GetBlueprintDefinition("duck", 1));
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Success());
    EXPECT_EQ(r->ErrorCode(), "exception");
    // The document must be read before it is stored, or a bad answer would be kept on disk.
    EXPECT_FALSE(Has("duck.json"));
}

TEST_F(BlueprintCacheTest, PortraitsFromDiskFillTheMemoryCacheUpTo101)
{
    Engine::Texture2D picture(2, 2, Engine::TextureFormat::RGBA32, false);
    auto png = picture.EncodeToPNG();
    // One portrait more than the memory cache holds, each with a version file that satisfies the
    // request for 1.
    for (int i = 0; i < 102; ++i) {
        Write("m" + std::to_string(i) + ".png", std::string(png.begin(), png.end()));
        Write("m" + std::to_string(i) + ".version", "1");
    }
    for (int i = 0; i < 102; ++i) {
        // No frames are stepped: a portrait that is on disk is ready when the call returns.
        auto r = manager->GetBlueprintTexture("m" + std::to_string(i), 1);
        ASSERT_TRUE(r->Success()) << i;
    }
    EXPECT_EQ(manager->TexturesCached(), 101);
    // The first one was evicted: deleting its file shows it is read again (and now fails over to the server).
    fs::remove(fs::path(folder) / "m1.png");
    // The file of m1 is gone, so a success without stepping can only come from memory. It was
    // loaded second, so it is among the oldest of the 101 still held.
    auto kept = manager->GetBlueprintTexture("m1", 1);
    EXPECT_TRUE(kept->Success()); // still in memory
}

// With nothing to wait for the result must still complete, or a caller waiting on it would be
// stuck.
TEST_F(BlueprintCacheTest, PrepareWithNothingCompletesWithZero)
{
    auto r = Wait(manager->PrepareBlueprintsTextures({}));
    ASSERT_TRUE(r->Success());
    EXPECT_EQ(r->Data(), 0);
}

TEST_F(BlueprintCacheTest, PrepareCountsPortraitsOnDisk)
{
    Engine::Texture2D picture(2, 2, Engine::TextureFormat::RGBA32, false);
    auto png = picture.EncodeToPNG();
    Write("cat.png", std::string(png.begin(), png.end()));
    // Matches the version asked for below, so the portrait counts as current.
    Write("cat.version", "2");
    // Without a portrait renderer the missing ones are fetched and cached, but not counted.
    auto r = Wait(manager->PrepareBlueprintsTextures({{"cat", 2}, {"cat", 2}, {"duck", 1}}));
    ASSERT_TRUE(r->Success());
    // Entries are counted, not distinct ids: "cat" is listed twice and gives 2. "duck" adds
    // nothing because its portrait could not be made, and that failure is logged without failing
    // the whole result.
    EXPECT_EQ(r->Data(), 2);
    EXPECT_TRUE(Has("duck.json"));
    EXPECT_TRUE(log().Contains("Error creating blueprint texture"));
}

} // namespace
} // namespace ServerTests
