/*
 * Finds, loads and unloads scenes through the World singleton, which holds the scene list, the
 * builders, the active scene and both events. The plain calls act at once, while the async ones
 * queue a lambda with QueueAfterFrame and complete the returned operation inside it. Lookup by
 * name is a linear search, so the first of several scenes with the same name wins.
 */
#include "engine/core/Scene.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/World.h"
#include "engine/data/ContentLoader.h"

namespace Engine {

void SceneManager::RegisterScene(const std::string& name, Builder builder)
{
    World::Get().sceneBuilders[name] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name)
{
    return World::Get().sceneBuilders.count(name) > 0 || Data::ContentLoader::HasScene(name);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    return World::Get().BuildScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    // An unknown name gives no operation at all, so callers must test the result for null.
    if (!IsSceneRegistered(name)) {
        World::Get().BuildScene(name, mode); // logs the error
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Name and operation are captured by value because the lambda runs after this call has
    // returned.
    World::Get().QueueAfterFrame([name, mode, op] {
        World::Get().BuildScene(name, mode);
        op->CompleteNow();
    });
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    if (!GetSceneByName(name))
        return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The scene is looked up again when the lambda runs, since it may have been unloaded in
    // between; the operation completes either way.
    World::Get().QueueAfterFrame([name, op] {
        if (Scene* s = GetSceneByName(name))
            World::Get().UnloadSceneNow(s);
        op->CompleteNow();
    });
    return op;
}

bool SceneManager::UnloadScene(const std::string& name)
{
    Scene* s = GetSceneByName(name);
    if (!s)
        return false;
    World::Get().UnloadSceneNow(s);
    return true;
}

Scene* SceneManager::GetActiveScene()
{
    return World::Get().ActiveSceneOrDefault();
}

bool SceneManager::SetActiveScene(Scene* scene)
{
    // A null or unloaded scene is refused and the current active scene stays.
    if (!scene || !scene->isLoaded())
        return false;
    World::Get().activeScene = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name)
{
    for (auto& s : World::Get().scenes)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

int SceneManager::sceneCount()
{
    return static_cast<int>(World::Get().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index)
{
    auto& list = World::Get().scenes;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded()
{
    return World::Get().sceneLoaded;
}

Event<Scene*>& SceneManager::sceneUnloaded()
{
    return World::Get().sceneUnloaded;
}

} // namespace Engine
