#pragma once
// Where an asset held by a component came from, so that a file written back names it again.
#include <memory>
#include <optional>
#include <string>

namespace Engine::Reflect {
class TypeInfo;
}

namespace Engine::Data {

class AssetPaths
{
public:
    struct Source
    {
        std::string path;   // the resource path
        std::string sprite; // a sprite cut from the atlas at the path: its name
    };

    // The sprite of that name in the atlas at the path, as the sprite type asks; null when there is none.
    // The atlas is handed out too, for the caller to hold while it uses the sprite.
    static std::shared_ptr<void> LoadAtlasSprite(const std::string& atlasPath, const std::string& spriteName,
                                                 const Reflect::TypeInfo& type, std::shared_ptr<void>* atlasOut);
    // Whether a loaded asset only stands in for a missing file (a silent clip for a missing sound).
    static bool IsStandIn(const std::shared_ptr<void>& asset, const Reflect::TypeInfo& type);
    // Where a loaded asset came from, if it was loaded by path and is still held.
    static std::optional<Source> Find(const void* asset);
};

} // namespace Engine::Data
