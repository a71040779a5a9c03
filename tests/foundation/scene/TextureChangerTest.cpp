/*
 * Checks a cache that turns colour names into shared materials, together with helpers for colour
 * text, parenting, child lookup and layers. A name such as "blinkff0000" splits into a prefix,
 * which picks the base material, and hex digits, which become the tint; the result is kept under
 * the whole name. The fixture supplies the base materials as resource texts that carry a number,
 * so a test can read back which base was used. The two kinds of failure differ: an unreadable
 * colour is logged and gives no material, while a missing base material throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "foundation/scene/ColorUtils.h"
#include "foundation/scene/EngineUtils.h"
#include "foundation/scene/TextureChanger.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using Game::Utils::TextureChanger;

namespace {

// The cache lives for the process, so every test uses colour names of its own.
class TextureChangerTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        // Runs first, so that the texts below are added on top of whatever the base fixture
        // prepares.
        HeadlessTest::SetUp();
        // Each base material is told apart by "_Base".
        SetBase("Materials/Voxels/VoxelDefault", 1);
        SetBase("Materials/Voxels/VoxelBlink", 2);
        SetBase("Materials/Voxels/VoxelColorSelect", 3);
        SetBase("Materials/Voxels/VoxelPreview", 4);
        SetBase("Materials/Voxels/VoxelNode", 5);
    }
    void SetBase(const std::string& path, int id)
    {
        // For id 2 this gives "floats": {"_Base": 2}. The grey 0.5 matches none of the tints used
        // in the tests, so a material that was never tinted would be noticed.
        SetResourceText(path, R"({"colors": {"_Color": [0.5, 0.5, 0.5, 1]}, "floats": {"_Base": )" +
                                  std::to_string(id) + "}}");
    }
    // No base has the number -1, so a null material fails the comparison instead of being
    // dereferenced.
    static float Base(const std::shared_ptr<Material>& m) { return m ? m->GetFloat("_Base") : -1; }
    static bool Cached(const std::shared_ptr<Material>& m)
    {
        auto all = TextureChanger::Instance().GetVoxelsMaterials();
        // The search compares pointers, so another material of the same colour does not count as
        // found.
        return std::find(all.begin(), all.end(), m) != all.end();
    }
    TextureChanger& cache = TextureChanger::Instance();
};

TEST_F(TextureChangerTest, OneSharedMaterialPerNameWithTheBaseOfItsPrefix)
{
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    cache.TintTexture(a, "ff0000");
    cache.TintTexture(b, "ff0000");
    ASSERT_TRUE(a->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()); // a hit gives the same object
    EXPECT_EQ(a->sharedMaterial()->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(Base(a->sharedMaterial()), 1);

    auto blink = cache.GetMaterialByColor("blinkff0000");
    // The digits are the same, but the prefix belongs to the key, so this is a second material
    // with its own base.
    EXPECT_NE(blink, a->sharedMaterial());
    EXPECT_EQ(blink->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(Base(blink), 2);

    // Two of these names stack prefixes. In both, the base follows the one that stands first:
    // "nodepreview" gives the node base 5 and "blinkmenu" the blink base 2.
    struct Case
    {
        const char* name;
        float base;
    } cases[] = {
        {"menu00ff01", 3}, {"preview00ff01", 4}, {"nodepreviewff0001", 5}, {"blinkmenu0000fe", 2}, {"node0000fe", 5}};
    for (auto& c : cases)
        EXPECT_EQ(Base(cache.GetMaterialByColor(c.name)), c.base) << c.name;
}

TEST_F(TextureChangerTest, ColourTextsWithAlphaAndLeadingMarks)
{
    // The last two of eight digits are the alpha, here 0x80 or 128. The leading mark is not part
    // of the colour.
    auto withAlpha = cache.GetMaterialByColor("#ff000080");
    EXPECT_EQ(Color32::FromColor(withAlpha->color()), (Color32{255, 0, 0, 0x80}));
    auto hexMarked = cache.GetMaterialByColor("0xff0002");
    EXPECT_EQ(Color32::FromColor(hexMarked->color()), (Color32{255, 0, 2, 255}));

    auto plain = cache.GetMaterialByColor("ff0003");
    // The alpha is on the 0 to 255 scale and is changed in the cached material itself, so the
    // pointer fetched before the call shows it.
    cache.ChangeAlphaToMaterial("ff0003", 100);
    EXPECT_EQ(Color32::FromColor(plain->color()), (Color32{255, 0, 3, 100}));
    cache.ChangeAlphaToMaterial("#ff000080", 100); // an eight-digit colour keeps its alpha
    EXPECT_EQ(Color32::FromColor(withAlpha->color()), (Color32{255, 0, 0, 0x80}));
}

TEST_F(TextureChangerTest, ChangingAlphaOfANameNeverTintedMakesNothing)
{
    // If this call created an entry, the lookup below would return it with alpha 10 instead of a
    // fresh one with 255.
    cache.ChangeAlphaToMaterial("123456", 10);
    auto m = cache.GetMaterialByColor("123456");
    EXPECT_EQ(Color32::FromColor(m->color()).a, 255);
}

TEST_F(TextureChangerTest, VoxelMaterialsAreTheUnprefixedOnes)
{
    auto plain = cache.GetMaterialByColor("a1a1a1");
    auto blink = cache.GetMaterialByColor("blinka1a1a1");
    auto menu = cache.GetMaterialByColor("menu00a100");
    EXPECT_TRUE(Cached(plain));
    EXPECT_FALSE(Cached(blink));
    EXPECT_FALSE(Cached(menu));
}

TEST_F(TextureChangerTest, ABadColourTextIsAnErrorAndLeavesNothingCached)
{
    // The cases include wrong digits at the start and at the end, too few digits, and an
    // unreadable rest after a valid prefix.
    for (const char* bad : {"zz0000", "ff00", "blinkxyz", "", "ff00gg"}) {
        log().Clear();
        auto* r = SceneObject::Create("r")->AddComponent<MeshRenderer>();
        // Remembered so that a failed tint can be shown to leave the renderer's material as it
        // was.
        auto before = r->sharedMaterial();
        EXPECT_FALSE(cache.GetMaterialByColor(bad)) << bad;
        EXPECT_TRUE(log().Contains(LogType::Error, "TextureChanger")) << bad;
        cache.TintTexture(r, bad);
        EXPECT_EQ(r->sharedMaterial(), before) << bad;
        // Still not cached: asking again fails again instead of handing out a wrong material.
        log().Clear();
        EXPECT_FALSE(cache.GetMaterialByColor(bad));
        // The log was cleared just before, so exactly one error must come from this second lookup.
        EXPECT_EQ(log().Count(LogType::Error), 1) << bad;
    }
}

TEST_F(TextureChangerTest, AMissingBaseMaterialFailsUntilItExists)
{
    Resources::SetRoot(dataPath()); // not the packaged assets
    // Taking the text away is not enough alone: with the usual root, a packaged file of the same
    // path could still be loaded.
    Resources::RemoveOverlayText("Materials/Voxels/VoxelPreview");
    try {
        cache.GetMaterialByColor("previewbada55");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "TextureChanger: base material Materials/Voxels/VoxelPreview for 'previewbada55' not found");
    }
    auto* r = SceneObject::Create("r")->AddComponent<MeshRenderer>();
    // A second failure for the same name shows that the first one stored nothing. Once the base
    // text is back, the same name succeeds.
    EXPECT_THROW(cache.TintTexture(r, "previewbada55"), std::runtime_error);
    SetBase("Materials/Voxels/VoxelPreview", 4);
    EXPECT_EQ(Base(cache.GetMaterialByColor("previewbada55")), 4);
}

TEST_F(TextureChangerTest, TheGamePackagesEveryBaseMaterial)
{
    Resources::ClearOverlay();
    for (const char* name : {"c0ffee", "blinkc0ffee", "menuc0ffee", "previewc0ffee", "nodec0ffee"}) {
        auto m = cache.GetMaterialByColor(name);
        ASSERT_TRUE(m && m->shader()) << name;
        // The middle pair of c0ffee is ff, so a full green channel shows that the tint reached
        // "_Color".
        EXPECT_EQ(Color32::FromColor(m->GetColor("_Color")).g, 0xff) << name;
    }
}

TEST_F(TextureChangerTest, NameHelpers)
{
    // Prefixes are stripped until none is left, even when one repeats. The rest is returned
    // without a check that it is a colour, as "abc" below shows.
    EXPECT_EQ(TextureChanger::GetColorFromTextureName("blinkmenunodepreviewff0000"), "ff0000");
    EXPECT_EQ(TextureChanger::GetColorFromTextureName("nodenodeabc"), "abc");
    EXPECT_EQ(TextureChanger::GetMaterialByPrefix("xyz"), "Materials/Voxels/VoxelDefault");
    EXPECT_EQ(TextureChanger::hexToColor("00FF00"), Color(0, 1, 0, 1));
    // The second argument supplies the alpha when the text does not carry one of its own.
    EXPECT_EQ(Color32::FromColor(TextureChanger::hexToColor("00ff00", 7)).a, 7);
    EXPECT_EQ(Color32::FromColor(TextureChanger::hexToColor("00ff0001234", 7)).a, 7); // not exactly eight
    // Called directly, hexToColor throws on text it cannot read, whereas GetMaterialByColor logs
    // an error and returns null for it.
    EXPECT_THROW(TextureChanger::hexToColor("#0x12"), std::invalid_argument);
    EXPECT_THROW(TextureChanger::hexToColor("12345g"), std::invalid_argument);
}

TEST(ColorUtilsTest, ComponentsHexAndHtmlCodes)
{
    // Whole numbers are read as 0 to 255, so 51 becomes 51 / 255 = 0.2. The call with float
    // arguments below takes values that are already 0 to 1.
    EXPECT_EQ(ColorUtils::Create(255, 0, 51), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(ColorUtils::Create(0, 0, 0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(ColorUtils::Create(0.5f, 0.25f, 1.0f), Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(ColorUtils::CreateSingle(51), 0.2f);
    // The alpha of 7 does not appear in the text, so a colour written this way and read back
    // becomes opaque.
    EXPECT_EQ(ColorUtils::ColorToHex(Color32{255, 16, 0, 7}), "FF1000");
    EXPECT_EQ(ColorUtils::HexToColor("ff1000"), ColorUtils::Create(255, 16, 0));

    // Three or four digits are a short form in which each digit is doubled: "f008" reads as ff,
    // 00, 00, 88. The leading '#' may be left out.
    struct Case
    {
        const char* text;
        Color32 want;
    } good[] = {{"#f00", {255, 0, 0, 255}},
                {"f008", {255, 0, 0, 0x88}},
                {"#10203040", {0x10, 0x20, 0x30, 0x40}},
                {"ABCDEF", {0xAB, 0xCD, 0xEF, 255}}};
    for (auto& c : good)
        EXPECT_EQ(Color32::FromColor(ColorUtils::HexToColor(c.text)), c.want) << c.text;

    // The message shows the text with a '#' put in front when it lacks one: "red" is reported as
    // "#red", while "##fff" stays as it is.
    struct Bad
    {
        const char* text;
        const char* shown;
    } bad[] = {{"", ""}, {"12345", "#12345"}, {"red", "#red"}, {"##fff", "##fff"}, {"#1234567", "#1234567"}};
    for (auto& b : bad) {
        try {
            ColorUtils::HexToColor(b.text);
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("ColorUtils Error. Can't parse Hex color: ") + b.shown + ". String malformed.");
        }
    }
}

class EngineUtilsTest : public Testing::HeadlessTest
{};

TEST_F(EngineUtilsTest, AttachToParentKeepsLocalPlacement)
{
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, -4, 2});
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("child");
    child->transform().SetLocalPosition({1, 2, 3});
    child->transform().SetLocalEulerAngles({0, 45, 0});
    // The local values are kept, so the child's world position moves. Under a parent at (10, -4,
    // 2) with scale 2, local (1, 2, 3) lands at (12, 0, 8).
    EngineUtils::AttachToParent(&child->transform(), &parent->transform());
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(child->transform().localScale(), glm::vec3(1));
    EXPECT_NEAR(child->transform().localEulerAngles().y, 45, 1e-3f);
}

TEST_F(EngineUtilsTest, ChildLookupAndLayers)
{
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    SceneObject* b = SceneObject::Create("b", a);
    // An inactive child must still be found by the lookups below.
    b->SetActive(false);
    EXPECT_EQ(EngineUtils::GetSceneObjectByName(root, "a"), a);
    EXPECT_EQ(EngineUtils::GetSceneObjectByName(root, "a/b"), b);
    // A bare name matches direct children only; the grandchild needs its full path "a/b". A null
    // root gives null.
    EXPECT_EQ(EngineUtils::GetSceneObjectByName(root, "b"), nullptr);
    EXPECT_EQ(EngineUtils::GetSceneObjectByName(nullptr, "a"), nullptr);

    EngineUtils::SetLayerRecursively(root, "UI");
    for (SceneObject* o : {root, a, b})
        EXPECT_EQ(o->layer(), LayerMask::NameToLayer("UI"));
    // An unknown layer name is logged and changes nothing, so the object keeps layer 5 from the
    // call before.
    EngineUtils::SetLayerRecursively(a, "No Such Layer");
    EXPECT_EQ(a->layer(), 5);
    EXPECT_TRUE(log().Contains(LogType::Error, "No Such Layer"));
}

} // namespace
