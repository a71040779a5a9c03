// The shipped content and the checks that refuse broken content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "devserver/core/Content.h"
#include "devserver/core/Server.h"

namespace {

using Devserver::Content;
using Devserver::ContentError;
using nlohmann::json;
namespace fs = std::filesystem;

// Loading throws on broken content, so getting past the first line already means the loader's
// checks passed; the rest pins down what the loader might accept but the client relies on.
TEST(ShippedContent, HoldsWhatTheClientNeeds)
{
    Content content = Content::Load(Devserver::Server::DefaultContentFolder());

    std::vector<std::string> islandIds;
    for (const auto& island : content.islands)
        islandIds.push_back(island.id);
    // Compares the order as well as the ids, so moving an island in the content fails here too.
    EXPECT_EQ(islandIds, (std::vector<std::string>{"island1", "island2", "island3", "island4"}));
    EXPECT_NE(content.FindStage("island1-stage4"), nullptr);

    EXPECT_GE(content.blueprints.size(), 20u);
    // Gathered over the whole loop: one matching blueprint is enough for each flag, and the same
    // one can't set both.
    bool smallest = false, wide = false;
    for (const auto& [id, blueprint] : content.blueprints) {
        const json& size = blueprint.document["size"];
        smallest |= size["x"] == 3 && size["y"] == 3 && size["z"] == 3;
        // Only x and y count; a blueprint that is large in z alone does not set the flag. A size
        // of 12 is the smallest that does.
        wide |= size["x"].get<int>() > 11 || size["y"].get<int>() > 11;
        EXPECT_EQ(blueprint.document["id"], id);
    }
    EXPECT_TRUE(smallest) << "a 3x3x3 blueprint";
    EXPECT_TRUE(wide) << "a blueprint wider or deeper than 11";

    for (const auto& [rarity, price] : content.economy.sellPrices)
        EXPECT_GE(price, 0) << rarity;
    // An exact count: adding a rarity to the content means changing this number.
    EXPECT_EQ(content.economy.sellPrices.size(), 3u);
    for (int64_t max : content.levelMax)
        EXPECT_GT(max, 0);
    for (const auto& [id, kind] : content.capsules)
        EXPECT_GT(kind.timeUnit, 0) << id;

    // The ids are compared as exact text, so a misspelt rule fails with its JSON printed.
    const std::set<std::string> ruleIds = {"TIME_TRIAL", "TIME_TRIAL_RESET", "DISABLE_CANCEL", "DISABLE_BOMB",
                                           "DISABLE_DELETE"};
    for (const auto& challenge : content.challenges)
        for (const json& rule : challenge.rules)
            EXPECT_TRUE(ruleIds.count(rule["id"])) << rule.dump();

    EXPECT_FALSE(content.coinPacks.empty());
    EXPECT_FALSE(content.gemPacks.empty());
}

// Copies the shipped content to a temporary folder so that one file can be broken.
class BrokenContent : public ::testing::Test
{
public:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("devserver-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left the folder behind, and the copy below fails on
        // files that already exist. Removing a folder that isn't there is no error.
        fs::remove_all(folder);
        fs::copy(Devserver::Server::DefaultContentFolder(), folder, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    json Read(const std::string& file)
    {
        std::ifstream in(folder / file);
        return json::parse(in);
    }
    // The stream closes when the method returns, so the file is complete on disk before the
    // content is loaded from it.
    void Write(const std::string& file, const json& node)
    {
        std::ofstream out(folder / file);
        out << node.dump();
    }
    // Reads the file, lets the callback change the parsed document in place, and writes it back
    // over the old one.
    void Edit(const std::string& file, const std::function<void(json&)>& change)
    {
        json node = Read(file);
        change(node);
        Write(file, node);
    }

    // Public, as are the helpers: the case lambdas reach them through a BrokenContent reference,
    // which protected access would not allow from the derived test class.
    fs::path folder;
};

TEST_F(BrokenContent, IsRefusedWithTheFaultNamed)
{
    struct Case
    {
        const char* name;
        std::function<void(BrokenContent&)> breakIt;
        // Only a part of the error text, so the rest of the wording may change freely.
        const char* message;
    };
    // The edits rely on the shipped files: the indexed entries must exist, because writing past
    // the end of a JSON array extends it instead of failing, and the case would then test some
    // other fault. Likewise "unicorn" must stay unused as a blueprint id.
    const std::vector<Case> cases = {
        {"repeated stage id",
         [](BrokenContent& t) {
             t.Edit("world.json", [](json& w) { w["islands"][0]["stages"][1]["id"] = "island1-stage1"; });
         },
         "listed twice"},
        {"voxel outside the size",
         [](BrokenContent& t) {
             t.Edit("blueprints/apple.json", [](json& b) { b["voxels"][0]["position"] = "3|0|0"; });
         },
         "outside the size"},
        {"repeated voxel",
         [](BrokenContent& t) {
             t.Edit("blueprints/apple.json", [](json& b) { b["voxels"][1]["position"] = b["voxels"][0]["position"]; });
         },
         "repeated"},
        {"repeated palette colour",
         [](BrokenContent& t) { t.Edit("blueprints/apple.json", [](json& b) { b["palette"][1] = b["palette"][0]; }); },
         "repeated"},
        {"colour index out of range",
         [](BrokenContent& t) { t.Edit("blueprints/apple.json", [](json& b) { b["voxels"][0]["color"] = 99; }); },
         "out of range"},
        {"unknown rule id",
         [](BrokenContent& t) {
             t.Edit("challenges.json", [](json& c) { c["pool"][0]["rules"][0]["id"] = "TIME_TRAIL"; });
         },
         "unknown rule id"},
        {"capsule time unit of zero",
         [](BrokenContent& t) { t.Edit("capsules.json", [](json& c) { c["kinds"][0]["timeUnit"] = 0; }); }, "timeUnit"},
        {"level max of zero",
         [](BrokenContent& t) { t.Edit("levels.json", [](json& l) { l["levels"][0]["max"] = 0; }); }, "positive"},
        {"missing sell price",
         [](BrokenContent& t) { t.Edit("economy.json", [](json& e) { e["sellPrices"].erase("RARE"); }); }, "RARE"},
        {"stage of an unknown blueprint",
         [](BrokenContent& t) {
             t.Edit("world.json", [](json& w) { w["islands"][0]["stages"][0]["blueprintId"] = "unicorn"; });
         },
         "unknown blueprint"},
        {"id unsafe in a URL",
         [](BrokenContent& t) {
             t.Edit("world.json", [](json& w) { w["islands"][0]["stages"][0]["spots"][0]["id"] = "spot 1"; });
         },
         "must use only"},
        {"not JSON", [](BrokenContent& t) { std::ofstream(t.folder / "shop.json") << "{\"gems\": ["; },
         "not valid JSON"},
        {"missing file", [](BrokenContent& t) { fs::remove(t.folder / "levels.json"); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh copy in the same folder, so that faults don't pile up and an
        // earlier one can't be reported in place of the one under test. GoogleTest's own set-up
        // and tear-down still frame the whole loop.
        TearDown();
        SetUp();
        c.breakIt(*this);
        try {
            Content::Load(folder.string());
            // Reached only if loading accepted the fault; it records a failure and lets the
            // remaining cases run. An exception of another type is not caught here and would end
            // the test.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ContentFolder, MissingFolderIsAClearError)
{
    EXPECT_THROW(Content::Load("/nonexistent/devserver-content"), ContentError);
    Devserver::ServerOptions options;
    options.contentFolder = "/nonexistent/devserver-content";
    // The server loads its content while being constructed, so the error surfaces there. The
    // braces matter: with parentheses the statement would declare a new variable named options.
    EXPECT_THROW(Devserver::Server{options}, ContentError);
}

} // namespace
