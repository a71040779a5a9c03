/*
 * Builds a list of named sprites from a JSON description and one texture. Parse loads the texture
 * first, because each rectangle is checked against its size, then reads the entries in file order
 * and hands each finished sprite to Add. The first bad entry ends the whole parse with an
 * exception, so a caller gets a complete atlas or none.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine {

SpriteAtlas::SpriteAtlas(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const
{
    for (auto& s : sprites_)
        if (s->name() == name)
            return s;
    return nullptr;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite)
{
    if (sprite)
        sprites_.push_back(std::move(sprite));
}

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// A list of exactly n numbers.
std::vector<float> Numbers(const json& j, std::size_t n, const std::string& what)
{
    if (!j.is_array() || j.size() != n)
        Fail(what + " must be a list of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (auto& v : j) {
        if (!v.is_number())
            Fail(what + " must be a list of " + std::to_string(n) + " numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

float PixelsPerUnit(const json& j, float fallback, const std::string& where)
{
    if (!j.contains("pixelsPerUnit"))
        return fallback;
    // The test is made after narrowing to float, so a number too small for a float becomes 0 and
    // is refused as well.
    if (!j["pixelsPerUnit"].is_number() || !(j["pixelsPerUnit"].get<float>() > 0))
        Fail(where + ": \"pixelsPerUnit\" must be a positive number");
    return j["pixelsPerUnit"].get<float>();
}
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& path, const std::string& text,
                                                const TextureLoader& loadTexture)
{
    // With exceptions turned off, bad JSON gives a discarded value. This check stays outside the
    // try block because its message already names the atlas.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        Fail("atlas " + path + " is not a JSON object");
    try {
        std::string texturePath = path;
        if (doc.contains("texture")) {
            if (!doc["texture"].is_string())
                Fail("\"texture\" must be a resource path");
            texturePath = doc["texture"].get<std::string>();
        }
        // An empty loader is treated like one that found no texture.
        auto texture = loadTexture ? loadTexture(texturePath) : nullptr;
        if (!texture)
            Fail("no texture " + texturePath);
        // Serves as the fallback for each sprite that has no value of its own.
        float atlasPpu = PixelsPerUnit(doc, 100.0f, "atlas");
        if (!doc.contains("sprites") || !doc["sprites"].is_array())
            Fail("\"sprites\" must be a list");

        auto atlas = std::make_shared<SpriteAtlas>(texture);
        // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path
        // becomes the name; "ui/icons" becomes "icons".
        atlas->SetName(path.substr(path.find_last_of('/') + 1));
        for (auto& s : doc["sprites"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                Fail("a sprite needs a \"name\"");
            std::string name = s["name"].get<std::string>();
            std::string where = "sprite " + name;
            if (!s.contains("rect"))
                Fail(where + ": \"rect\" is missing");
            std::vector<float> r = Numbers(s["rect"], 4, where + ": \"rect\"");
            // A missing picture has no size to hold the rectangles to: its sprites are drawn as missing too.
            if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 ||
                (!texture->decodeFailed() && (r[0] + r[2] > texture->width() || r[1] + r[3] > texture->height())))
                Fail(where + ": \"rect\" is not inside the " + std::to_string(texture->width()) + "x" +
                     std::to_string(texture->height()) + " texture");
            glm::vec2 pivot(0.5f);
            if (s.contains("pivot")) {
                std::vector<float> p = Numbers(s["pivot"], 2, where + ": \"pivot\"");
                pivot = {p[0], p[1]};
            }
            // Create returns null for a null texture alone, which was ruled out above, so the
            // result can be used unchecked.
            auto sprite =
                Sprite::Create(texture, Rect(r[0], r[1], r[2], r[3]), pivot, PixelsPerUnit(s, atlasPpu, where));
            // Create has named the sprite after the texture, so the entry's own name has to be set
            // afterwards for GetSprite to find it.
            sprite->SetName(name);
            if (s.contains("border")) {
                std::vector<float> b = Numbers(s["border"], 4, where + ": \"border\"");
                sprite->SetBorder(glm::vec4(b[0], b[1], b[2], b[3]));
            }
            atlas->Add(std::move(sprite));
        }
        return atlas;
    } catch (const std::runtime_error& e) {
        // Puts the atlas path in front of messages raised inside the block, which name just the
        // sprite or the field.
        throw std::runtime_error("atlas " + path + ": " + e.what());
    }
}

} // namespace Engine
