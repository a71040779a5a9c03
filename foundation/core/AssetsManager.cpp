/*
 * Keeps one exchangeable loader behind static calls and reads assets from the engine's store
 * through it. The requested type travels as a type_index and the result comes back as an untyped
 * pointer, which the templates in the header cast back to that type. Synchronous loads log a
 * missing asset, while the asynchronous path fills its request from a completion handler.
 */
#include "foundation/core/AssetsManager.h"

#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Corvane::Utils::Assets {

namespace {
std::unique_ptr<AssetsManagerBase>& Slot()
{
    static std::unique_ptr<AssetsManagerBase> loader;
    return loader;
}
const char* kNotFound = "TestWarning - Asset not found: {0}";

// The generic asset at a path: a picture file is a texture, an added sprite a sprite, a JSON text a material.
std::shared_ptr<Engine::Object> LoadObject(const std::string& path)
{
    Engine::RenderAssets::RegisterLoaders();
    const std::string bare = Engine::Resources::StripExtension(path);
    if (auto texture = Engine::Resources::Load<Engine::Texture2D>(bare))
        return texture;
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>(bare))
        return sprite;
    auto text = Engine::Resources::LoadText(bare);
    // Null text and text of nothing but white space both give npos, so neither is taken for a
    // material. For "  {" the result is 2 and the brace is found there.
    std::size_t first = text ? text->find_first_not_of(" \t\r\n") : std::string::npos;
    if (first != std::string::npos && (*text)[first] == '{')
        return Engine::Resources::Load<Engine::Material>(bare);
    return nullptr;
}

// Callers cast the untyped result straight back to the requested type, so each branch must return
// a pointer of exactly that type before it is erased. That is why LoadObject returns Object
// pointers and not Texture2D ones.
std::shared_ptr<void> LoadFromStore(std::type_index type, const std::string& path)
{
    if (type == std::type_index(typeid(Engine::TextAsset)))
        return Engine::Resources::Load<Engine::TextAsset>(path);
    if (type == std::type_index(typeid(Engine::Template)))
        return Engine::Resources::Load<Engine::Template>(path);
    if (type == std::type_index(typeid(Engine::Object)))
        return LoadObject(path);
    return Engine::Resources::LoadErased(type, path);
}
} // namespace

AssetsManagerBase& AssetsManager::instance()
{
    auto& slot = Slot();
    // The default loader is created on first use, and again after SetInstance was given null.
    if (!slot)
        slot = std::make_unique<MobileAssetsManager>();
    return *slot;
}

void AssetsManager::SetInstance(std::unique_ptr<AssetsManagerBase> loader)
{
    // The previous loader is destroyed here, so a reference obtained earlier from instance() must
    // not be used afterwards.
    Slot() = std::move(loader);
}

std::shared_ptr<Engine::Object> AssetsManager::Load(const std::string& path)
{
    return Load<Engine::Object>(path);
}

std::shared_ptr<Engine::Template> AssetsManager::LoadTemplate(const std::string& path)
{
    // The template extension is added and then dropped again by the loader.
    return Load<Engine::Template>(path + ".prefab");
}

std::shared_ptr<ResourceRequest> MobileAssetsManager::LoadAsync(std::type_index type, const std::string& path)
{
    auto request = std::make_shared<ResourceRequest>();
    // The handler is stored in the request itself. Capturing a shared_ptr would make the request
    // own itself and never be freed.
    std::weak_ptr<ResourceRequest> weak = request;
    // Subscribed first, so the asset is there for every later completion handler.
    request->completed().Add([weak, type, path](Engine::AsyncOperation&) {
        if (auto live = weak.lock())
            live->SetAsset(LoadFromStore(type, path));
    });
    request->Finish();
    return request;
}

std::shared_ptr<void> MobileAssetsManager::LoadAsset(std::type_index type, const std::string& path)
{
    std::shared_ptr<void> asset = LoadFromStore(type, path);
    if (!asset)
        Engine::Debug::LogError(Engine::Format(kNotFound, path));
    return asset;
}

std::shared_ptr<std::vector<std::shared_ptr<void>>> MobileAssetsManager::LoadAllAssets(std::type_index type,
                                                                                       const std::string& path)
{
    std::string folder = Engine::Resources::StripExtension(path);
    // The check comes first so that a missing folder gives null and an error, distinct from a
    // folder without matching assets.
    if (!Engine::Resources::FolderExists(folder)) {
        Engine::Debug::LogError(Engine::Format(kNotFound, path));
        return nullptr;
    }
    return std::make_shared<std::vector<std::shared_ptr<void>>>(Engine::Resources::LoadAllErased(type, folder));
}

} // namespace Corvane::Utils::Assets
