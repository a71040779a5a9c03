/*
 * Checks the order in which scene objects wake, start, update and die, along with lookup,
 * parenting, scene loading and template copies. A probe behaviour writes its callbacks to a shared
 * journal, and the tests compare that journal or look objects up again after stepping frames. Much
 * of what is checked is timing: some effects show at once, while starts, destruction and
 * asynchronous loads wait for a stepped frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// Set by the fixture's SetUp before a Probe exists, because the callbacks write through it without
// a null check.
std::vector<std::string>* journal = nullptr;

class Probe : public Behaviour
{
public:
    std::string id;
    // What Awake saw: how many objects named "B" existed.
    bool sawOther = false;
    void Awake() override
    {
        journal->push_back(id + ".Awake");
        // True only if both names are found. Since B is created after A, A's probe can record true
        // only when its Awake waits until the scene's builder has finished.
        sawOther = SceneObject::Find("B") != nullptr && SceneObject::Find("A") != nullptr;
    }
    void OnEnable() override { journal->push_back(id + ".OnEnable"); }
    void Start() override { journal->push_back(id + ".Start"); }
    void Update() override { journal->push_back(id + ".Update"); }
    void LateUpdate() override { journal->push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal->push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal->push_back(id + ".OnDestroy"); }
};

class SceneLifecycleTest : public Testing::HeadlessTest
{
protected:
    std::vector<std::string> lines;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        journal = &lines;
    }
    // The id is assigned after AddComponent returns, so a callback that ran inside that call would
    // be journalled with an empty prefix. The returned pointer is not owning; tests that destroy
    // the object watch it through a Ref.
    Probe* Make(const std::string& name, SceneObject* parent = nullptr)
    {
        auto* o = SceneObject::Create(name, parent);
        auto* p = o->AddComponent<Probe>();
        p->id = name;
        return p;
    }
};

TEST_F(SceneLifecycleTest, SceneObjectsAllExistBeforeAnyAwake)
{
    // The builder runs during LoadScene, and the ids it assigns already appear in the Awake
    // entries, so waking starts only once it is done.
    SceneManager::RegisterScene("Main", [](Scene&) {
        auto* a = SceneObject::Create("A");
        a->AddComponent<Probe>()->id = "A";
        auto* b = SceneObject::Create("B");
        b->AddComponent<Probe>()->id = "B";
    });
    Scene* scene = SceneManager::LoadScene("Main");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_TRUE(SceneObject::Find("A")->GetComponent<Probe>()->sawOther);
    // Start is held back until the first frame. Each phase covers both objects before the next
    // begins, unlike waking, where A gets Awake and OnEnable before B gets either.
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                               "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(SceneLifecycleTest, UnknownSceneIsLoggedAndNothingLoads)
{
    EXPECT_EQ(SceneManager::LoadScene("Nope"), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "Scene 'Nope' couldn't be loaded"));
}

TEST_F(SceneLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNull)
{
    Probe* p = Make("A");
    Ref<Probe> ref(p);
    Ref<SceneObject> obj(&p->gameObject());
    Object::Destroy(&p->gameObject());
    // Destroy only marks the object, so references stay usable for the rest of the frame and turn
    // null after the step.
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_EQ(lines.back(), "A.OnDestroy");
}

TEST_F(SceneLifecycleTest, DelayedDestroyWaitsScaledSeconds)
{
    Probe* p = Make("A");
    Ref<Probe> ref(p);
    // The component itself is passed, not its object. At scale 0.5 a delay of 0.5 scaled seconds
    // takes 1 real second: 0.9 real seconds give 0.45 and the probe lives, 1.1 give 0.55 and it is
    // gone.
    Object::Destroy(p, 0.5f);
    Time::SetTimeScale(0.5f);
    StepSeconds(0.9f, 0.1f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(ref);
    EXPECT_NE(SceneObject::Find("A"), nullptr); // the component went, the object stays
}

TEST_F(SceneLifecycleTest, InactiveObjectsWakeWhenActivatedAndDisableWithTheirParent)
{
    auto* parent = SceneObject::Create("P");
    parent->SetActive(false);
    // The child is created under an inactive parent, so even its Awake is put off until the parent
    // is activated.
    Probe* child = Make("C", parent);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(lines.back(), "C.OnDisable");
    // The plain search skips probes on inactive objects; passing true includes them.
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), child);
}

TEST_F(SceneLifecycleTest, FindByPathAndTransformParenting)
{
    auto* root = SceneObject::Create("Root");
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", a);
    EXPECT_EQ(SceneObject::Find("Root/a/b"), b);
    EXPECT_EQ(root->FindChild("a/b"), b);
    EXPECT_EQ(root->FindChild("a/x"), nullptr);

    // The root at 10 and a at local 1 put b, which has no offset of its own, at world 11.
    root->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalPosition({1, 0, 0});
    EXPECT_FLOAT_EQ(b->transform().position().x, 11);
    // With true the world position is kept, so b's local position becomes 11. Reattaching with
    // false keeps that local value instead, which gives world 10 + 11 = 21.
    b->transform().SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(b->transform().position().x, 11);
    b->transform().SetParent(&root->transform(), false);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 11);
    EXPECT_FLOAT_EQ(b->transform().position().x, 21);
    // Reparenting appends b after a, hence index 1 until it is moved to the front.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
}

TEST_F(SceneLifecycleTest, SingleLoadReplacesScenesButKeepsDontDestroyObjects)
{
    SceneManager::RegisterScene("One", [](Scene&) { SceneObject::Create("FromOne"); });
    SceneManager::RegisterScene("Two", [](Scene&) { SceneObject::Create("FromTwo"); });
    SceneManager::LoadScene("One");
    auto* kept = SceneObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneObject::Find("FromOne"), nullptr);
    EXPECT_NE(SceneObject::Find("FromTwo"), nullptr);
    EXPECT_NE(SceneObject::Find("Kept"), nullptr);

    // An additive load leaves Two in place, and being asynchronous it builds nothing until a frame
    // is stepped. The final count of 2 is Two and One, so the kept object adds no scene to it.
    auto op = SceneManager::LoadSceneAsync("One", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneObject::Find("FromOne"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(SceneObject::Find("FromOne"), nullptr);
    EXPECT_NE(SceneObject::Find("FromTwo"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneLifecycleTest, InstantiateNamesTheCopyAndWakesItAfterItIsBuilt)
{
    Resources::RegisterTemplate("Templates/Thing", [](SceneObject& root) {
        root.AddComponent<Probe>()->id = "Root";
        SceneObject::Create("Child", &root)->AddComponent<Probe>()->id = "Child";
    });
    auto t = Resources::LoadTemplate("Templates/Thing");
    ASSERT_NE(t, nullptr);
    SceneObject* copy = Instantiate(t);
    // The copy is named after the last part of the template path, with "(Clone)" added.
    EXPECT_EQ(copy->name(), "Thing(Clone)");
    EXPECT_EQ(lines, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    // Templates are registered through static calls, so the test removes its own.
    Resources::ClearTemplates();
}

} // namespace
