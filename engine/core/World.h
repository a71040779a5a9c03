#pragma once
// Engine-internal: owner of scenes, objects and the per-frame lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/BehaviourList.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class AsyncOperation;

class World
{
public:
    static World& Get();

    SceneObject* CreateObject(const std::string& name, SceneObject* parent);
    void Attach(SceneObject* owner, std::unique_ptr<Component> component);
    void ReplaceTransform(SceneObject* owner, std::unique_ptr<Component> transform);
    void RefreshActive(SceneObject* object);
    void MarkActive(SceneObject* object, std::vector<std::pair<Ref<SceneObject>, bool>>& changed);
    void RefreshEnabled(Behaviour* behaviour);
    // Sets whether OnEnable was delivered (and OnDisable not yet), entering or leaving the frame's passes.
    void SetEnabledState(Behaviour* behaviour, bool enabled);
    void AwakeComponent(Component* component);

    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    Scene* ActiveSceneOrDefault();
    Scene* activeScene = nullptr;
    Scene* buildingScene = nullptr;
    Scene* DontDestroyScene();
    std::vector<std::unique_ptr<Scene>> scenes; // loaded scenes in load order (not the kept-objects scene)
    std::unique_ptr<Scene> dontDestroyScene;
    std::unordered_map<std::string, SceneManager::Builder> sceneBuilders;
    int nextSceneHandle = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Scene* BuildScene(const std::string& name, LoadSceneMode mode);
    void UnloadSceneNow(Scene* scene);

    void SetScene(SceneObject* object, Scene* scene);
    void RemoveFromParentOrRoots(SceneObject* object);
    void ReleaseObject(SceneObject* object); // deletes it
    void UnregisterBehaviour(Behaviour* behaviour);

    // Depth-first over loaded scenes (kept objects last); fn returns false to stop.
    void ForEachObject(const std::function<bool(SceneObject*)>& fn, bool includeInactive);

    // Frame steps.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroys();
    void RunAsyncCompletions();
    void QueueDestroy(Object* object, float delay);
    void QueueFinished(std::shared_ptr<AsyncOperation> op);
    void QueueAfterFrame(std::function<void()> fn) { asyncWork_.push_back(std::move(fn)); }
    void DeliverToBehaviours(const std::function<void(Behaviour*)>& fn);
    void Reset();

    std::size_t objectCount() const { return objects_.size(); }

private:
    // Calls one pass hook; a behaviour found to leave it to the base version leaves the pass, and so do the
    // behaviours of its class added from then on.
    template <typename F>
    void CallPassHook(BehaviourList& list, Behaviour* b, std::uint8_t hook, const char* where, F&& call);
    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
    // Every behaviour; and the ones each pass visits: enabled and not yet started, and enabled with the hook.
    BehaviourList behaviours_;
    BehaviourList starts_;
    BehaviourList fixedUpdates_;
    BehaviourList updates_;
    BehaviourList lateUpdates_;
    std::uint64_t nextOrder_ = 1;
    // The pass hooks each class is known to leave to the base version.
    std::unordered_map<std::type_index, std::uint8_t> baseHooks_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::pair<float, Ref<Object>>> timedDestroy_;
    std::vector<std::shared_ptr<AsyncOperation>> finishedOps_;
    std::vector<std::function<void()>> asyncWork_;
};

} // namespace Engine
