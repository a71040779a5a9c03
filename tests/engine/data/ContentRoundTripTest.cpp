/*
 * Checks that what the writer saves reads back as the same objects. A test loads a template or
 * scene, changes it or not, writes it to text, loads that text again and compares the two trees
 * line by line through Describe and FirstDifference. The text is searched as well, because a tree
 * can match while the file has lost its links to nested templates. The last test covers objects
 * that have no form in a file, where the writer throws ContentError.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ContentWriter.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/ContentFixture.h"

namespace Engine::Testing {
namespace {

using Data::ContentError;
using Data::ContentLoader;
using Data::ContentWriter;

// Sets up the files the tests share: a Button widget and a Shop that nests it twice, together with
// the sprite, atlas and texture they name.
class ContentRoundTripTest : public ContentTest
{
protected:
    // The base set-up has to come first, as everything below adds resources on top of it.
    void SetUp() override
    {
        ContentTest::SetUp();
        AddSprite("UI/Icons/coin");
        auto texture = std::make_shared<Texture2D>(8, 8);
        SetResourceText(
            "UI/Atlases/Shop.json",
            R"({"texture": "UI/Atlases/ShopTexture", "sprites": [{"name": "pack_1", "rect": [0, 0, 4, 4]}]})");
        // The atlas text names its texture by path, so the texture is registered before the atlas
        // is loaded on the next line.
        RenderAssets::AddTexture("UI/Atlases/ShopTexture", texture);
        // Held, so that files read after the resources changed find the same sprites.
        atlas = Resources::Load<SpriteAtlas>("UI/Atlases/Shop");
        // The gadget's target "Label" is relative to the button's own root, so each instance in
        // the Shop must end up pointing at its own label.
        SetResourceText("UI/Widgets/Button.json", R"({"kind": "template", "root": {
            "name": "Button", "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [320, 120]}},
            "components": [
              {"type": "Engine.UI.Image", "members": {"sprite": {"asset": "UI/Icons/coin"}, "type": "Sliced"}},
              {"type": "Engine.UI.Button"},
              {"type": "Tests.Gadget", "members": {"label": "button", "target": {"path": "Label"}}}],
            "children": [{"name": "Label", "transform": {"type": "Engine.UI.RectTransform"},
                          "components": [{"type": "Engine.UI.Text", "members": {"text": "OK", "fontSize": 40}}]}]}})");
        // Covers the member kinds and both uses of a nested template. Close is a plain instance,
        // while Buy moves its transform and overrides two gadget or text members. In Buy's second
        // override the outer "path" is empty and picks the button's root, but the anchor's value
        // "Panel" is looked up from the Shop, as the button has no such child. The speed 0.1 has
        // no exact binary form, so the writer must print floats such that they read back
        // unchanged.
        SetResourceText("UI/Shop.json", R"({"kind": "template", "version": 1, "root": {
            "name": "Shop",
            "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [1080, 1920], "pivot": [0.5, 0]}},
            "components": [
              {"type": "Tests.Gadget", "id": "main", "members": {
                "count": 3, "speed": 0.1, "label": "shop", "mood": "Eager", "offset": [1, -2.5, 3],
                "tint": [0.2, 0.4, 0.6, 0.8], "steps": [5, 8], "prices": {"coins": 10},
                "reward": {"members": {"item": "capsule", "amount": 2}},
                "target": {"path": "Buy/Label"}, "button": {"path": "Buy"}, "anchor": {"path": "Panel"},
                "friends": [{"ref": "main"}, {"ref": "second"}], "icon": {"asset": "UI/Atlases/Shop", "sprite": "pack_1"},
                "sound": {"asset": "AudioClips/Fx/Button"}, "effect": {"asset": "Particles/Map/FXCubosExplosionSpot"},
                "limit": 7, "level": 4}},
              {"type": "Tests.Gadget", "id": "second", "members": {"label": "second", "enabled": false}}
            ],
            "children": [
              {"name": "Panel", "layer": 5, "tag": "Panel", "active": false,
               "transform": {"type": "Engine.UI.RectTransform", "members": {"anchoredPosition": [0, 20]}},
               "components": [{"type": "Engine.UI.Image", "members": {"color": "#336699"}}]},
              {"template": "UI/Widgets/Button", "name": "Buy",
               "transform": {"members": {"anchoredPosition": [0, -250]}},
               "overrides": [{"path": "Label", "component": "Engine.UI.Text", "members": {"text": "Buy"}},
                             {"path": "", "component": "Tests.Gadget", "members": {"anchor": {"path": "Panel"}}}]},
              {"template": "UI/Widgets/Button", "name": "Close"}
            ]}})");
    }
    // Lives as long as the test, which covers both the first load and the reload.
    std::shared_ptr<SpriteAtlas> atlas;
};

// Describe is blind to how a file is laid out, so this test looks at the saved text too: links
// must be kept, only changes written, and a second save must change nothing.
TEST_F(ContentRoundTripTest, SavedTemplateReloadsToTheSameTree)
{
    SceneObject* first = Instantiate(Resources::LoadTemplate("UI/Shop"));
    ASSERT_NE(first, nullptr) << Dump(log());
    // What was read is there before saving.
    auto* g = first->GetComponent<Gadget>();
    EXPECT_EQ(g->icon->name(), "pack_1");
    ASSERT_NE(g->sound, nullptr);
    EXPECT_FALSE(g->sound->isStandIn());
    ASSERT_NE(g->effect, nullptr);
    EXPECT_EQ(g->effect->sourcePath(), "Particles/Map/FXCubosExplosionSpot");
    EXPECT_EQ(g->anchor, &first->FindChild("Panel")->transform());
    // The override reaches Buy's label alone; Close shows the template's own text.
    EXPECT_EQ(first->FindChild("Buy/Label")->GetComponent<UI::Text>()->text(), "Buy");
    EXPECT_EQ(first->FindChild("Close/Label")->GetComponent<UI::Text>()->text(), "OK");
    EXPECT_EQ(first->FindChild("Buy")->GetComponent<Gadget>()->anchor, &first->FindChild("Panel")->transform());

    // The path given to the writer is the name its errors report, and the text comes back as a
    // return value. Reloading goes straight from that text, under another path, so the stored
    // UI/Shop cannot supply the result.
    std::string saved = ContentWriter::WriteTemplate(*first, "UI/Shop.json");
    auto reloaded = ContentLoader::TemplateFromText(saved, "UI/ShopSaved");
    ASSERT_NE(reloaded, nullptr);
    // The copy being saved carries the "(Clone)" suffix, which must not reach the file; otherwise
    // each round would add another one and the two descriptions would differ.
    EXPECT_EQ(reloaded->name(), "Shop");
    SceneObject* second = Instantiate(reloaded);
    ASSERT_NE(second, nullptr) << Dump(log()) << saved;

    EXPECT_EQ(FirstDifference(Describe(*first), Describe(*second)), "") << saved;
    // The nested templates stay nested, with what the instances change.
    EXPECT_NE(saved.find(R"("template": "UI/Widgets/Button")"), std::string::npos) << saved;
    // Buy's label is written as an override that holds just the changed text.
    EXPECT_NE(saved.find(R"("members": {"text": "Buy"})"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("sound": {"asset": "AudioClips/Fx/Button"})"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("effect": {"asset": "Particles/Map/FXCubosExplosionSpot"})"), std::string::npos) << saved;
    // "OK" is what UI/Widgets/Button already says, so finding it would mean that unchanged values
    // were copied into the Shop's file. Likewise localPosition must not appear, since these files
    // place their objects by anchoredPosition.
    EXPECT_EQ(saved.find(R"("text": "OK")"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(R"("localPosition")"), std::string::npos) << saved;
    // Writing the reloaded copy gives the same text again.
    EXPECT_EQ(ContentWriter::WriteTemplate(*second, "UI/Shop.json"), saved);
}

// An instance entry can override members and active state by path and add components and children
// at its root. The first half makes changes that do not fit this form, the second half makes
// changes that do.
TEST_F(ContentRoundTripTest, InstancesChangedBeyondOverridesAreWrittenInFull)
{
    SceneObject* first = Instantiate(Resources::LoadTemplate("UI/Shop"));
    ASSERT_NE(first, nullptr) << Dump(log());
    // Close loses its label, Buy gains an object below its label and a component on its root.
    Object::DestroyImmediate(first->FindChild("Close/Label"));
    // This Badge hangs below Label, inside the instance, whereas an entry's "children" are added
    // to the instance's root.
    SceneObject::Create("Badge", first->FindChild("Buy/Label"));
    first->FindChild("Buy")->AddComponent<Gadget>()->label = "added";
    std::string saved = ContentWriter::WriteTemplate(*first, "UI/Shop.json");
    // Both instances were changed beyond the form, so no link at all may remain in the text.
    EXPECT_EQ(saved.find(R"("template": "UI/Widgets/Button")"), std::string::npos) << saved;
    SceneObject* second = Instantiate(ContentLoader::TemplateFromText(saved, "UI/ShopSaved"));
    ASSERT_NE(second, nullptr) << Dump(log()) << saved;
    EXPECT_EQ(FirstDifference(Describe(*first), Describe(*second)), "") << saved;

    // Added objects and components on the instance's root keep the instance form.
    SceneObject* third = Instantiate(Resources::LoadTemplate("UI/Shop"));
    // Now the Badge sits directly on Buy, where the entry's own "children" and "components" lists
    // can hold both additions.
    SceneObject::Create("Badge", third->FindChild("Buy"));
    third->FindChild("Buy")->AddComponent<Gadget>()->label = "added";
    saved = ContentWriter::WriteTemplate(*third, "UI/Shop.json");
    EXPECT_NE(saved.find(R"("template": "UI/Widgets/Button")"), std::string::npos) << saved;
    SceneObject* fourth = Instantiate(ContentLoader::TemplateFromText(saved, "UI/ShopSaved"));
    ASSERT_NE(fourth, nullptr) << Dump(log()) << saved;
    EXPECT_EQ(FirstDifference(Describe(*third), Describe(*fourth)), "") << saved;
}

// The writer must know which template an object came from. This guards that knowledge against a
// flood of short-lived copies, whose memory may be handed out again to other objects.
TEST_F(ContentRoundTripTest, ThousandsOfCopiesKeepTheirTemplateLinks)
{
    SceneObject* shop = Instantiate(Resources::LoadTemplate("UI/Shop"));
    ASSERT_NE(shop, nullptr) << Dump(log());
    auto button = Resources::LoadTemplate("UI/Widgets/Button");
    // Many copies come and go (every other one destroyed) while the shop's nested buttons stay.
    std::vector<SceneObject*> kept;
    // Even rounds destroy their copy at once, odd rounds keep it: 2500 of each. The last round,
    // 4999, is odd, so kept.back() is the newest copy.
    for (int i = 0; i < 5000; ++i) {
        SceneObject* copy = Instantiate(button);
        ASSERT_NE(copy, nullptr);
        if (i % 2 == 0)
            Object::DestroyImmediate(copy);
        else
            kept.push_back(copy);
    }
    std::string saved = ContentWriter::WriteTemplate(*shop, "UI/Shop.json");
    EXPECT_NE(saved.find(R"("template": "UI/Widgets/Button")"), std::string::npos) << saved;
    // A copy made where a destroyed one lived is not taken for it; the kept ones still know their file.
    SceneObject* holder = SceneObject::Create("Holder");
    // Made after the destroyed copies, so it may occupy the memory of one; it must still be
    // written as an ordinary object.
    SceneObject::Create("Plain", holder);
    kept.back()->transform().SetParent(&holder->transform(), false);
    saved = ContentWriter::WriteTemplate(*holder, "UI/Holder.json");
    std::size_t links = 0;
    // Counts every mention of the template by searching on from one past the last hit. The holder
    // has two children, so 0 would mean the kept copy lost its link and 2 that Plain was taken for
    // a button.
    for (auto at = saved.find("UI/Widgets/Button"); at != std::string::npos;
         at = saved.find("UI/Widgets/Button", at + 1))
        ++links;
    EXPECT_EQ(links, 1u) << saved;
}

TEST_F(ContentRoundTripTest, SavedSceneReloadsToTheSameObjects)
{
    // Paths here begin with a root's name, so the button is "Shop/Window/Buy". Window is a UI/Shop
    // that nests buttons itself, which puts templates two levels deep.
    SetResourceText("Scenes/Shop.json", R"({"kind": "scene", "objects": [
        {"name": "Camera", "components": [{"type": "Engine.Camera", "members": {"fieldOfView": 35}}]},
        {"name": "Shop", "children": [{"template": "UI/Shop", "name": "Window"}],
         "components": [{"type": "Tests.Gadget", "members": {"target": {"path": "Camera"}, "button": {"path": "Shop/Window/Buy"}}}]}
    ]})");
    Scene* scene = SceneManager::LoadScene("Shop");
    ASSERT_NE(scene, nullptr) << Dump(log());
    std::string saved = ContentWriter::WriteScene(*scene, "Scenes/Shop.json");
    // Turned into text before the next LoadScene, so that the comparison does not need the first
    // scene's objects to be alive.
    std::vector<std::string> before;
    for (SceneObject* root : scene->GetRootGameObjects())
        for (auto& line : Describe(*root))
            before.push_back(line);

    SetResourceText("Scenes/Saved.json", saved);
    Scene* again = SceneManager::LoadScene("Saved");
    ASSERT_NE(again, nullptr) << Dump(log()) << saved;
    std::vector<std::string> after;
    for (SceneObject* root : again->GetRootGameObjects())
        for (auto& line : Describe(*root))
            after.push_back(line);
    EXPECT_EQ(FirstDifference(before, after), "") << saved;
    // The camera found must be the reloaded scene's own, not the one of the scene before it.
    EXPECT_EQ(again->GetRootGameObjects()[1]->GetComponent<Gadget>()->target.get(), again->GetRootGameObjects()[0]);
}

// Two members that a file cannot hold: a reference to an object outside the written tree, and an
// asset without a path. FAIL() returns from the test, so a write that wrongly succeeds ends it
// there.
TEST_F(ContentRoundTripTest, WritingRefusesWhatAFileCannotSay)
{
    SceneObject* outside = SceneObject::Create("Elsewhere");
    SceneObject* root = SceneObject::Create("Root");
    auto* g = root->AddComponent<Gadget>();
    g->target = outside;
    try {
        ContentWriter::WriteTemplate(*root, "UI/Root.json");
        FAIL() << "written";
    } catch (const ContentError& e) {
        // The full text is compared once, to fix its order: file, object, component, member, then
        // the reason.
        EXPECT_EQ(std::string(e.what()), "UI/Root.json: object \"Root\", component Tests.Gadget, member \"target\": "
                                         "the member refers to \"Elsewhere\", outside the objects written");
    }
    // Cleared first, so that the icon is the only member left to refuse.
    g->target = nullptr;
    // Built in code, this sprite has no resource path that an "asset" entry could name.
    g->icon = Sprite::Create(std::make_shared<Texture2D>(2, 2), Rect(0, 0, 2, 2));
    try {
        ContentWriter::WriteTemplate(*root, "UI/Root.json");
        FAIL() << "written";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.member(), "icon");
        EXPECT_EQ(e.reason(), "the member holds a Engine.Sprite that was not loaded by path");
    }
}

} // namespace
} // namespace Engine::Testing
