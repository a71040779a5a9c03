/*
 * Owns the scenes, objects and behaviours and takes them through building, frame passes and
 * destruction. While a build is open, Attach parks new components in pendingAwake_, and the
 * outermost EndBuild awakens them. Activity changes run from RefreshActive through AwakeComponent
 * and RefreshEnabled into SetEnabledState, which keeps starts_ and the three pass lists in step
 * with enabledState_ and hooks_. The fixed, normal and late update steps walk those lists by order
 * number, and CallPassHook drops behaviours that leave a hook to the base version. Destroy
 * requests wait in queues until RunDestroys.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLoader.h"
#include "engine/log/Debug.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

namespace {
// Separate bits of a behaviour's hooks_ mask, so one hook can be dropped without touching the
// others: 7 & ~2 leaves 5, the fixed and late passes.
constexpr std::uint8_t kFixedUpdateHook = 1;
constexpr std::uint8_t kUpdateHook = 2;
constexpr std::uint8_t kLateUpdateHook = 4;
} // namespace

World& World::Get()
{
    static World world;
    return world;
}

// The scene under construction wins over the active one, so parentless objects made by a builder
// land in its own scene. With neither present, an "Untitled" scene is made, so the result is never
// null.
Scene* World::ActiveSceneOrDefault()
{
    if (buildingScene)
        return buildingScene;
    if (!activeScene) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = "Untitled";
        scene->handle_ = nextSceneHandle++;
        scene->loaded_ = true;
        activeScene = scene.get();
        scenes.push_back(std::move(scene));
    }
    return activeScene;
}

// Held outside scenes, so a Single load, which unloads what is in scenes, leaves it alone. Reset
// is what empties and deletes it.
Scene* World::DontDestroyScene()
{
    if (!dontDestroyScene) {
        dontDestroyScene = std::make_unique<Scene>();
        dontDestroyScene->name_ = "DontDestroyOnLoad";
        dontDestroyScene->handle_ = nextSceneHandle++;
        dontDestroyScene->loaded_ = true;
    }
    return dontDestroyScene.get();
}

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent)
{
    auto owned = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* o = owned.get();
    objects_.emplace(o, std::move(owned));
    o->SetName(name);
    // The transform becomes components_[0], a slot ReplaceTransform relies on. It doesn't go
    // through Attach, so its owner and awoken_ are set by hand here.
    auto transform = std::make_unique<Transform>();
    transform->owner_ = o;
    o->transform_ = transform.get();
    transform->awoken_ = true;
    o->components_.push_back(std::move(transform));
    if (parent) {
        o->scene_ = parent->scene_;
        o->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(o->transform_);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        o->scene_ = ActiveSceneOrDefault();
        o->scene_->roots_.push_back(o);
        o->activeInHierarchy_ = true;
    }
    return o;
}

void World::Attach(SceneObject* owner, std::unique_ptr<Component> component)
{
    Component* c = component.get();
    c->owner_ = owner;
    owner->components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Numbers start at 1 and only grow; 0 is kept to mean "not in the world". The number is
        // the behaviour's key in the lists and its place in each pass.
        b->order_ = nextOrder_++;
        // CallPassHook may already have learned that this class lacks a hook of its own. Clearing
        // the bit before the behaviour is enabled keeps it out of that pass list from the start.
        if (!baseHooks_.empty())
            if (auto it = baseHooks_.find(std::type_index(typeid(*b))); it != baseHooks_.end())
                b->hooks_ = static_cast<std::uint8_t>(b->hooks_ & ~it->second);
        behaviours_.Add(b->order_, b);
    }
    // On an inactive object outside a build nothing happens yet; RefreshActive awakens the
    // component once the object becomes active.
    if (building())
        pendingAwake_.emplace_back(c);
    else if (owner->activeInHierarchy_)
        AwakeComponent(c);
}

// Swaps in another transform object while keeping the local values and the place in the hierarchy.
// Pointers to the old one in the children, the parent's list and the owner must be redirected
// before the last assignment, which deletes it.
void World::ReplaceTransform(SceneObject* owner, std::unique_ptr<Component> transform)
{
    auto* next = static_cast<Transform*>(transform.get());
    Transform* old = owner->transform_;
    next->owner_ = owner;
    next->awoken_ = true;
    next->localPosition_ = old->localPosition_;
    next->localRotation_ = old->localRotation_;
    next->localScale_ = old->localScale_;
    next->parent_ = old->parent_;
    next->children_ = old->children_;
    for (Transform* child : next->children_)
        child->parent_ = next;
    if (next->parent_)
        std::replace(next->parent_->children_.begin(), next->parent_->children_.end(), old, next);
    owner->transform_ = next;
    old->MarkDead();
    owner->components_[0] = std::move(transform);
}

void World::AwakeComponent(Component* c)
{
    if (c->awoken_ || !c->IsAlive())
        return;
    // Set before the hook runs, so a nested call made from Awake returns early and Awake runs
    // once. Awake may also destroy the behaviour, hence the ref check before enabling it.
    c->awoken_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Ref<Behaviour> ref(b);
        Guard("Awake", [b] { b->Awake(); });
        if (ref)
            RefreshEnabled(b);
    }
}

// Compares the wanted state with the delivered one, so OnEnable and OnDisable alternate and
// repeated calls do nothing. The state is stored before the hook runs, so a nested refresh from
// inside the hook sees the new value.
void World::RefreshEnabled(Behaviour* b)
{
    bool should = b->awoken_ && b->enabled_ && b->IsAlive() && b->owner_->activeInHierarchy_;
    if (should && !b->enabledState_) {
        SetEnabledState(b, true);
        Guard("OnEnable", [b] { b->OnEnable(); });
    } else if (!should && b->enabledState_) {
        SetEnabledState(b, false);
        Guard("OnDisable", [b] { b->OnDisable(); });
    }
}

void World::SetEnabledState(Behaviour* b, bool enabled)
{
    if (b->enabledState_ == enabled)
        return;
    b->enabledState_ = enabled;
    const std::uint64_t order = b->order_;
    if (order == 0)
        return; // not in the world
    if (enabled) {
        // A behaviour disabled before its Start leaves starts_ and rejoins it when enabled again,
        // so Start still comes exactly once.
        if (!b->started_)
            starts_.Add(order, b);
        if (b->hooks_ & kFixedUpdateHook)
            fixedUpdates_.Add(order, b);
        if (b->hooks_ & kUpdateHook)
            updates_.Add(order, b);
        if (b->hooks_ & kLateUpdateHook)
            lateUpdates_.Add(order, b);
    } else {
        if (!b->started_)
            starts_.Remove(order);
        if (b->hooks_ & kFixedUpdateHook)
            fixedUpdates_.Remove(order);
        if (b->hooks_ & kUpdateHook)
            updates_.Remove(order);
        if (b->hooks_ & kLateUpdateHook)
            lateUpdates_.Remove(order);
    }
}

// Descends only where the state really changed. If a parent turns off and a child already has
// activeSelf_ false, the child was inactive before and stays so, and its subtree is skipped.
void World::MarkActive(SceneObject* o, std::vector<std::pair<Ref<SceneObject>, bool>>& changed)
{
    Transform* parent = o->transform_->parent_;
    bool now = o->activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
    if (now == o->activeInHierarchy_)
        return;
    o->activeInHierarchy_ = now;
    SceneObject::NoteLayerOrActivityChange();
    changed.emplace_back(Ref<SceneObject>(o), now);
    for (Transform* t : o->transform_->children_)
        MarkActive(t->owner_, changed);
}

void World::RefreshActive(SceneObject* o)
{
    // First the whole subtree takes its new state, so hooks see their children as they now are;
    // then the hooks run, parents first.
    std::vector<std::pair<Ref<SceneObject>, bool>> changed;
    MarkActive(o, changed);
    bool deactivated = false;
    for (auto& [ref, now] : changed) {
        deactivated = deactivated || !now;
        // Hooks can add or remove components, so the loop walks refs taken beforehand rather than
        // components_ itself.
        auto snapshot = ref ? RefsOf(ref->components_, 1) : std::vector<Ref<Component>>{};
        for (auto& s : snapshot) {
            // A hook may have destroyed the object or flipped it back (a parent turned off in
            // OnEnable): the nested refresh has then done the rest.
            if (!ref || ref->activeInHierarchy_ != now)
                break;
            if (!s)
                continue;
            Component* c = s.get();
            // During a build an unawoken behaviour falls through to RefreshEnabled, which does
            // nothing for it; EndBuild awakens it later.
            if (now && !c->awoken_ && !building())
                AwakeComponent(c);
            else if (auto* b = dynamic_cast<Behaviour*>(c))
                RefreshEnabled(b);
        }
    }
    if (deactivated)
        RoutineScheduler::Get().StopForInactive();
}

// Builds nest: with a depth of 2 the first call only lowers it to 1, and the second awakens
// everything in the order it was attached. Components on inactive objects are dropped from the
// queue and left to RefreshActive.
void World::EndBuild()
{
    if (--buildDepth_ > 0)
        return;
    // The list is moved out because an Awake can open a build of its own, which would add to
    // pendingAwake_ during the loop.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && c->owner_->activeInHierarchy_)
            AwakeComponent(c);
    }
}

// Changes only the scene_ pointers of the subtree. The roots_ lists of the two scenes are the
// caller's job.
void World::SetScene(SceneObject* o, Scene* scene)
{
    o->scene_ = scene;
    for (Transform* t : o->transform_->children_)
        SetScene(t->owner_, scene);
}

void World::RemoveFromParentOrRoots(SceneObject* o)
{
    Transform* t = o->transform_;
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else if (o->scene_) {
        auto& roots = o->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
    }
}

// Takes the behaviour out of the lists without calling OnDisable. The order number must survive
// until both removals are done, as it is their key; zeroing it then makes a second call harmless.
void World::UnregisterBehaviour(Behaviour* b)
{
    const std::uint64_t order = b->order_;
    if (order == 0)
        return;
    SetEnabledState(b, false);
    behaviours_.Remove(order);
    b->order_ = 0;
}

void World::ReleaseObject(SceneObject* o)
{
    objects_.erase(o);
}

// An inactive object hides its whole subtree when includeInactive is false. The children lists are
// walked in place and roots are held as plain pointers, so fn must not destroy or reparent
// objects.
void World::ForEachObject(const std::function<bool(SceneObject*)>& fn, bool includeInactive)
{
    std::function<bool(SceneObject*)> visit = [&](SceneObject* o) {
        if (!includeInactive && !o->activeInHierarchy_)
            return true;
        if (!fn(o))
            return false;
        for (Transform* t : o->transform_->children_)
            if (!visit(t->owner_))
                return false;
        return true;
    };
    std::vector<Scene*> all;
    for (auto& s : scenes)
        all.push_back(s.get());
    if (dontDestroyScene)
        all.push_back(dontDestroyScene.get());
    for (Scene* s : all) {
        auto roots = s->roots_;
        for (SceneObject* root : roots)
            if (!visit(root))
                return;
    }
}

template <typename F>
void World::CallPassHook(BehaviourList& list, Behaviour* b, std::uint8_t hook, const char* where, F&& call)
{
    // Cleared first so that a mark left by an earlier call can't match. After the call b may be
    // gone, so its address is only compared, and it is used again only on a match.
    Behaviour::baseHookRan_ = nullptr;
    Guard(where, [&] { call(b); });
    if (Behaviour::baseHookRan_ != b)
        return;
    // The base version did nothing else, so the behaviour is still alive.
    Behaviour::baseHookRan_ = nullptr;
    b->hooks_ = static_cast<std::uint8_t>(b->hooks_ & ~hook);
    list.Remove(b->order_);
    // Remembered by exact class, so Attach can spare later instances even the first call.
    baseHooks_[std::type_index(typeid(*b))] |= hook;
}

void World::RunFixedUpdate()
{
    // Starts and fixed updates in the order the behaviours were added, each Start just before its behaviour's
    // first FixedUpdate; behaviours added during the pass wait for the next one.
    const std::uint64_t end = nextOrder_;
    starts_.BeginWalk();
    fixedUpdates_.BeginWalk();
    std::uint64_t after = 0;
    for (;;) {
        const BehaviourList::Entry* start = starts_.Next(after, end);
        const BehaviourList::Entry* fixed = fixedUpdates_.Next(after, end);
        if (!start && !fixed)
            break;
        // Merges two ordered lists. With starts 3 and 5 and fixed updates 2 and 3, the calls are
        // FixedUpdate 2, Start 3, FixedUpdate 3, Start 5; on the tie at 3 Start goes first.
        const bool starting = start && (!fixed || start->order <= fixed->order);
        Behaviour* b = starting ? start->behaviour : fixed->behaviour;
        // Read before any hook runs, since the hook may destroy b.
        after = b->order_;
        if (starting) {
            // Leaves starts_ before started_ is set, because SetEnabledState no longer removes a
            // started behaviour from that list if Start disables it.
            starts_.Remove(b->order_);
            b->started_ = true;
            Ref<Behaviour> ref(b);
            Guard("Start", [b] { b->Start(); });
            // Start may have destroyed or disabled the behaviour, and one without this hook was
            // here for its Start alone.
            if (!ref || !b->enabledState_ || !(b->hooks_ & kFixedUpdateHook))
                continue;
        }
        CallPassHook(fixedUpdates_, b, kFixedUpdateHook, "FixedUpdate", [](Behaviour* x) { x->FixedUpdate(); });
    }
    fixedUpdates_.EndWalk();
    starts_.EndWalk();
}

// All waiting Starts run before the first Update. A behaviour enabled during the second walk is in
// updates_ but not started, so the started_ test holds it back until a later pass has run its
// Start.
void World::RunUpdate()
{
    const std::uint64_t end = nextOrder_;
    starts_.Walk(end, [this](Behaviour* b) {
        starts_.Remove(b->order_);
        b->started_ = true;
        Guard("Start", [b] { b->Start(); });
    });
    updates_.Walk(end, [this](Behaviour* b) {
        if (b->started_)
            CallPassHook(updates_, b, kUpdateHook, "Update", [](Behaviour* x) { x->Update(); });
    });
}

// Runs no Starts itself; a behaviour first enabled during Update waits for a later frame step to
// start it.
void World::RunLateUpdate()
{
    const std::uint64_t end = nextOrder_;
    lateUpdates_.Walk(end, [this](Behaviour* b) {
        if (b->started_)
            CallPassHook(lateUpdates_, b, kLateUpdateHook, "LateUpdate", [](Behaviour* x) { x->LateUpdate(); });
    });
}

// Reaches disabled behaviours too, as long as they have awoken. Refs are collected first because
// fn may destroy or add behaviours; those added meanwhile are not visited.
void World::DeliverToBehaviours(const std::function<void(Behaviour*)>& fn)
{
    std::vector<Ref<Behaviour>> all;
    all.reserve(behaviours_.size());
    behaviours_.ForEach([&all](Behaviour* b) { all.emplace_back(b); });
    for (auto& b : all)
        if (b && b->awoken_)
            Guard("application event", [&] { fn(b.get()); });
}

// With a time of 10 and a delay of 2.5 the object goes at the first RunDestroys at or after 12.5.
// Timed requests don't set destroyPending_, so an immediate request can still overtake them, while
// a second immediate one is ignored.
void World::QueueDestroy(Object* object, float delay)
{
    if (delay > 0) {
        timedDestroy_.emplace_back(Time::time() + delay, Ref<Object>(object));
        return;
    }
    if (object->destroyPending_)
        return;
    object->destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void World::RunDestroys()
{
    float now = Time::time();
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        if (it->first <= now) {
            if (Object* o = it->second.get())
                QueueDestroy(o, 0);
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying an object may queue more, so batches are taken until none is left, all within
    // this call.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch)
            if (Object* o = ref.get())
                o->DestroyNow();
    }
}

void World::QueueFinished(std::shared_ptr<AsyncOperation> op)
{
    finishedOps_.push_back(std::move(op));
}

void World::RunAsyncCompletions()
{
    auto work = std::move(asyncWork_);
    asyncWork_.clear();
    for (auto& fn : work)
        Guard("async completion", fn);
    // Taken after the work above has run, so operations finished by that work complete in this
    // call. Whatever these completions queue waits for the next call.
    auto ops = std::move(finishedOps_);
    finishedOps_.clear();
    for (auto& op : ops)
        Guard("async completion", [&op] { op->CompleteNow(); });
}

// Returns null on failure. A missing builder or unreadable data leaves the loaded scenes
// untouched, as unloading starts only once a builder is in hand.
Scene* World::BuildScene(const std::string& name, LoadSceneMode mode)
{
    // A builder registered in code, else the scene's data file, read before anything is unloaded.
    SceneManager::Builder builder;
    if (auto it = sceneBuilders.find(name); it != sceneBuilders.end()) {
        builder = it->second;
    } else {
        try {
            builder = Data::ContentLoader::LoadScene(name);
        } catch (const Data::ContentError& e) {
            Debug::LogError("Scene '" + name + "' couldn't be loaded: " + e.what());
            return nullptr;
        }
    }
    if (!builder) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadSceneNow erases from scenes, so the loop needs its own list.
        std::vector<Scene*> old;
        for (auto& s : scenes)
            old.push_back(s.get());
        for (Scene* s : old)
            UnloadSceneNow(s);
    }
    auto owned = std::make_unique<Scene>();
    Scene* scene = owned.get();
    scene->name_ = name;
    scene->handle_ = nextSceneHandle++;
    scenes.push_back(std::move(owned));
    Scene* previousBuilding = buildingScene;
    buildingScene = scene;
    BeginBuild();
    try {
        builder(*scene);
    } catch (const std::exception& e) {
        // Nothing of a scene that failed to build stays.
        buildingScene = previousBuilding;
        // The objects are destroyed before EndBuild, so their parked components are gone and never
        // awaken. roots_ is copied because destruction changes it.
        auto roots = scene->roots_;
        for (SceneObject* root : roots)
            if (Ref<SceneObject> ref(root); ref)
                root->DestroyNow();
        scenes.erase(std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; }));
        EndBuild();
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + e.what());
        return nullptr;
    }
    buildingScene = previousBuilding;
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Single || !activeScene)
        activeScene = scene;
    // Awake runs here, when loaded_ and activeScene are already set; sceneLoaded listeners come
    // after those Awakes.
    EndBuild();
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void World::UnloadSceneNow(Scene* scene)
{
    if (scene->unloading_)
        return; // asked again from a hook of one of its objects
    scene->unloading_ = true;
    auto roots = scene->roots_;
    for (SceneObject* root : roots) {
        Ref<SceneObject> ref(root);
        if (ref)
            root->DestroyNow();
    }
    scene->loaded_ = false;
    // Listeners still get a valid scene that is listed in scenes. It is deleted only when keep
    // goes out of scope at the end.
    sceneUnloaded.Invoke(scene);
    if (activeScene == scene)
        activeScene = nullptr;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> keep;
    if (it != scenes.end()) {
        keep = std::move(*it);
        scenes.erase(it);
    }
    if (!activeScene && !scenes.empty())
        activeScene = scenes.front().get();
}

// Destroys objects first, while the lists still work for their hooks, then clears whatever those
// hooks queued. nextOrder_, nextSceneHandle, baseHooks_ and the registered builders keep their
// values.
void World::Reset()
{
    std::vector<Scene*> all;
    for (auto& s : scenes)
        all.push_back(s.get());
    for (Scene* s : all)
        UnloadSceneNow(s);
    if (dontDestroyScene) {
        auto roots = dontDestroyScene->roots_;
        for (SceneObject* root : roots) {
            Ref<SceneObject> ref(root);
            if (ref)
                root->DestroyNow();
        }
        dontDestroyScene.reset();
    }
    objects_.clear();
    behaviours_.Clear();
    starts_.Clear();
    fixedUpdates_.Clear();
    updates_.Clear();
    lateUpdates_.Clear();
    pendingAwake_.clear();
    pendingDestroy_.clear();
    timedDestroy_.clear();
    finishedOps_.clear();
    asyncWork_.clear();
    activeScene = nullptr;
    buildingScene = nullptr;
    buildDepth_ = 0;
}

} // namespace Engine
