#pragma once
// Sprites by atlas and name, cached for the whole process; and the base of components that serve
// sprites by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "foundation/core/SceneBehaviourSingleton.h"

namespace Game::UI {

class AtlasUtils
{
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    // The cached sprite, else every sprite of the atlas is loaded into the cache and the one of that
    // name (the last of several) is returned; none when the atlas lacks it.
    static SpritePtr GetSprite(const std::string& atlasPath, const std::string& spriteName);
    static SpritePtr GetFromCache(const std::string& atlasPath, const std::string& spriteName);
    // Keeps the first sprite cached under a name.
    static void AddToCache(const std::string& atlasPath, const std::string& spriteName, SpritePtr sprite);
    static void ClearCache();
    // How many times an atlas was read from the resources (for tests).
    static int AtlasLoads();

private:
    static std::map<std::string, std::map<std::string, SpritePtr>>& spritesCache();
};

// Serves the sprites set in the scene by name; a name with "/" is looked up by its last part.
template <typename T> class SpriteFactory : public Corvane::Utils::SceneBehaviourSingleton<T>
{
public:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;

    // Names must be unique; set up when the singleton initialises.
    void Initialize() override { FillSpritesDict(); }
    virtual std::string GetSpritesFolder() const { return {}; }
    void FillSpritesFromSpritesFolder() {}

    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name) const
    {
        const auto slash = name.rfind('/');
        const std::string key = slash == std::string::npos ? name : name.substr(slash + 1);
        auto it = spritesDict.find(key);
        return it == spritesDict.end() ? nullptr : it->second;
    }

protected:
    void FillSpritesDict()
    {
        spritesDict.clear();
        for (const auto& s : sprites)
            if (s)
                spritesDict.emplace(s->name(), s);
    }

private:
    std::map<std::string, std::shared_ptr<Engine::Sprite>> spritesDict;
};

} // namespace Game::UI
