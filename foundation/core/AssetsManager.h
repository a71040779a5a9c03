#pragma once
// Loading of packaged assets by path, through an exchangeable loader.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/AsyncOperation.h"

namespace Engine {
class Object;
}

namespace Corvane::Utils::Assets {

// An asynchronous load: done in a later frame, with the asset (or none when the store has nothing there).
class ResourceRequest : public Engine::AsyncOperation
{
public:
    const std::shared_ptr<void>& asset() const { return asset_; }
    template <typename T> std::shared_ptr<T> As() const { return std::static_pointer_cast<T>(asset_); }
    void SetAsset(std::shared_ptr<void> asset) { asset_ = std::move(asset); }

private:
    std::shared_ptr<void> asset_;
};

class AssetsManagerBase
{
public:
    virtual ~AssetsManagerBase() = default;
    virtual std::shared_ptr<ResourceRequest> LoadAsync(std::type_index type, const std::string& path) = 0;
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) = 0;
    // Null when the store has no such folder; empty for an empty folder.
    virtual std::shared_ptr<std::vector<std::shared_ptr<void>>> LoadAllAssets(std::type_index type,
                                                                              const std::string& path) = 0;
};

// Reads the engine's resource store.
class MobileAssetsManager : public AssetsManagerBase
{
public:
    // The asset is read when the request completes, in the frame's async phase; nothing is logged.
    std::shared_ptr<ResourceRequest> LoadAsync(std::type_index type, const std::string& path) override;
    // For the generic type Engine::Object: the picture at the path as a texture, else a sprite, else a
    // material written as a JSON text.
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) override;
    std::shared_ptr<std::vector<std::shared_ptr<void>>> LoadAllAssets(std::type_index type,
                                                                      const std::string& path) override;
};

class AssetsManager
{
public:
    static AssetsManagerBase& instance();
    static void SetInstance(std::unique_ptr<AssetsManagerBase> loader);

    template <typename T> static std::shared_ptr<T> Load(const std::string& path)
    {
        return std::static_pointer_cast<T>(instance().LoadAsset(std::type_index(typeid(T)), path));
    }
    // Every asset of type T in the folder; null (logged) when the folder is not in the store.
    template <typename T> static std::shared_ptr<std::vector<std::shared_ptr<T>>> LoadAll(const std::string& path)
    {
        auto all = instance().LoadAllAssets(std::type_index(typeid(T)), path);
        if (!all)
            return nullptr;
        auto out = std::make_shared<std::vector<std::shared_ptr<T>>>();
        for (auto& a : *all)
            out->push_back(std::static_pointer_cast<T>(a));
        return out;
    }
    // The asset at the path of the engine's generic asset type, or none (logged).
    static std::shared_ptr<Engine::Object> Load(const std::string& path);
    template <typename T> static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path)
    {
        return instance().LoadAsync(std::type_index(typeid(T)), path);
    }
    // Text of a text asset, or none (logged).
    static std::shared_ptr<Engine::TextAsset> LoadText(const std::string& path)
    {
        return Load<Engine::TextAsset>(path);
    }
    // A scene-object template; the path is looked up unchanged.
    static std::shared_ptr<Engine::Template> LoadTemplate(const std::string& path);
};

} // namespace Corvane::Utils::Assets
