// Blueprint thumbnails for the blueprint manager's cache: where they are made and what they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AsyncResult.h"
#include "game/views/ModelPortraitManager.h"
#include "game/views/PortraitThumbnails.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/JsonReader.h"
#include "tests/support/OffscreenTest.h"

namespace {

using Game::Blueprints::BlueprintsManager;
using Game::Views::ModelPortraitManager;
using Game::Views::PortraitThumbnails;

// Checks the path from a thumbnail request to the file in the cache, with a stub source that
// supplies the blueprint and the real portrait renderer that draws it. The fixture installs both
// in the manager's static slots before the manager component is created, and clears them
// afterwards. A request then runs over several frames, and its result is checked as a texture, as
// a PNG on disk and as pixels. A separate test without a scene checks that thumbnail portraits get
// places apart from the popups' portraits.
std::shared_ptr<Game::GameData::BlueprintDefinition> Tower()
{
    // A 3 x 3 x 3 block in two colours.
    std::string voxels;
    // Makes 27 voxels, 18 of colour 0 (y = 0 and 2) and 9 of colour 1 (y = 1).
    for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
                voxels += std::string(voxels.empty() ? "" : ",") + "{\"position\": \"" + std::to_string(x) + "|" +
                          std::to_string(y) + "|" + std::to_string(z) + "\", \"color\": " + std::to_string(y % 2) + "}";
    return std::make_shared<Game::GameData::BlueprintDefinition>(Game::PlayerData::Json::parse(
        R"({"id": "tower", "version": 2, "size": {"x": 3, "y": 3, "z": 3}, "palette": ["D04030", "30A0E0"],
            "voxels": [)" +
        voxels + "]}"));
}

// Answers each request at once, before the call returns, and with a freshly built blueprint. The
// id asked for is ignored and the fail callback is never used, so a failure in a test comes from
// the manager or the renderer.
class OneBlueprint : public Game::Blueprints::IBlueprintsSource
{
public:
    void GetBlueprint(const std::string&, std::function<void(const Game::Blueprints::BlueprintPtr&)> ok,
                      Game::Blueprints::FailCallback) override
    {
        ok(Tower());
    }
    void GetBlueprints(const std::vector<std::string>&,
                       std::function<void(const std::vector<Game::Blueprints::BlueprintPtr>&)> ok,
                       Game::Blueprints::FailCallback) override
    {
        // One blueprint comes back however many ids were asked for.
        ok({Tower()});
    }
};

class ThumbnailTest : public Engine::Testing::OffscreenTest
{
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // The base's skip does not leave this function by itself; without the check the manager
        // would be created in a test that will not run.
        if (IsSkipped())
            return;
        renderer = std::make_shared<PortraitThumbnails>();
        BlueprintsManager::SetSource(std::make_shared<OneBlueprint>());
        BlueprintsManager::SetPortraitRenderer(renderer);
        Engine::SceneObject::Create("Blueprints")->AddComponent<BlueprintsManager>();
        manager = BlueprintsManager::Instance();
    }
    void TearDown() override
    {
        // Both slots are static and would otherwise carry the stub and the renderer into later
        // tests. TearDown also runs after a skipped SetUp, where clearing them does no harm.
        BlueprintsManager::SetSource(nullptr);
        BlueprintsManager::SetPortraitRenderer(nullptr);
        OffscreenTest::TearDown();
    }
    std::shared_ptr<PortraitThumbnails> renderer;
    // Not owned: the component belongs to the scene object created in SetUp.
    BlueprintsManager* manager = nullptr;
};

TEST(ThumbnailPlacementTest, ThumbnailPortraitsNeverStandWhereThePopupPortraitsDo)
{
    const glm::vec3 win = ModelPortraitManager::PlaceOf(0);
    const glm::vec3 preview = ModelPortraitManager::PlaceOf(PortraitThumbnails::PREVIEW_PORTRAIT_INDEX);
    // Includes -1, an index that belongs to no list position, and 40 as a large one, to show that
    // the mapping stays clear of both reserved places.
    for (int index : {-1, 0, 1, 2, 5, 40}) {
        glm::vec3 p = ModelPortraitManager::PlaceOf(PortraitThumbnails::PortraitIndex(index));
        EXPECT_NE(p, win) << index;
        EXPECT_NE(p, preview) << index;
        // Neighbours must differ so that two thumbnails in the making do not stand inside each
        // other; -1 is left out of this comparison.
        if (index >= 0) {
            EXPECT_NE(p, ModelPortraitManager::PlaceOf(PortraitThumbnails::PortraitIndex(index + 1)));
        }
    }
}

TEST_F(ThumbnailTest, BlueprintThumbnailIs512SquareInTheCacheAndShowsTheModel)
{
    // Id and version match what the stub's blueprint says of itself.
    auto result = manager->GetBlueprintTexture("tower", 2);
    // Waits at most 60 frames, so a request that never completes fails the assertion below.
    for (int i = 0; i < 60 && !result->IsDone(); ++i)
        Step();
    ASSERT_TRUE(result->IsDone());
    ASSERT_TRUE(result->Success()) << result->ErrorCode() << " " << result->ErrorMessage();
    auto texture = result->Data();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 512);
    // The portrait that made it is gone.
    Step(2);
    EXPECT_TRUE(Engine::FindObjectsOfType<ModelPortraitManager>().empty());

    std::string file = manager->CacheFolderPath() + "/tower.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(bytes));
    EXPECT_EQ(decoded.width(), 512);
    EXPECT_EQ(decoded.height(), 512);

    // A real picture, framed as the popups' portraits are: the model drawn opaque, the corners transparent.
    EXPECT_EQ(decoded.GetPixel32(2, 2).a, 0);
    int drawn = 0, lit = 0;
    // Every fourth pixel each way is enough: 128 x 128, or 16384 samples.
    for (int y = 0; y < 512; y += 4)
        for (int x = 0; x < 512; x += 4) {
            Engine::Color32 p = decoded.GetPixel32(x, y);
            drawn += p.a == 255;
            // Lit means opaque with a channel sum above 60 out of 765, which black or nearly black
            // pixels miss.
            lit += p.a == 255 && int(p.r) + int(p.g) + int(p.b) > 60;
        }
    EXPECT_GT(drawn, 20);
    // A model drawn without light would still pass the count above; requiring more than half of
    // its samples to be lit catches that.
    EXPECT_GT(lit, drawn / 2);
}

} // namespace
