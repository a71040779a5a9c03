#pragma once
// Scenes: builder functions registered by name or data files ("Scenes/<name>", engine/data), loaded
// single or additively.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class SceneObject;
class AsyncOperation;

class Scene
{
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class SceneManager;
    friend class Object;
    friend class Transform;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<SceneObject*> roots_;
};

enum class LoadSceneMode
{
    Single,
    Additive,
};

class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;
    // The builder creates the scene's objects; none of them wakes before it returns. A scene without a
    // builder is read from its data file; a faulty file is logged and loads nothing.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // Builds the scene now. Single unloads every other scene first (except kept objects).
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene in the next frame and completes the operation then.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool UnloadScene(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

} // namespace Engine
