/*
 * Traces loaded assets back to where they came from. LoadAtlasSprite records the atlas path and
 * sprite name under the sprite's address, and Find looks there before asking Resources. The record
 * is shared by the whole process.
 */
#include "engine/data/AssetPaths.h"

#include <map>
#include <typeindex>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace Engine::Data {

namespace {
struct AtlasSprite
{
    // Weak, so the record doesn't keep the sprite alive.
    std::weak_ptr<void> held;
    AssetPaths::Source source;
};
std::map<const void*, AtlasSprite>& AtlasSprites()
{
    static std::map<const void*, AtlasSprite> m;
    return m;
}
} // namespace

std::shared_ptr<void> AssetPaths::LoadAtlasSprite(const std::string& atlasPath, const std::string& spriteName,
                                                  const Reflect::TypeInfo& type, std::shared_ptr<void>* atlasOut)
{
    if (!type.CppType() || *type.CppType() != std::type_index(typeid(Sprite)))
        return nullptr;
    auto atlas = Resources::Load<SpriteAtlas>(atlasPath);
    if (!atlas)
        return nullptr;
    std::shared_ptr<Sprite> sprite = atlas->GetSprite(spriteName);
    if (!sprite)
        return nullptr;
    // Written only on success; a null atlasOut is allowed.
    if (atlasOut)
        *atlasOut = atlas;
    auto& m = AtlasSprites();
    // Each load sweeps out expired entries, so the map doesn't grow with dead sprites.
    for (auto it = m.begin(); it != m.end();)
        it = it->second.held.expired() ? m.erase(it) : std::next(it);
    m[sprite.get()] = AtlasSprite{sprite, Source{atlasPath, spriteName}};
    return sprite;
}

bool AssetPaths::IsStandIn(const std::shared_ptr<void>& asset, const Reflect::TypeInfo& type)
{
    // The cast from void below checks nothing itself, so the type must match first.
    if (!asset || !type.CppType() || *type.CppType() != std::type_index(typeid(AudioClip)))
        return false;
    return static_cast<const AudioClip*>(asset.get())->isStandIn();
}

std::optional<AssetPaths::Source> AssetPaths::Find(const void* asset)
{
    auto& m = AtlasSprites();
    // An expired entry is skipped, since its address may now belong to another asset.
    if (auto it = m.find(asset); it != m.end() && !it->second.held.expired())
        return it->second.source;
    if (auto path = Resources::PathOf(asset))
        return Source{*path, ""};
    return std::nullopt;
}

} // namespace Engine::Data
