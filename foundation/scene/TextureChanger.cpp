/*
 * Builds named copies of base materials, sets a colour or a texture on them, and hands them to
 * renderers as shared materials. A request looks its name up first; on a miss, Make loads the base
 * that GetMaterialByPrefix picks, copies it, lets a callback dress the copy and stores it. Colour
 * and texture requests use the same cache, so a name first made as a texture material is also what
 * a later colour request for it returns.
 */
#include "foundation/scene/TextureChanger.h"

#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AssetsManager.h"

namespace Game::Utils {

using Corvane::Utils::Assets::AssetsManager;
using Engine::Material;

TextureChanger& TextureChanger::Instance()
{
    // Allocated with new and never deleted, so the cached materials are not torn down during
    // static destruction at exit.
    static TextureChanger* instance = new TextureChanger();
    return *instance;
}

std::shared_ptr<Material> TextureChanger::Find(const std::string& name) const
{
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : materials_[it->second].second;
}

void TextureChanger::Store(const std::string& name, std::shared_ptr<Material> material)
{
    // The size before the append is the position the new entry is about to take, so this line must
    // come first. Entries are never removed or moved within the list, which keeps the stored
    // positions valid.
    index_[name] = materials_.size();
    materials_.emplace_back(name, std::move(material));
}

// A prefix counts wherever it stands in the name, and the order of the tests decides: a name with
// both "blink" and "menu" gets the blink material.
std::string TextureChanger::GetMaterialByPrefix(const std::string& colorName)
{
    auto has = [&colorName](const char* prefix) { return colorName.find(prefix) != std::string::npos; };
    if (has(PREFIX_BLINK))
        return "Materials/Voxels/VoxelBlink";
    if (has(PREFIX_MENU))
        return "Materials/Voxels/VoxelColorSelect";
    if (has(PREFIX_NODE))
        return "Materials/Voxels/VoxelNode";
    if (has(PREFIX_PREVIEW))
        return "Materials/Voxels/VoxelPreview";
    return "Materials/Voxels/VoxelDefault";
}

namespace {
void RemoveAll(std::string& text, const std::string& part)
{
    // The search goes on from the cut, so a match formed with earlier characters stays: removing
    // "ab" from "aabb" leaves "ab".
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos))
        text.erase(pos, part.size());
}

// Reads two hexadecimal digits, which the caller must know to be there: "1F" gives 1 * 16 + 15 =
// 31. The whole text serves only the error message.
int Byte(const std::string& text, std::size_t at, const std::string& whole)
{
    int v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            throw std::invalid_argument("Colour text '" + whole + "' is not hexadecimal");
        v = v * 16 + d;
    }
    return v;
}
} // namespace

std::string TextureChanger::GetColorFromTextureName(const std::string& colorName)
{
    std::string s = colorName;
    for (const char* prefix : {PREFIX_BLINK, PREFIX_MENU, PREFIX_NODE, PREFIX_PREVIEW})
        RemoveAll(s, prefix);
    return s;
}

Engine::Color TextureChanger::hexToColor(const std::string& hex, std::uint8_t alpha)
{
    std::string s = hex;
    RemoveAll(s, "0x");
    RemoveAll(s, "#");
    if (s.size() < 6)
        throw std::invalid_argument("Colour text '" + hex + "' is shorter than six digits");
    Engine::Color32 c;
    c.r = static_cast<std::uint8_t>(Byte(s, 0, hex));
    c.g = static_cast<std::uint8_t>(Byte(s, 2, hex));
    c.b = static_cast<std::uint8_t>(Byte(s, 4, hex));
    // Only a text of exactly eight characters brings its own alpha: "FF000080" gives 8 * 16 + 0 =
    // 128, while "FF0000" takes the argument.
    c.a = s.size() == 8 ? static_cast<std::uint8_t>(Byte(s, 6, hex)) : alpha;
    return c.ToColor();
}

std::shared_ptr<Material> TextureChanger::Make(const std::string& name, const std::function<void(Material&)>& dress)
{
    Engine::RenderAssets::RegisterLoaders();
    std::string basePath = GetMaterialByPrefix(name);
    auto base = AssetsManager::Load<Material>(basePath);
    if (!base)
        throw std::runtime_error("TextureChanger: base material " + basePath + " for '" + name + "' not found");
    // Dressing a copy leaves the loaded base as it was for the other names built from it.
    auto copy = std::make_shared<Material>(*base);
    copy->SetName(name);
    dress(*copy);
    // Stored last, so an exception from dress leaves nothing in the cache.
    Store(name, copy);
    return copy;
}

std::shared_ptr<Material> TextureChanger::GetMaterialByColor(const std::string& colorName)
{
    // The key is the whole name, prefix included, so "FF0000" and "blinkFF0000" have separate
    // materials of the same colour.
    if (auto cached = Find(colorName))
        return cached;
    // The colour is read before anything is stored, so a bad name leaves no material behind.
    Engine::Color color;
    try {
        color = hexToColor(GetColorFromTextureName(colorName));
    } catch (const std::invalid_argument& e) {
        Engine::Debug::LogError(std::string("TextureChanger: ") + e.what());
        return nullptr;
    }
    return Make(colorName, [&color](Material& m) { m.SetColor("_Color", color); });
}

void TextureChanger::TintTexture(Engine::Renderer* renderer, const std::string& colorName)
{
    if (!renderer)
        return;
    if (auto m = GetMaterialByColor(colorName))
        renderer->SetSharedMaterial(m);
}

void TextureChanger::ChangeAlphaToMaterial(const std::string& colorName, std::uint8_t alpha)
{
    auto m = Find(colorName);
    if (!m)
        return;
    try {
        // The material is shared, so the change shows on every renderer that uses this name's
        // material.
        m->SetColor("_Color", hexToColor(GetColorFromTextureName(colorName), alpha));
    } catch (const std::invalid_argument& e) {
        // A texture material's name need not be a colour.
        Engine::Debug::LogError(std::string("TextureChanger: ") + e.what());
    }
}

// Goes by the name alone, so texture materials without a prefix are in the result too.
std::vector<std::shared_ptr<Material>> TextureChanger::GetVoxelsMaterials() const
{
    std::vector<std::shared_ptr<Material>> out;
    for (auto& [name, material] : materials_) {
        bool prefixed = false;
        for (const char* prefix : {PREFIX_BLINK, PREFIX_MENU, PREFIX_NODE, PREFIX_PREVIEW})
            prefixed = prefixed || name.find(prefix) != std::string::npos;
        if (!prefixed)
            out.push_back(material);
    }
    return out;
}

std::shared_ptr<Material> TextureChanger::GetMaterialByTexture(const std::string& textureName)
{
    if (auto cached = Find(textureName))
        return cached;
    return Make(textureName, [&textureName](Material& m) {
        // The path takes the name whole, prefix included, although the prefix has also picked the
        // base material.
        m.SetMainTexture(AssetsManager::Load<Engine::Texture2D>("Textures/Voxels/" + textureName));
    });
}

void TextureChanger::ChangeTexture(Engine::Renderer* renderer, const std::string& name)
{
    if (!renderer)
        return;
    if (auto m = GetMaterialByTexture(name))
        renderer->SetSharedMaterial(m);
}

} // namespace Game::Utils
