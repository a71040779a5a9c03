#pragma once
// Loading of textures (PNG), sprites and materials through Resources, and assets made in code.
#include <memory>
#include <string>

namespace Engine {

class Material;
class Sprite;
class Texture2D;

class RenderAssets
{
public:
    // Registers the Texture2D, Sprite and Material loaders with Resources (once; later calls do nothing).
    // A texture is the PNG file at the path; a sprite is the whole texture with a centred pivot;
    // a material is the text resource at the path (see Material::Parse). Loaded assets are shared
    // while anyone holds them; a bad file is logged as an error and loads as none.
    static void RegisterLoaders();

    // Assets under a resource path that hide the files (generated content, tests); gone with the world.
    static void AddTexture(const std::string& path, std::shared_ptr<Texture2D> texture);
    static void AddMaterial(const std::string& path, std::shared_ptr<Material> material);
    static void AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    static void Clear();
};

} // namespace Engine
