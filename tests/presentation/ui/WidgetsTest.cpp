/*
 * Runs a string list, a mirrored image and a tween group through the headless engine and checks
 * the objects they leave in the scene. The list tests share one path: MakeList builds the
 * hierarchy while the list object is switched off, switching it on lets the list set itself up,
 * and ShownOrder reads the outcome back from the container's children instead of asking the list.
 * A removed view can remain a child while its destruction is pending, so a Step comes before the
 * children are compared again.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ui/ItemsContainerUI.h"
#include "presentation/ui/TweenGroup.h"
#include "presentation/ui/UIImageExtended.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// Counts its OnInit calls, so a test can tell a view that was kept from one that was set up again.
class NameView : public Corvane::UI::ItemUI<std::string>
{
public:
    int inits = 0;

protected:
    void OnInit() override { ++inits; }
};

class NameList : public Corvane::UI::ItemsContainerFromTemplateUI<std::string, NameView>
{};

class WidgetsTest : public Engine::Testing::HeadlessTest
{
protected:
    // A list object (inactive until configured) with its container at the given depth.
    NameList* MakeList(bool grandchild, int placeholders = 2)
    {
        // The view is added after the RectTransform is ensured, so each copy made from the
        // template is already a UI object when its NameView arrives.
        Engine::Resources::RegisterTemplate("Test/NameView", [](SceneObject& root) {
            RectTransform::Ensure(root);
            root.AddComponent<NameView>();
        });
        SceneObject* o = RectTransform::CreateObject("List");
        // Switched off before the component is added, so that the list does not start before its
        // container and template are set. A list added to an active object without a container
        // logs "Missing container" at once.
        o->SetActive(false);
        // With grandchild set the chain is List, Holder, Container, which the list refuses;
        // without it the container sits right under the list.
        SceneObject* holder = grandchild ? RectTransform::CreateObject("Holder", o) : o;
        container = RectTransform::CreateObject("Container", holder);
        // These children hold no NameView. An accepted container loses them, a refused one keeps
        // them, so their count tells the two outcomes apart.
        for (int i = 0; i < placeholders; ++i)
            RectTransform::CreateObject("Placeholder", container);
        auto* list = o->AddComponent<NameList>();
        list->container = &container->transform();
        list->uiItemTemplate = Engine::Resources::LoadTemplate("Test/NameView");
        o->SetActive(true);
        return list;
    }
    // Follows the transform order, which is what the player sees, and skips children without a
    // view and those already marked for destruction.
    std::vector<std::string> ShownOrder() const
    {
        std::vector<std::string> out;
        for (Engine::Transform* t : container->transform().children())
            if (auto* v = t->gameObject().GetComponent<NameView>(); v && !t->gameObject().IsDestroyPending())
                out.push_back(v->Item());
        return out;
    }
    SceneObject* container = nullptr;
};

TEST_F(WidgetsTest, ListViewKeepsOneViewPerItemInOrder)
{
    NameList* list = MakeList(false);
    EXPECT_EQ(container->transform().childCount(), 0) << "placeholders are removed";
    list->AddItems({"b", "c"});
    // Inserting at 0 has to move the new view ahead of the existing siblings as well as into the
    // front of UIItems.
    list->InsertItem("a", 0);
    EXPECT_EQ(ShownOrder(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(list->UIItems().size(), 3u);
    EXPECT_EQ(list->UIItems()[0]->Item(), "a");
    EXPECT_EQ(list->UIItems()[0]->inits, 1);
    EXPECT_EQ(list->GetUIItem("c"), list->UIItems()[2].get());
    // An item the list does not hold is ignored: after the next removal "a" and "c" are both still
    // shown.
    list->RemoveItem("zzz");
    list->RemoveItem("b");
    Step();
    EXPECT_EQ(ShownOrder(), (std::vector<std::string>{"a", "c"}));
    // Replaces the contents instead of adding to them: "a" and "c" go and "x" alone is left.
    list->ShowWithItems({"x"});
    Step();
    EXPECT_EQ(ShownOrder(), std::vector<std::string>{"x"});
}

TEST_F(WidgetsTest, SwitchingTheListOffRemovesItsViews)
{
    NameList* list = MakeList(false);
    list->AddItems({"a", "b"});
    list->Hide();
    Step();
    EXPECT_TRUE(list->UIItems().empty());
    EXPECT_EQ(container->transform().childCount(), 0);
    // Showing the list again does not bring "a" and "b" back; the caller has to supply the items
    // anew.
    list->Show();
    EXPECT_TRUE(list->UIItems().empty());
}

TEST_F(WidgetsTest, ContainerThatIsNotADirectChildIsRefused)
{
    MakeList(true);
    auto line = log().FindExact(Engine::LogType::Error, "Container must be a direct child");
    ASSERT_TRUE(line) << Engine::Testing::Dump(log());
    EXPECT_FALSE(line->context.empty());
    EXPECT_EQ(container->transform().childCount(), 2) << "the existing children stay";
}

// One row of expected mesh sizes. Each mirrored axis doubles the mesh so far: 4 vertices and 2
// triangles become 8 and 4 with one axis, 16 and 8 with both.
struct MirrorCase
{
    const char* label;
    bool horizontal;
    bool vertical;
    std::size_t vertices;
    std::size_t triangles;
};

class ImageMirror : public WidgetsTest, public ::testing::WithParamInterface<MirrorCase>
{};

TEST_P(ImageMirror, MirroredQuadsAreAppended)
{
    SceneObject* o = RectTransform::CreateObject("Image");
    auto* rt = static_cast<RectTransform*>(&o->transform());
    // The width of 200 is centred on the origin, so the x positions run from -100 to 100 and the
    // mirror line lies at 0.
    rt->SetSizeDelta({200, 100});
    auto* image = o->AddComponent<Corvane::UI::UIImageExtended>();
    image->SetMirrorHorizontal(GetParam().horizontal);
    image->SetMirrorVertical(GetParam().vertical);
    image->Rebuild();
    const auto& mesh = image->mesh();
    EXPECT_EQ(mesh.vertices().size(), GetParam().vertices);
    EXPECT_EQ(mesh.indices().size() / 3, GetParam().triangles);
    if (GetParam().horizontal && !GetParam().vertical) {
        // The picture fills the left half, its mirror image the right half.
        EXPECT_FLOAT_EQ(mesh.vertices()[0].position.x, -100.0f);
        EXPECT_FLOAT_EQ(mesh.vertices()[2].position.x, 0.0f);
        // Vertex 4 is the first of the appended copy, the reflection of vertex 0: x goes from -100
        // to 100 while the uv stays the same, which is what turns the picture round.
        EXPECT_FLOAT_EQ(mesh.vertices()[4].position.x, 100.0f);
        EXPECT_EQ(mesh.vertices()[4].uv0, mesh.vertices()[0].uv0);
    }
}

INSTANTIATE_TEST_SUITE_P(Mirror, ImageMirror,
                         ::testing::Values(MirrorCase{"None", false, false, 4, 2},
                                           MirrorCase{"Horizontal", true, false, 8, 4},
                                           MirrorCase{"Vertical", false, true, 8, 4},
                                           MirrorCase{"Both", true, true, 16, 8}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WidgetsTest, AListWithoutContainerIsLogged)
{
    SceneObject* o = RectTransform::CreateObject("Bare");
    // The object is active here, so the list starts as soon as it is added, with no container set.
    // The error's context has to name the object so that it can be found in a scene.
    o->AddComponent<NameList>();
    auto line = log().FindExact(Engine::LogType::Error, "Missing container");
    ASSERT_TRUE(line) << Engine::Testing::Dump(log());
    EXPECT_NE(line->context.find("Bare"), std::string::npos) << line->context;
}

TEST_F(WidgetsTest, TweenGroupPlaysItsIntroAndOutroTweeners)
{
    SceneObject* root = RectTransform::CreateObject("Root");
    // The root stays off until the tweeners and the group are in place, because the group collects
    // its tweeners when it starts.
    root->SetActive(false);
    auto add = [&](const char* name, Engine::UI::UITweenPlayType type, SceneObject* parent) {
        auto* t = RectTransform::CreateObject(name, parent)->AddComponent<Engine::UI::TweenScale>();
        t->playType = type;
        t->from = glm::vec3(0.0f);
        t->to = glm::vec3(1.0f);
        t->duration = 0.2f;
        return t;
    };
    auto* in = add("In", Engine::UI::UITweenPlayType::Intro, root);
    auto* out = add("Out", Engine::UI::UITweenPlayType::Outro, root);
    SceneObject* off = RectTransform::CreateObject("Off", root);
    add("Hidden", Engine::UI::UITweenPlayType::Intro, off);
    off->SetActive(false);
    auto* group = root->AddComponent<Corvane::Tweening::TweenGroup>();
    root->SetActive(true);
    ASSERT_EQ(group->tweensIn.size(), 1u) << "a tweener under a switched-off object is in neither list";
    ASSERT_EQ(group->tweensOut.size(), 1u);
    EXPECT_EQ(group->tweensIn[0].get(), in);

    group->PlayTweensIn(true);
    EXPECT_TRUE(in->isPlaying());
    EXPECT_FALSE(out->isPlaying());
    // Half a second is well past the 0.2 second duration, so the intro tweener has come to rest at
    // its end scale of 1.
    StepSeconds(0.5f);
    EXPECT_EQ(in->transform().localScale(), glm::vec3(1.0f));
    group->PlayTweensOut(true);
    // Resetting does two things at once: it stops the outro that was just started and puts the
    // finished intro back to its start scale of 0.
    group->ResetTweens();
    EXPECT_FALSE(out->isPlaying());
    EXPECT_EQ(in->transform().localScale(), glm::vec3(0.0f));
}

} // namespace
