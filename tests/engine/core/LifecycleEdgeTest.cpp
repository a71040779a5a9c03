// Lifecycle corners: objects made or destroyed inside hooks, re-entrant unloads, routines whose
// owner dies mid-step, resource paths that try to leave the resource folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::vector<std::string>* journal = nullptr;

class Noted : public Behaviour
{
public:
    std::string id;
    void Awake() override { journal->push_back(id + ".Awake"); }
    void OnEnable() override { journal->push_back(id + ".OnEnable"); }
    void OnDisable() override { journal->push_back(id + ".OnDisable"); }
};

// Deactivates its object's parent as soon as it is enabled.
class DeactivateParentOnEnable : public Behaviour
{
public:
    void OnEnable() override
    {
        journal->push_back("deactivate-parent");
        gameObject().parent()->SetActive(false);
    }
};

// Leaves a child behind on its own object while it is being destroyed.
class SpawnChildOnDestroy : public Behaviour
{
public:
    Ref<SceneObject>* spawned = nullptr;
    void OnDestroy() override { *spawned = Ref<SceneObject>(SceneObject::Create("late child", &gameObject())); }
};

// Unloads its own scene while that scene is already being unloaded.
class UnloadOwnSceneOnDestroy : public Behaviour
{
public:
    std::string sceneName;
    void OnDestroy() override { SceneManager::UnloadScene(sceneName); }
};

// Records, in Awake, whether its object's child already counts as active.
class SeesChild : public Behaviour
{
public:
    bool childActive = false;
    void Awake() override
    {
        auto kids = gameObject().children();
        childActive = !kids.empty() && kids.front()->activeInHierarchy();
    }
};

// Destroys its own object at once from its destroy hook.
class DestroyObjectOnDestroy : public Behaviour
{
public:
    int* destroyed = nullptr;
    void OnDestroy() override
    {
        ++*destroyed;
        Object::DestroyImmediate(&gameObject());
    }
};

// Destroys its parent at once from its destroy hook.
class DestroyParentOnDestroy : public Behaviour
{
public:
    int* destroyed = nullptr;
    void OnDestroy() override
    {
        ++*destroyed;
        if (SceneObject* p = gameObject().parent())
            Object::DestroyImmediate(p);
    }
};

class LifecycleEdgeTest : public Testing::HeadlessTest
{
protected:
    std::vector<std::string> lines;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        journal = &lines;
    }
};

TEST_F(LifecycleEdgeTest, ParentDeactivatedInOnEnableStopsTheRestOfTheActivation)
{
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C", parent);
    child->SetActive(false);
    child->AddComponent<DeactivateParentOnEnable>();
    auto* later = child->AddComponent<Noted>();
    later->id = "later";
    auto* grandChild = SceneObject::Create("G", child);
    grandChild->AddComponent<Noted>()->id = "grand";
    lines.clear();

    child->SetActive(true);

    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandChild->activeInHierarchy());
    // Nothing wakes on an object that went inactive before its turn came.
    EXPECT_EQ(lines, std::vector<std::string>{"deactivate-parent"});
    EXPECT_FALSE(later->awoken());

    parent->SetActive(true);
    // The activation that was cut short is carried out now; the first component turns the parent
    // off again before the others' turn.
    EXPECT_FALSE(later->awoken());
    EXPECT_FALSE(later->isActiveAndEnabled());
}

TEST_F(LifecycleEdgeTest, ChildCreatedDuringItsParentsDestructionGoesWithIt)
{
    Ref<SceneObject> spawned;
    auto* o = SceneObject::Create("dying");
    o->AddComponent<SpawnChildOnDestroy>()->spawned = &spawned;
    Object::DestroyImmediate(o);
    EXPECT_FALSE(spawned);
    EXPECT_TRUE(spawned.IsDestroyed());
    Step(2);
}

TEST_F(LifecycleEdgeTest, UnloadingASceneFromInsideItsOwnUnloadIsHarmless)
{
    SceneManager::RegisterScene("Reentrant", [](Scene&) {
        SceneObject::Create("a")->AddComponent<UnloadOwnSceneOnDestroy>()->sceneName = "Reentrant";
        SceneObject::Create("b");
    });
    int unloaded = 0;
    Subscription sub(SceneManager::sceneUnloaded(), [&](Scene*) { ++unloaded; });
    SceneManager::LoadScene("Reentrant", LoadSceneMode::Additive);
    ASSERT_NE(SceneManager::GetSceneByName("Reentrant"), nullptr);
    EXPECT_TRUE(SceneManager::UnloadScene("Reentrant"));
    EXPECT_EQ(SceneManager::GetSceneByName("Reentrant"), nullptr);
    EXPECT_EQ(SceneObject::Find("b"), nullptr);
    EXPECT_EQ(unloaded, 1);
    Step(1);
}

// Journals its Start and Update; its Start can make another one.
class Starter : public Behaviour
{
public:
    std::string id;
    bool spawnOnStart = false;
    void Start() override
    {
        journal->push_back(id + ".Start");
        if (spawnOnStart)
            SceneObject::Create("spawned")->AddComponent<Starter>()->id = "spawned";
    }
    void FixedUpdate() override { journal->push_back(id + ".FixedUpdate"); }
    void Update() override { journal->push_back(id + ".Update"); }
};

TEST_F(LifecycleEdgeTest, StartRunsOnceBeforeTheFirstUpdateHoweverLateTheBehaviourIsEnabled)
{
    Time::SetFixedDeltaTime(1.0f); // no fixed step in these short frames
    auto* first = SceneObject::Create("first")->AddComponent<Starter>();
    first->id = "first";
    first->spawnOnStart = true;
    auto* late = SceneObject::Create("late")->AddComponent<Starter>();
    late->id = "late";
    late->SetEnabled(false);
    Step(1, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"first.Start", "first.Update"}));
    lines.clear();
    Step(2, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"spawned.Start", "first.Update", "spawned.Update", "first.Update",
                                               "spawned.Update"}));
    lines.clear();
    late->SetEnabled(true);
    Step(1, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"late.Start", "first.Update", "late.Update", "spawned.Update"}));
    lines.clear();
    // Enabled again later, it does not start a second time; in a fixed step it starts before FixedUpdate.
    late->SetEnabled(false);
    auto* fixed = SceneObject::Create("fixed")->AddComponent<Starter>();
    fixed->id = "fixed";
    Step(1, 1.0f);
    late->SetEnabled(true);
    Step(1, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"first.FixedUpdate", "spawned.FixedUpdate", "fixed.Start",
                                               "fixed.FixedUpdate", "first.Update", "spawned.Update", "fixed.Update",
                                               "first.Update", "late.Update", "spawned.Update", "fixed.Update"}));
}

// Updates and late updates noted; in its Update it enables and disables the behaviours it was given, once.
class PassNoted : public Behaviour
{
public:
    std::string id;
    Behaviour* enable = nullptr;
    Behaviour* disable = nullptr;
    void Update() override
    {
        journal->push_back(id + ".Update");
        if (enable)
            std::exchange(enable, nullptr)->SetEnabled(true);
        if (disable)
            std::exchange(disable, nullptr)->SetEnabled(false);
    }
    void LateUpdate() override { journal->push_back(id + ".LateUpdate"); }
};

// Leaves Update and FixedUpdate to the base.
class OnlyLateNoted : public Behaviour
{
public:
    std::string id;
    void LateUpdate() override { journal->push_back(id + ".LateUpdate"); }
};

TEST_F(LifecycleEdgeTest, BehavioursEnabledOrDisabledDuringAPassKeepTheirPlaceInTheOrder)
{
    Time::SetFixedDeltaTime(1.0f); // no fixed step in these short frames
    auto make = [](const std::string& id) {
        auto* b = SceneObject::Create(id)->AddComponent<PassNoted>();
        b->id = id;
        return b;
    };
    auto* a = make("a");
    auto* x = SceneObject::Create("x")->AddComponent<OnlyLateNoted>();
    x->id = "x";
    auto* b = make("b");
    auto* c = make("c");
    auto* d = make("d");
    auto* e = make("e");
    Step(1, 0.1f);
    b->SetEnabled(false);
    d->SetEnabled(false);
    // a enables d, after it in the pass, which runs in it; c enables b, before it, which waits for the late
    // updates; a disables e, which is skipped.
    a->enable = d;
    a->disable = e;
    c->enable = b;
    lines.clear();
    Step(1, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.LateUpdate", "x.LateUpdate",
                                               "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    // Another of a class already known to leave Update to the base still has its late update.
    auto* y = SceneObject::Create("y")->AddComponent<OnlyLateNoted>();
    y->id = "y";
    e->SetEnabled(true);
    x->SetEnabled(false);
    x->SetEnabled(true);
    lines.clear();
    Step(1, 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "e.Update",
                                               "a.LateUpdate", "x.LateUpdate", "b.LateUpdate", "c.LateUpdate",
                                               "d.LateUpdate", "e.LateUpdate", "y.LateUpdate"}));
}

// --- routines whose owner dies while they run

int innerSteps = 0;

Routine InnerTouchingNothing()
{
    ++innerSteps;
    co_yield nullptr;
    ++innerSteps;
}

Routine DestroyOwnerThenNest(SceneObject* owner, bool later)
{
    if (later)
        co_yield nullptr;
    Object::DestroyImmediate(owner);
    co_yield InnerTouchingNothing();
    ++innerSteps;
}

TEST_F(LifecycleEdgeTest, ARoutineEndsWhenItsOwnerIsDestroyedDuringItsOwnStep)
{
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "in a later frame" : "in the first step");
        innerSteps = 0;
        auto* o = SceneObject::Create("owner");
        auto* b = o->AddComponent<Noted>();
        b->id = "owner";
        RoutineHandle h = b->StartRoutine(DestroyOwnerThenNest(o, later));
        Step(3);
        EXPECT_EQ(innerSteps, 0);
        EXPECT_TRUE(h.IsDone());
    }
}

Routine Holding(std::shared_ptr<int> held, bool stopSelf, Behaviour* owner, RoutineHandle* self)
{
    while (true) {
        ++*held;
        if (stopSelf)
            owner->StopRoutine(*self);
        co_yield nullptr;
    }
}

TEST_F(LifecycleEdgeTest, AStoppedRoutineLetsGoOfWhatItHoldsThoughAHandleIsKept)
{
    auto* b = SceneObject::Create("owner")->AddComponent<Noted>();
    b->id = "owner";
    for (bool fromInside : {false, true}) {
        SCOPED_TRACE(fromInside ? "stopped from inside" : "stopped from outside");
        auto held = std::make_shared<int>(0);
        RoutineHandle h;
        // From inside: the first step runs before the handle is known; the next one stops itself.
        h = b->StartRoutine(Holding(held, fromInside, b, &h));
        Step(1);
        if (!fromInside)
            b->StopRoutine(h);
        Step(2);
        EXPECT_TRUE(h.IsDone());
        EXPECT_EQ(held.use_count(), 1);
        int steps = *held;
        Step(2);
        EXPECT_EQ(*held, steps);
    }
}

// --- resources stay inside their folder

TEST_F(LifecycleEdgeTest, ResourcePathsCannotLeaveTheResourceFolder)
{
    fs::path root = fs::path(dataPath()) / "res";
    fs::create_directories(root / "Data");
    std::ofstream(root / "Data" / "inside.txt") << "inside";
    std::ofstream(fs::path(dataPath()) / "outside.txt") << "secret";
    std::string oldRoot = Resources::root();
    Resources::SetRoot(root.string());

    EXPECT_EQ(Resources::LoadText("Data/inside").value_or(""), "inside");
    struct Case
    {
        std::string path;
    } cases[] = {
        {(fs::path(dataPath()) / "outside").string()},
        {"../outside"},
        {"Data/../../outside"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(Resources::LoadText(c.path).has_value());
    }
    Resources::SetRoot(oldRoot);
}

} // namespace

namespace {

TEST_F(LifecycleEdgeTest, AnActivatedParentsAwakeSeesItsChildrenActive)
{
    auto* parent = SceneObject::Create("P");
    parent->SetActive(false);
    SceneObject::Create("C", parent);
    auto* seer = parent->AddComponent<SeesChild>();
    parent->SetActive(true);
    EXPECT_TRUE(seer->childActive);
}

TEST_F(LifecycleEdgeTest, DestroyingAnObjectAgainFromItsOwnDestroyHooksRunsTheHooksOnce)
{
    int selfHooks = 0, parentHooks = 0;
    auto* a = SceneObject::Create("A");
    a->AddComponent<DestroyObjectOnDestroy>()->destroyed = &selfHooks;
    Ref<SceneObject> aRef(a);
    Object::DestroyImmediate(a->GetComponent<DestroyObjectOnDestroy>());
    EXPECT_EQ(selfHooks, 1);
    EXPECT_FALSE(aRef);

    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C", parent);
    child->AddComponent<DestroyParentOnDestroy>()->destroyed = &parentHooks;
    Ref<SceneObject> pRef(parent);
    Object::DestroyImmediate(parent);
    EXPECT_EQ(parentHooks, 1);
    EXPECT_FALSE(pRef);
    Step();
}

} // namespace
