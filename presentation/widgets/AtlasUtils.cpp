/*
 * Serves sprites from a two-level cache, atlas path first and sprite name second. A miss loads the
 * whole atlas and caches its sprites, so later requests for its other sprites need no load.
 */
#include "presentation/widgets/AtlasUtils.h"

#include "engine/render/SpriteAtlas.h"
#include "foundation/core/AssetsManager.h"

namespace Game::UI {

namespace {
int atlasLoads = 0;
}

std::map<std::string, std::map<std::string, AtlasUtils::SpritePtr>>& AtlasUtils::spritesCache()
{
    // Allocated once and never deleted, so the cache stays usable while other statics are
    // destroyed at exit.
    static auto* cache = new std::map<std::string, std::map<std::string, SpritePtr>>();
    return *cache;
}

AtlasUtils::SpritePtr AtlasUtils::GetFromCache(const std::string& atlasPath, const std::string& spriteName)
{
    auto& cache = spritesCache();
    auto atlas = cache.find(atlasPath);
    if (atlas == cache.end())
        return nullptr;
    auto it = atlas->second.find(spriteName);
    return it == atlas->second.end() ? nullptr : it->second;
}

void AtlasUtils::AddToCache(const std::string& atlasPath, const std::string& spriteName, SpritePtr sprite)
{
    // The index creates the atlas entry when needed; emplace leaves an already cached sprite in
    // place.
    spritesCache()[atlasPath].emplace(spriteName, std::move(sprite));
}

void AtlasUtils::ClearCache()
{
    spritesCache().clear();
}

int AtlasUtils::AtlasLoads()
{
    return atlasLoads;
}

AtlasUtils::SpritePtr AtlasUtils::GetSprite(const std::string& atlasPath, const std::string& spriteName)
{
    if (auto cached = GetFromCache(atlasPath, spriteName))
        return cached;
    // Counts attempts, so a failed load counts too. Misses are not remembered: asking again for a
    // name the atlas lacks loads it again.
    ++atlasLoads;
    auto atlas = Corvane::Utils::Assets::AssetsManager::Load<Engine::SpriteAtlas>(atlasPath);
    if (!atlas)
        return nullptr;
    SpritePtr found;
    for (const auto& sprite : atlas->GetSprites()) {
        if (!sprite)
            continue;
        AddToCache(atlasPath, sprite->name(), sprite);
        if (sprite->name() == spriteName)
            found = sprite;
    }
    return found;
}

} // namespace Game::UI
