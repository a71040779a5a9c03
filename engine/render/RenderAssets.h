#pragma once
// Loading of textures (PNG), sprites and materials through Resources, and assets made in code.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Material;
class Sprite;
class SpriteAtlas;
class Texture2D;

class RenderAssets
{
public:
    // Registers the Texture2D, Sprite, Material and SpriteAtlas loaders with Resources (once; later calls
    // do nothing). A texture is the PNG file at the path; a sprite is the whole texture with a centred
    // pivot; a material is the text resource at the path (see Material::Parse); an atlas is the text
    // resource at the path cutting sprites from a texture (see SpriteAtlas::Parse); a UI::Font is the
    // TrueType or OpenType file at the path (".ttf", ".otf"). Loaded assets are
    // shared while anyone holds them; a bad file is logged as an error and loads as none.
    static void RegisterLoaders();

    // Assets under a resource path that hide the files (generated content, tests); gone with the world.
    static void AddTexture(const std::string& path, std::shared_ptr<Texture2D> texture);
    static void AddMaterial(const std::string& path, std::shared_ptr<Material> material);
    static void AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    static void AddAtlas(const std::string& path, std::shared_ptr<SpriteAtlas> atlas);
    // Every sprite of the resource at the path: an atlas' sprites, the sprite of a texture, or else the
    // sprites of the textures directly in that folder.
    static std::vector<std::shared_ptr<Sprite>> LoadSprites(const std::string& path);
    static void Clear();
};

} // namespace Engine
