// The packaged tutorial model: it reads as the game reads it, and its pre-built voxels leave some to build.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "engine/assets/Resources.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/model/JsonReader.h"
#include "tests/support/HeadlessTest.h"

namespace {

// Sets the asset root after the base class has done its own set-up, so that the test can name a
// resource relative to the assets folder.
class TutorialDataTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Resources::SetRoot((std::filesystem::path(SourceDir()) / "assets").string());
    }
};

TEST_F(TutorialDataTest, TheTutorialModelReadsAndItsPrebuiltVoxelsAreItsOwn)
{
    auto text = Engine::Resources::LoadText("zuvevidBlueprint/zuvevid");
    ASSERT_TRUE(text) << "the tutorial blueprint is not packaged";
    Game::GameData::BlueprintDefinition blueprint(Game::PlayerData::Json::parse(*text));
    EXPECT_EQ(blueprint.Name(), "zuvevid");
    ASSERT_FALSE(blueprint.VoxelsDef().empty());

    auto challenge =
        Game::GameData::TutorialChallengeDefinition::Create("Zuvevid", blueprint.Name(), blueprint.Version());
    // Fatal when missing, because the loop below dereferences it.
    ASSERT_TRUE(challenge->PreloadedVoxels());
    // Positions become whole-number triples, since a std::set needs an ordering and tuples of int
    // bring one.
    std::set<std::tuple<int, int, int>> cells;
    for (const auto& v : blueprint.VoxelsDef())
        cells.emplace(int(v.Position().x), int(v.Position().y), int(v.Position().z));
    std::set<std::tuple<int, int, int>> prebuilt;
    for (const auto& p : *challenge->PreloadedVoxels()) {
        // Not fatal, so a single run lists each pre-built voxel that the blueprint lacks.
        EXPECT_TRUE(cells.count({int(p.x), int(p.y), int(p.z)})) << p.x << "," << p.y << "," << p.z;
        prebuilt.emplace(int(p.x), int(p.y), int(p.z));
    }
    // Above the fixed rows and the pre-built voxels the player still has voxels to place.
    int toBuild = 0;
    // Each true condition adds 1. With two fixed rows, cell (0,1,0) is skipped because 1 < 2,
    // while (0,2,0) counts unless it is pre-built.
    for (const auto& cell : cells)
        toBuild += std::get<1>(cell) >= blueprint.FixedRows() && !prebuilt.count(cell);
    EXPECT_GT(toBuild, 0);
    EXPECT_LE(toBuild, 12) << "the first build stays short";
}

} // namespace
