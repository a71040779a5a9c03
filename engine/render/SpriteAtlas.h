#pragma once
// Several sprites cut from one texture, found by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Sprite;
class Texture2D;

class SpriteAtlas : public Object
{
public:
    explicit SpriteAtlas(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Every sprite, in the order they were added (names may repeat).
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The first sprite of that name, or none.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    void Add(std::shared_ptr<Sprite> sprite);

    using TextureLoader = std::function<std::shared_ptr<Texture2D>(const std::string& path)>;
    // From JSON text: {"texture": resource path (default: the atlas' own path), "pixelsPerUnit": 100,
    // "sprites": [{"name", "rect": [x, y, width, height] in pixels from the bottom left, "pivot": [x, y]
    // relative to the rectangle (default the centre), "pixelsPerUnit", "border": [left, bottom, right, top] in
    // pixels for sliced drawing}]}. Throws std::runtime_error naming
    // what is wrong (also a missing texture or a rectangle that is not inside it).
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& path, const std::string& text,
                                              const TextureLoader& loadTexture);

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

} // namespace Engine
