#include "engine/render/RenderAssets.h"

#include <exception>
#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {
struct Store
{
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    // Loaded from files: shared while held.
    std::map<std::string, std::weak_ptr<Texture2D>> loadedTextures;
    std::map<std::string, std::weak_ptr<Material>> loadedMaterials;
    bool registered = false;
};
Store& S()
{
    static Store* s = new Store();
    return *s;
}

std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& path)
{
    Store& s = S();
    if (auto it = s.textures.find(path); it != s.textures.end())
        return it->second;
    if (auto it = s.loadedTextures.find(path); it != s.loadedTextures.end())
        if (auto t = it->second.lock())
            return t;
    auto file = Resources::FindFile(path, {".png"});
    if (!file)
        return nullptr;
    auto t = Texture2D::LoadPNGFile(*file);
    if (!t)
        return nullptr;
    t->SetName(BaseName(path));
    s.loadedTextures[path] = t;
    return t;
}

std::shared_ptr<Material> LoadMaterial(const std::string& path)
{
    Store& s = S();
    if (auto it = s.materials.find(path); it != s.materials.end())
        return it->second;
    if (auto it = s.loadedMaterials.find(path); it != s.loadedMaterials.end())
        if (auto m = it->second.lock())
            return m;
    auto text = Resources::LoadText(path);
    if (!text)
        return nullptr;
    try {
        auto m = Material::Parse(BaseName(path), *text);
        s.loadedMaterials[path] = m;
        return m;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot load ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path)
{
    if (auto it = S().sprites.find(path); it != S().sprites.end())
        return it->second;
    auto t = LoadTexture(path);
    if (!t)
        return nullptr;
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())));
}
} // namespace

void RenderAssets::RegisterLoaders()
{
    if (S().registered)
        return;
    S().registered = true;
    Resources::RegisterLoader<Texture2D>(LoadTexture);
    Resources::RegisterLoader<Material>(LoadMaterial);
    Resources::RegisterLoader<Sprite>(LoadSprite);
    Application::worldReset().Add([] { Clear(); });
}

void RenderAssets::AddTexture(const std::string& path, std::shared_ptr<Texture2D> texture)
{
    RegisterLoaders();
    S().textures[Resources::StripExtension(path)] = std::move(texture);
}

void RenderAssets::AddMaterial(const std::string& path, std::shared_ptr<Material> material)
{
    RegisterLoaders();
    S().materials[Resources::StripExtension(path)] = std::move(material);
}

void RenderAssets::AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite)
{
    RegisterLoaders();
    S().sprites[Resources::StripExtension(path)] = std::move(sprite);
}

void RenderAssets::Clear()
{
    Store& s = S();
    s.textures.clear();
    s.materials.clear();
    s.sprites.clear();
    s.loadedTextures.clear();
    s.loadedMaterials.clear();
}

} // namespace Engine
