// Blueprint documents: reading, the scene frame, stock counts, writing back and rejected documents.
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"
#include "tests/player/PlayerTestSupport.h"

namespace PlayerTests {
namespace {

using Game::GameData::BlueprintDefinition;
using Game::GameData::Voxel;
using Game::PlayerData::DataFormatException;

// Checks how blueprint JSON becomes a BlueprintDefinition and back. The tests start from one valid
// document or a small variant of it, construct the definition, and compare its accessors or its
// written JSON. Documents keep width, depth and height in x, y and z, while the scene frame has
// height as y, so the last two are swapped on reading and swapped back on writing. Broken
// documents must throw from the constructor, so no half-read definition exists.
Json Blueprint()
{
    return Json::parse(R"({"id": "duck", "version": "7", "fixedRows": 1,
        "size": {"x": 4, "y": 6, "z": 2},
        "palette": ["FFCC00", "FF6600", "00FF00"],
        "voxels": [{"position": "0|0|0", "color": 0},
                   {"position": "3|5|1", "color": "1"},
                   {"position": "1|2|0", "color": 0}]})");
}

// The sample gives the version and one colour index as strings ("7" and "1"), so this also covers
// numbers that arrive as text.
TEST(BlueprintTest, ReadsSizesPaletteAndVoxelsInTheSceneFrame)
{
    BlueprintDefinition bp(Blueprint());
    EXPECT_EQ(bp.Name(), "duck");
    EXPECT_EQ(bp.Version(), 7);
    EXPECT_EQ(bp.FixedRows(), 1);
    EXPECT_EQ(bp.Width(), 4);
    EXPECT_EQ(bp.Depth(), 6);
    EXPECT_EQ(bp.Height(), 2);
    ASSERT_EQ(bp.VoxelsDef().size(), 3u);
    // "3|5|1" is x 3, depth 5, height 1, which in the scene is (3, 1, 5).
    EXPECT_EQ(bp.VoxelsDef()[1].Position(), glm::vec3(3, 1, 5));
    EXPECT_EQ(bp.VoxelsDef()[1].Color(), "FF6600");
    EXPECT_EQ(bp.PaletteStock().at("FFCC00"), 2);
    EXPECT_EQ(bp.PaletteStock().at("FF6600"), 1);
    // A palette colour that no voxel uses still has an entry, with count 0; at() would throw if it
    // were left out.
    EXPECT_EQ(bp.PaletteStock().at("00FF00"), 0);
}

TEST(BlueprintTest, WritesBackTheSameDocument)
{
    BlueprintDefinition bp(Blueprint());
    Json written = bp.ToJson();
    // The position is back in document order, not in the scene's (3, 1, 5).
    EXPECT_EQ(written["voxels"][1]["position"], "3|5|1");
    EXPECT_EQ(written["size"], Json::parse(R"({"x": 4, "y": 6, "z": 2})"));
    // Goes through text, so the second definition is read from what a saved file would hold.
    BlueprintDefinition again(Json::parse(written.dump()));
    EXPECT_EQ(again, bp);
    EXPECT_EQ(again.ToJson(), written);
}

TEST(BlueprintTest, WritesKeysInTheFixedOrder)
{
    // The keys are shuffled at each level here, including inside the voxel and the size, so the
    // output order cannot simply be copied from the input.
    BlueprintDefinition bp(Json::parse(R"({"voxels": [{"color": 0, "position": "1|2|0"}], "palette": ["AA0000"],
        "size": {"z": 1, "y": 3, "x": 2}, "fixedRows": 0, "version": 3, "id": "cube"})"));
    // Compared as text because comparing parsed values could miss a difference in order.
    EXPECT_EQ(bp.ToJson().dump(), R"({"id":"cube","version":3,"fixedRows":0,"size":{"x":2,"y":3,"z":1},)"
                                  R"("palette":["AA0000"],"voxels":[{"position":"1|2|0","color":0}]})");
}

TEST(BlueprintTest, MissingKeysReadAsDefaults)
{
    // Only id, version, fixedRows and palette are missing; no palette is needed while there are no
    // voxels to index it.
    BlueprintDefinition empty(Json::parse(R"({"size": {"x": 1, "y": 1, "z": 1}, "voxels": []})"));
    EXPECT_EQ(empty.FixedRows(), 0);
    EXPECT_EQ(empty.Version(), 0);
    EXPECT_EQ(empty.Name(), "");
    EXPECT_TRUE(empty.VoxelsDef().empty());
    EXPECT_TRUE(empty.Palette().empty());
    // Even the size may be absent, as long as no voxels depend on it.
    BlueprintDefinition bare(Json::object());
    EXPECT_EQ(bare.Width(), 0);
}

TEST(BlueprintTest, UnreadableDocumentsAreRejected)
{
    struct Case
    {
        const char* what;
        // Turns the valid document into a broken one with a single edit, so each rejection can be
        // traced to that edit.
        std::function<void(Json&)> spoil;
    };
    // Range cases use the first value past the limit: with size 4, 6, 2 the valid pieces end at 3,
    // 5 and 1, and with three palette colours the last index is 2.
    const Case cases[] = {
        {"two pieces", [](Json& d) { d["voxels"][0]["position"] = "1|2"; }},
        {"a piece that is no integer", [](Json& d) { d["voxels"][0]["position"] = "1|x|0"; }},
        {"a fractional piece", [](Json& d) { d["voxels"][0]["position"] = "1|1.5|0"; }},
        {"no position", [](Json& d) { d["voxels"][0].erase("position"); }},
        {"colour index past the palette", [](Json& d) { d["voxels"][0]["color"] = 3; }},
        {"negative colour index", [](Json& d) { d["voxels"][0]["color"] = -1; }},
        {"repeated palette colour", [](Json& d) { d["palette"][2] = "FFCC00"; }},
        {"x outside the width", [](Json& d) { d["voxels"][0]["position"] = "4|0|0"; }},
        {"depth outside", [](Json& d) { d["voxels"][0]["position"] = "0|6|0"; }},
        {"height outside", [](Json& d) { d["voxels"][0]["position"] = "0|0|2"; }},
        {"negative coordinate", [](Json& d) { d["voxels"][0]["position"] = "-1|0|0"; }},
        {"negative size", [](Json& d) { d["size"]["z"] = -2; }},
        {"voxels with no size", [](Json& d) { d.erase("size"); }},
        {"voxel that is no object", [](Json& d) { d["voxels"][0] = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one edit from spoiling the next.
        Json doc = Blueprint();
        c.spoil(doc);
        // Braces are needed: with parentheses the statement would declare a variable named doc
        // instead of constructing from it.
        EXPECT_THROW(BlueprintDefinition{doc}, DataFormatException);
    }
}

TEST(BlueprintTest, ExtraPositionPiecesAreIgnored)
{
    Json doc = Blueprint();
    doc["voxels"][0]["position"] = "1|2|1|9";
    // The first three pieces are x 1, depth 2, height 1, giving (1, 1, 2); the trailing 9 has no
    // effect.
    EXPECT_EQ(BlueprintDefinition(doc).VoxelsDef()[0].Position(), glm::vec3(1, 1, 2));
}

TEST(BlueprintTest, SideTablesHaveNoEntryForNone)
{
    // None is a side without a direction or rotation, so looking it up with at() would throw;
    // callers have to rule it out first.
    EXPECT_EQ(Voxel::Direction().count(Voxel::Side::None), 0u);
    EXPECT_EQ(Voxel::NodeRotation().count(Voxel::Side::None), 0u);
    EXPECT_EQ(Voxel::Direction().at(Voxel::Side::Front), glm::vec3(0, 0, 1));
    EXPECT_EQ(Voxel::Direction().at(Voxel::Side::Bottom), glm::vec3(0, -1, 0));
    EXPECT_EQ(Voxel::NodeRotationEuler().at(Voxel::Side::Left), glm::vec3(0, 270, 0));
    // With None absent, six entries means one for each face of a cube.
    EXPECT_EQ(Voxel::Direction().size(), 6u);
}

} // namespace
} // namespace PlayerTests
