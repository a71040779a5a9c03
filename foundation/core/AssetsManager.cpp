#include "foundation/core/AssetsManager.h"

#include "engine/log/Debug.h"

namespace Corvane::Utils::Assets {

namespace {
std::unique_ptr<AssetsManagerBase>& Slot()
{
    static std::unique_ptr<AssetsManagerBase> loader;
    return loader;
}
const char* kNotFound = "TestWarning - Asset not found: {0}";
} // namespace

AssetsManagerBase& AssetsManager::instance()
{
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<MobileAssetsManager>();
    return *slot;
}

void AssetsManager::SetInstance(std::unique_ptr<AssetsManagerBase> loader)
{
    Slot() = std::move(loader);
}

std::shared_ptr<Engine::Template> AssetsManager::LoadTemplate(const std::string& path)
{
    // The template extension is added and then dropped again by the loader.
    return Load<Engine::Template>(path + ".prefab");
}

std::shared_ptr<Engine::AsyncOperation> MobileAssetsManager::LoadAsync(std::type_index, const std::string&)
{
    auto op = std::make_shared<Engine::AsyncOperation>();
    op->Finish();
    return op;
}

std::shared_ptr<void> MobileAssetsManager::LoadAsset(std::type_index type, const std::string& path)
{
    std::shared_ptr<void> asset;
    if (type == std::type_index(typeid(Engine::TextAsset)))
        asset = Engine::Resources::Load<Engine::TextAsset>(path);
    else if (type == std::type_index(typeid(Engine::Template)))
        asset = Engine::Resources::Load<Engine::Template>(path);
    else
        asset = Engine::Resources::LoadErased(type, path);
    if (!asset)
        Engine::Debug::LogError(Engine::Format(kNotFound, path));
    return asset;
}

std::shared_ptr<std::vector<std::shared_ptr<void>>> MobileAssetsManager::LoadAllAssets(std::type_index type,
                                                                                        const std::string& path)
{
    std::string folder = Engine::Resources::StripExtension(path);
    if (!Engine::Resources::FolderExists(folder)) {
        Engine::Debug::LogError(Engine::Format(kNotFound, path));
        return nullptr;
    }
    return std::make_shared<std::vector<std::shared_ptr<void>>>(Engine::Resources::LoadAllErased(type, folder));
}

} // namespace Corvane::Utils::Assets
