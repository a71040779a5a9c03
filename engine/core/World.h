#pragma once
// Engine-internal: owner of scenes, objects and the per-frame lists.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    void Compact();
    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::unordered_map<Behaviour*, std::size_t> behaviourIndex_;
    bool needsCompact_ = false;
    // Some behaviour has not had Start yet (spares the per-frame pass over all of them).
    bool startsPending_ = false;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::pair<float, Ref<Object>>> timedDestroy_;
    std::vector<std::shared_ptr<AsyncOperation>> finishedOps_;
    std::vector<std::function<void()>> asyncWork_;
};

} // namespace Engine
