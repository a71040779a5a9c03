/*
 * Checks how JSON texts become sprite atlases, both through the resource loaders and by calling
 * the parser directly. The fixture registers the loaders and one 64 x 32 texture, and each test
 * then supplies atlas texts that name regions of it or of another texture. The tests cover the
 * defaults for pivot, scale and texture path, the lookup by name, and the errors: the parser
 * throws, while the loader logs and gives null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class SpriteAtlasTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RenderAssets::RegisterLoaders();
        sheet = std::make_shared<Texture2D>(64, 32);
        // Stored under the atlas's own path, which is where an atlas text without a "texture"
        // entry finds its texture.
        RenderAssets::AddTexture("Atlases/Shop", sheet);
    }
    std::shared_ptr<Texture2D> sheet;
};

// The first entry leaves out pivot and scale to show the defaults, the second sets both, and the
// third repeats a name. The repeat still counts as a sprite of its own, so there are 3.
const char* kShop = R"({"pixelsPerUnit": 32, "sprites": [
  {"name": "ShopCoin01", "rect": [0, 0, 32, 32]},
  {"name": "ShopGem01", "rect": [32, 16, 32, 16], "pivot": [0, 1], "pixelsPerUnit": 16},
  {"name": "ShopCoin01", "rect": [32, 0, 8, 8]}
]})";

TEST_F(SpriteAtlasTest, SpritesAreCutFromOneTextureByName)
{
    SetResourceText("Atlases/Shop", kShop);
    auto atlas = Resources::Load<SpriteAtlas>("Atlases/Shop");
    ASSERT_TRUE(atlas) << Testing::Dump(log());
    EXPECT_EQ(atlas->texture(), sheet);
    ASSERT_EQ(atlas->spriteCount(), 3);
    for (auto& s : atlas->GetSprites())
        EXPECT_EQ(s->texture(), sheet);

    auto coin = atlas->GetSprite("ShopCoin01"); // the first of a repeated name
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->rect(), Rect(0, 0, 32, 32));
    // The default pivot is the middle, kept in pixels: 0.5 * 32 = 16. The gem's pivot [0, 1]
    // becomes (0 * 32, 1 * 16) below.
    EXPECT_EQ(coin->pivot(), glm::vec2(16, 16));
    EXPECT_EQ(coin->pixelsPerUnit(), 32);
    auto gem = atlas->GetSprite("ShopGem01");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->rect(), Rect(32, 16, 32, 16));
    EXPECT_EQ(gem->pivot(), glm::vec2(0, 16)); // the top left corner
    EXPECT_EQ(gem->pixelsPerUnit(), 16);
    EXPECT_EQ(gem->name(), "ShopGem01");
    EXPECT_FALSE(atlas->GetSprite("ShopGem09"));

    // Loaded once while held.
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Atlases/Shop.json"), atlas);
}

TEST_F(SpriteAtlasTest, TheTextureMayLieElsewhere)
{
    auto icons = std::make_shared<Texture2D>(16, 16);
    RenderAssets::AddTexture("Textures/UI/icons", icons);
    SetResourceText("Atlases/Icons",
                    R"({"texture": "Textures/UI/icons", "sprites": [{"name": "a", "rect": [0, 0, 16, 16]}]})");
    auto atlas = Resources::Load<SpriteAtlas>("Atlases/Icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("a")->texture(), icons);
    // With no "pixelsPerUnit" in the sprite or the atlas, 100 is used.
    EXPECT_EQ(atlas->GetSprite("a")->pixelsPerUnit(), 100);
}

TEST_F(SpriteAtlasTest, BadAtlasTextsAreRefusedWithAClearMessage)
{
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"texture": "Textures/none", "sprites": []})", "no texture Textures/none"},
        {R"({"texture": 3, "sprites": []})", "\"texture\" must be a resource path"},
        {R"({"sprites": {}})", "\"sprites\" must be a list"},
        {R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "needs a \"name\""},
        {R"({"sprites": [{"name": "a"}]})", "sprite a: \"rect\" is missing"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1]}]})", "list of 4 numbers"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, "1", 1]}]})", "list of 4 numbers"},
        {R"({"sprites": [{"name": "a", "rect": [60, 0, 8, 8]}]})", "not inside the 64x32 texture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 0, 8]}]})", "not inside"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8], "pivot": [1]}]})", "list of 2 numbers"},
        {R"({"pixelsPerUnit": 0, "sprites": []})", "\"pixelsPerUnit\" must be a positive number"},
    };
    for (auto& c : cases) {
        try {
            // The lookup stands in for the resource store and knows one path, so "Textures/none"
            // comes back null. The rect [60, 0, 8, 8] fails because 60 + 8 = 68 is past the width
            // of 64.
            SpriteAtlas::Parse("Atlases/Shop", c.text,
                               [this](const std::string& p) { return p == "Atlases/Shop" ? sheet : nullptr; });
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so each message has
            // to begin with the atlas's path.
            EXPECT_EQ(std::string(e.what()).rfind("atlas Atlases/Shop", 0), 0u) << e.what();
        }
    }
    // Through the loader: logged, loads as none.
    SetResourceText("Atlases/Broken", "{");
    EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Broken"));
    EXPECT_TRUE(log().Contains(LogType::Error, "Atlases/Broken"));
}

TEST_F(SpriteAtlasTest, LoadSpritesReadsAnAtlasATextureOrAFolder)
{
    SetResourceText("Atlases/Shop", kShop);
    // The path holds both a texture and an atlas text; the atlas wins, or there would be one
    // sprite instead of three.
    EXPECT_EQ(RenderAssets::LoadSprites("Atlases/Shop").size(), 3u);

    RenderAssets::AddTexture("Textures/single", std::make_shared<Texture2D>(4, 4));
    auto one = RenderAssets::LoadSprites("Textures/single");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->rect(), Rect(0, 0, 4, 4));

    EXPECT_TRUE(RenderAssets::LoadSprites("Textures/nothing").empty());
}

} // namespace
