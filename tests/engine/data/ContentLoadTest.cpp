/*
 * Runs JSON data files through the resource system and checks the objects that come out. Each test
 * stores text under a ".json" path with SetResourceText, loads it by the same path without the
 * extension, and inspects an instantiated copy, since the values to check live on the copy's
 * objects and components. Gadget supplies the member kinds, and the journal tells which gadgets
 * woke and in what state. Files that cannot be read are checked from the other side: the load
 * gives null and the log names the file, line and object.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/data/ContentFixture.h"

namespace Engine::Testing {
namespace {

// References come in two forms. "path" walks child names down from the root, so "Box/Ok" is the
// grandchild and "" is the root itself; "ref" names an "id" given elsewhere in the file. The
// anchor refers to "box" before the text has reached that object, so references can only be
// resolved once the whole tree is built.
const char* kPanel = R"({
  "kind": "template",
  "version": 1,
  "root": {
    "name": "Panel",
    "transform": {"type": "Engine.UI.RectTransform", "members": {"sizeDelta": [900, 700]}},
    "components": [
      {"type": "Tests.Gadget", "id": "main", "members": {
        "count": 3, "speed": 1.5, "label": "root", "mood": "Grumpy", "offset": [1, 2, 3],
        "tint": "#ff000080", "steps": [1, 2, 3], "prices": {"coins": 10, "gems": 2},
        "reward": {"members": {"item": "capsule", "amount": 2}},
        "target": {"path": "Box/Ok"}, "button": {"path": "Box/Ok"}, "anchor": {"ref": "box"},
        "friends": [{"ref": "main"}, {"path": "Box/Ok"}],
        "icon": {"asset": "UI/Icons/coin"}, "limit": 7, "level": 4
      }}
    ],
    "children": [
      {"name": "Box", "id": "box", "layer": 5, "tag": "Panel",
       "transform": {"type": "Engine.UI.RectTransform", "members": {"anchoredPosition": [0, 20]}},
       "children": [
         {"name": "Ok", "active": false, "components": [
           {"type": "Engine.UI.Image", "members": {"color": [0, 1, 0]}},
           {"type": "Engine.UI.Button"},
           {"type": "Tests.Gadget", "members": {"label": "ok", "target": {"path": ""}}}
         ]}
       ]}
    ]
  }
})";

TEST_F(ContentTest, TemplateFromResourcesBuildsEveryMemberKindInACloneThatWakesWhole)
{
    // Must be registered before the template is used, and is kept here because the icon check
    // below compares pointers: the member has to hold this very sprite, not one that merely looks
    // the same.
    auto icon = AddSprite("UI/Icons/coin");
    SetResourceText("UI/Panel.json", kPanel);
    auto original = Resources::LoadTemplate("UI/Panel");
    ASSERT_NE(original, nullptr) << Dump(log());
    EXPECT_EQ(original->name(), "Panel");
    EXPECT_EQ(original->sourcePath(), "UI/Panel");

    SceneObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr) << Dump(log());
    EXPECT_EQ(copy->name(), "Panel(Clone)");
    // The transform entry names a type, so the copy must carry a RectTransform in place of the
    // plain Transform; the cast gives null if the type was dropped.
    auto* rect = dynamic_cast<UI::RectTransform*>(&copy->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(900, 700));

    auto* g = copy->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->speed, 1.5f);
    EXPECT_EQ(g->label, "root");
    EXPECT_EQ(g->mood, Mood::Grumpy);
    EXPECT_EQ(g->offset, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(g->tint.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence a
    // tolerance rather than an exact match.
    EXPECT_NEAR(g->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g->prices, (std::map<std::string, int>{{"coins", 10}, {"gems", 2}}));
    ASSERT_NE(g->reward, nullptr);
    EXPECT_EQ(g->reward->item, "capsule");
    EXPECT_EQ(g->reward->amount, 2);
    EXPECT_EQ(g->icon, icon);
    // An empty optional never equals 7, so this also proves that the limit was set.
    EXPECT_EQ(g->limit, 7);
    // Level starts at 1 and is reachable only through its property, so 4 shows that the setter
    // ran.
    EXPECT_EQ(g->Level(), 4);

    // Neither lookup is checked on its own; finding "Box/Ok" passes through Box, so the one
    // assertion below covers both.
    SceneObject* box = copy->FindChild("Box");
    SceneObject* ok = copy->FindChild("Box/Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(box->layer(), 5);
    EXPECT_EQ(box->tag(), "Panel");
    EXPECT_FALSE(ok->activeSelf());
    EXPECT_EQ(g->target.get(), ok);
    // The same path "Box/Ok" serves members of different types: target takes the object, while
    // button takes the Button component found on it.
    EXPECT_EQ(g->button.get(), ok->GetComponent<UI::Button>());
    EXPECT_EQ(g->anchor, &box->transform());
    ASSERT_EQ(g->friends.size(), 2u);
    // The gadget lists itself through its own id, so a reference back to the component being
    // filled has to work.
    EXPECT_EQ(g->friends[0].get(), g);
    EXPECT_EQ(g->friends[1].get(), ok->GetComponent<Gadget>());
    EXPECT_EQ(ok->GetComponent<UI::Image>()->color(), Color(0, 1, 0, 1));

    // Woken once the whole copy was there, with its references set; the inactive one sleeps.
    EXPECT_TRUE(g->awoke);
    EXPECT_TRUE(g->targetSetOnAwake);
    // Two objects lie below the root, Box and Ok. A lower count would mean that Awake ran while
    // the tree was still being built.
    EXPECT_EQ(g->objectsBelowRootOnAwake, 2);
    EXPECT_FALSE(ok->GetComponent<Gadget>()->awoke);
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel(Clone):root"}));

    // A second copy refers to its own objects.
    SceneObject* second = Instantiate(original);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Gadget>()->target.get(), second->FindChild("Box/Ok"));
    EXPECT_NE(second->GetComponent<Gadget>()->reward, g->reward);
    // The inactive gadget's empty path must mean the root of its own copy, not the template's root
    // and not the second copy.
    ok->SetActive(true);
    EXPECT_EQ(ok->GetComponent<Gadget>()->target.get(), copy);
}

// Dialog places the Button template twice. "Yes" changes it through overrides and adds a component
// and a child; "No" only renames it, and so shows whether the changes to its sibling leaked into
// the shared template.
TEST_F(ContentTest, NestedTemplatesTakeOverridesAndAddedParts)
{
    AddSprite("UI/Icons/coin");
    SetResourceText("UI/Button.json", R"({"kind": "template", "root": {
        "name": "Button",
        "components": [{"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button"},
                       {"type": "Tests.Gadget", "members": {"label": "button", "count": 1, "target": {"path": "Label"}}}],
        "children": [{"name": "Label", "components": [{"type": "Tests.Gadget", "members": {"label": "label"}}]}]}})");
    // An override picks its object by a path from the instance's root, "" being that root, and
    // then sets only the members it lists. The "components" and "children" beside it add to what
    // the template brings.
    SetResourceText("UI/Dialog.json", R"({"kind": "template", "root": {
        "name": "Dialog",
        "components": [{"type": "Tests.Gadget", "members": {"button": {"path": "Yes"}, "target": {"path": "Yes/Label"}}}],
        "children": [
          {"template": "UI/Button", "name": "Yes", "tag": "Choice",
           "overrides": [
             {"path": "", "component": "Tests.Gadget", "members": {"label": "yes"}},
             {"path": "Label", "active": false, "component": "Tests.Gadget", "members": {"label": "yes label"}}
           ],
           "components": [{"type": "Tests.Gadget", "members": {"label": "extra"}}],
           "children": [{"name": "Badge"}]},
          {"template": "UI/Button", "name": "No"}
        ]}})");
    SceneObject* d = Instantiate(Resources::LoadTemplate("UI/Dialog"));
    ASSERT_NE(d, nullptr) << Dump(log());
    SceneObject* yes = d->FindChild("Yes");
    SceneObject* no = d->FindChild("No");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->tag(), "Choice");
    auto yesGadgets = yes->GetComponents<Gadget>();
    // The template's own gadget comes first and the added one after it, so the indices below
    // depend on that order.
    ASSERT_EQ(yesGadgets.size(), 2u);
    EXPECT_EQ(yesGadgets[0]->label, "yes");
    // The override names only "label", so count keeps the 1 from UI/Button.
    EXPECT_EQ(yesGadgets[0]->count, 1);
    EXPECT_EQ(yesGadgets[1]->label, "extra");
    // The nested template's own reference points into its own copy.
    EXPECT_EQ(yesGadgets[0]->target.get(), yes->FindChild("Label"));
    EXPECT_FALSE(yes->FindChild("Label")->activeSelf());
    EXPECT_EQ(yes->FindChild("Label")->GetComponent<Gadget>()->label, "yes label");
    EXPECT_NE(yes->FindChild("Badge"), nullptr);
    // The other instance keeps the template as it is.
    EXPECT_EQ(no->GetComponent<Gadget>()->label, "button");
    EXPECT_TRUE(no->FindChild("Label")->activeSelf());
    EXPECT_EQ(no->FindChild("Label")->GetComponent<Gadget>()->label, "label");
    // The outer file reaches into the instances by path.
    auto* root = d->GetComponent<Gadget>();
    // Here "Yes" is looked up from the Dialog root, one level above the paths used inside
    // UI/Button.
    EXPECT_EQ(root->button.get(), yes->GetComponent<UI::Button>());
    EXPECT_EQ(root->target.get(), yes->FindChild("Label"));
}

TEST_F(ContentTest, TemplatesRegisteredInCodeNestWithTheirRootsFields)
{
    // The function fills in a root it is handed. Name, active state and id are then set by the
    // file that nests the template, which is why the object is found as "North".
    Resources::RegisterTemplate("UI/Code/Star", [](SceneObject& root) {
        root.AddComponent<Gadget>()->label = "code";
        SceneObject::Create("Ray", &root);
    });
    SetResourceText("UI/Sky.json", R"({"kind": "template", "root": {"name": "Sky",
        "children": [{"template": "UI/Code/Star", "name": "North", "active": false, "id": "north"}],
        "components": [{"type": "Tests.Gadget", "members": {"target": {"ref": "north"}}}]}})");
    SceneObject* sky = Instantiate(Resources::LoadTemplate("UI/Sky"));
    ASSERT_NE(sky, nullptr) << Dump(log());
    SceneObject* north = sky->FindChild("North");
    ASSERT_NE(north, nullptr);
    EXPECT_FALSE(north->activeSelf());
    EXPECT_NE(north->FindChild("Ray"), nullptr);
    EXPECT_EQ(north->GetComponent<Gadget>()->label, "code");
    EXPECT_EQ(sky->GetComponent<Gadget>()->target.get(), north);

    // Storing text under the same path again replaces the file, and the next load must read the
    // new text instead of handing back the earlier template.
    SetResourceText("UI/Sky.json", R"({"kind": "template", "root": {"name": "Sky",
        "children": [{"template": "UI/Code/Star", "overrides": [{"path": "Ray", "active": false}]}]}})");
    EXPECT_EQ(Resources::LoadTemplate("UI/Sky"), nullptr);
    // The nested entry stands on the second line of the text, hence ":2"; the object named is Sky,
    // whose children list holds the entry.
    EXPECT_TRUE(log().Contains(LogType::Error, "UI/Sky.json:2: object \"Sky\": a template registered in code "
                                               "(\"UI/Code/Star\") takes no \"overrides\""))
        << Dump(log());
}

// Storing the text under "Scenes/" is enough for the manager to know the scene by its bare name.
// In a scene a path starts at the root objects, so World reaches its sibling with "Camera", where
// a template's path would start below its single root.
TEST_F(ContentTest, SceneFileLoadsByNameThroughTheSceneManager)
{
    SetResourceText("Scenes/Playground.json", R"({"kind": "scene", "version": 1, "objects": [
        {"name": "Camera", "components": [{"type": "Engine.Camera", "members": {"fieldOfView": 40}}]},
        {"name": "World", "components": [{"type": "Tests.Gadget", "members": {"label": "world", "target": {"path": "Camera"}}}],
         "children": [{"name": "Island", "transform": {"members": {"localPosition": [0, 1, 2]}}}]}
    ]})");
    EXPECT_TRUE(SceneManager::IsSceneRegistered("Playground"));
    Scene* scene = SceneManager::LoadScene("Playground");
    ASSERT_NE(scene, nullptr) << Dump(log());
    EXPECT_EQ(scene->name(), "Playground");
    ASSERT_EQ(scene->rootCount(), 2);
    // Roots keep the order of the file: Camera is 0 and World is 1.
    SceneObject* world = scene->GetRootGameObjects()[1];
    EXPECT_EQ(world->GetComponent<Gadget>()->target.get(), scene->GetRootGameObjects()[0]);
    EXPECT_TRUE(world->GetComponent<Gadget>()->awoke);
    // Island's transform entry gives no type, so its members go to the default transform.
    EXPECT_EQ(world->FindChild("Island")->transform().localPosition(), glm::vec3(0, 1, 2));
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
}

// A wrong component type fails the whole template. The caller gets null instead of an exception,
// and the reason is found only in the log.
TEST_F(ContentTest, AFaultyTemplateIsLoggedAndLoadsAsNone)
{
    SetResourceText("UI/Bad.json", R"({"kind": "template", "root": {"name": "Bad",
        "components": [{"type": "Tests.Nothing"}]}})");
    EXPECT_EQ(Resources::LoadTemplate("UI/Bad"), nullptr);
    EXPECT_NE(Dump(log()).find("UI/Bad.json:2: object \"Bad\": unknown component type \"Tests.Nothing\""),
              std::string::npos)
        << Dump(log());
}

} // namespace
} // namespace Engine::Testing
