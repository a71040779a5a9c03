/*
 * Turns resource paths into textures, materials, atlases, fonts and sprites, and remembers them in
 * one store. The load functions are handed to Resources, and except for sprites they go through
 * Cached, which looks at the added assets, then at the loaded ones still held, then at the files.
 * Sprites and atlases get their textures from LoadTexture, so they share its cache. A world reset
 * empties the store but leaves the loaders registered.
 */
#include "engine/render/RenderAssets.h"

#include <exception>
#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace Engine {

namespace {
// Strong pointers keep added assets alive until Clear; weak ones let a loaded asset go with its
// last user.
struct Store
{
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    // Loaded from files: shared while held.
    std::map<std::string, std::weak_ptr<Texture2D>> loadedTextures;
    std::map<std::string, std::weak_ptr<Material>> loadedMaterials;
    std::map<std::string, std::weak_ptr<SpriteAtlas>> loadedAtlases;
    std::map<std::string, std::shared_ptr<UI::Font>> fonts;
    std::map<std::string, std::weak_ptr<UI::Font>> loadedFonts;
    bool registered = false;
};
Store& S()
{
    // Never deleted, so assets can still be looked up while statics are destroyed at exit.
    static Store* s = new Store();
    return *s;
}

std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    // "ui/icons/star" gives "star"; a path without a slash is its own name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An asset added in code, else the one loaded earlier while someone still holds it, else a fresh load.
template <typename T, typename Load>
std::shared_ptr<T> Cached(const std::map<std::string, std::shared_ptr<T>>& added,
                          std::map<std::string, std::weak_ptr<T>>& loaded, const std::string& path, Load load)
{
    // An entry added as null is returned too, so it hides the file and the path loads as none.
    if (auto it = added.find(path); it != added.end())
        return it->second;
    // lock() yields null once the last holder is gone; the stale entry then stays until a fresh
    // load overwrites it.
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto held = it->second.lock())
            return held;
    std::shared_ptr<T> fresh = load();
    // A failed load is not remembered, so the next request tries the file again.
    if (fresh)
        loaded[path] = fresh;
    return fresh;
}

// The text resource at the path read by parse; a bad text is logged and loads as none.
template <typename T, typename Parse> std::shared_ptr<T> FromText(const std::string& path, Parse parse)
{
    // A missing text returns quietly; only a text that fails to parse is logged.
    auto text = Resources::LoadText(path);
    if (!text)
        return nullptr;
    // The exception stops here, so callers have just a null pointer to check for.
    try {
        return parse(*text);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot load ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& path)
{
    // The lambda runs only when neither map has the texture, and before Cached returns, so
    // capturing path by reference is fine.
    return Cached(S().textures, S().loadedTextures, path, [&path]() -> std::shared_ptr<Texture2D> {
        auto file = Resources::FindFile(path, {".png"});
        if (!file)
            return nullptr;
        auto t = Texture2D::LoadPNGFile(*file);
        if (t)
            t->SetName(BaseName(path));
        return t;
    });
}

std::shared_ptr<Material> LoadMaterial(const std::string& path)
{
    return Cached(S().materials, S().loadedMaterials, path, [&path] {
        return FromText<Material>(path,
                                  [&path](const std::string& text) { return Material::Parse(BaseName(path), text); });
    });
}

std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path)
{
    return Cached(S().atlases, S().loadedAtlases, path, [&path] {
        // The atlas gets LoadTexture as its way to find textures, so one already added or held
        // under that path is used again.
        return FromText<SpriteAtlas>(
            path, [&path](const std::string& text) { return SpriteAtlas::Parse(path, text, LoadTexture); });
    });
}

std::shared_ptr<UI::Font> LoadFont(const std::string& path)
{
    return Cached(S().fonts, S().loadedFonts, path, [&path]() -> std::shared_ptr<UI::Font> {
        auto file = Resources::FindFile(path, {".ttf", ".otf"});
        if (!file)
            return nullptr;
        // Filled in by Load and used only when no font comes back.
        std::string error;
        auto font = UI::Font::Load(BaseName(path), *file, &error);
        if (!font)
            Debug::LogError("Cannot load the font " + path + ": " + error);
        return font;
    });
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path)
{
    // Added sprites are looked up directly; there is no map of loaded ones. Otherwise each call
    // goes to Sprite::Create, and only the texture beneath is cached.
    if (auto it = S().sprites.find(path); it != S().sprites.end())
        return it->second;
    auto t = LoadTexture(path);
    if (!t)
        return nullptr;
    // A 64 x 32 texture gives Rect(0, 0, 64, 32).
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())));
}
} // namespace

void RenderAssets::RegisterLoaders()
{
    if (S().registered)
        return;
    // Stays set through Clear, so neither the loaders nor the reset hook below are added twice.
    S().registered = true;
    Resources::RegisterLoader<Texture2D>(LoadTexture);
    Resources::RegisterLoader<Material>(LoadMaterial);
    Resources::RegisterLoader<Sprite>(LoadSprite);
    Resources::RegisterLoader<SpriteAtlas>(LoadAtlas);
    Resources::RegisterLoader<UI::Font>(LoadFont);
    Application::worldReset().Add([] { Clear(); });
}

void RenderAssets::AddTexture(const std::string& path, std::shared_ptr<Texture2D> texture)
{
    RegisterLoaders();
    // Keys are kept without the extension, as LoadSprites also strips its path, so both spellings
    // meet in one entry. Adding under the same key again replaces the earlier asset.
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

void RenderAssets::AddAtlas(const std::string& path, std::shared_ptr<SpriteAtlas> atlas)
{
    RegisterLoaders();
    S().atlases[Resources::StripExtension(path)] = std::move(atlas);
}

std::vector<std::shared_ptr<Sprite>> RenderAssets::LoadSprites(const std::string& path)
{
    RegisterLoaders();
    std::string p = Resources::StripExtension(path);
    // The atlas comes first: where a text and a texture share the path, the atlas' sprites win
    // over the whole picture.
    if (auto atlas = LoadAtlas(p))
        return atlas->GetSprites();
    if (auto sprite = LoadSprite(p))
        return {sprite};
    std::vector<std::shared_ptr<Sprite>> out;
    // Files that give no sprite are skipped, so the result may be empty but holds no null.
    for (auto& file : Resources::List(p))
        if (auto sprite = LoadSprite(file))
            out.push_back(sprite);
    return out;
}

void RenderAssets::Clear()
{
    // The weak maps go as well, so a later load reads the file again even if someone still holds
    // the old asset.
    Store& s = S();
    s.textures.clear();
    s.materials.clear();
    s.sprites.clear();
    s.atlases.clear();
    s.loadedTextures.clear();
    s.loadedMaterials.clear();
    s.loadedAtlases.clear();
    s.fonts.clear();
    s.loadedFonts.clear();
}

} // namespace Engine
