#pragma once
// The cache of voxel materials: one private material per colour name, shared by every renderer of
// that name. The name's prefix picks the base material; the rest is the colour in hexadecimal.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

namespace Game::Utils {

class TextureChanger
{
public:
    static constexpr const char* PREFIX_BLINK = "blink";
    static constexpr const char* PREFIX_MENU = "menu";
    static constexpr const char* PREFIX_NODE = "node";
    static constexpr const char* PREFIX_PREVIEW = "preview";

    // Made on first use and kept for the process.
    static TextureChanger& Instance();

    // Gives the renderer the colour's material as its shared material; a name whose colour cannot be
    // read leaves the renderer as it was.
    void TintTexture(Engine::Renderer* renderer, const std::string& colorName);
    // The cached material of the name, made on first request. Throws std::runtime_error when the base
    // material is missing; none (with a logged error, and nothing cached) when the colour cannot be read.
    std::shared_ptr<Engine::Material> GetMaterialByColor(const std::string& colorName);
    // Colours a cached name's material again with that alpha (an eight-digit colour keeps its own);
    // an uncached name is ignored.
    void ChangeAlphaToMaterial(const std::string& colorName, std::uint8_t alpha);
    // The cached materials whose names carry no prefix, in the order they were made.
    std::vector<std::shared_ptr<Engine::Material>> GetVoxelsMaterials() const;
    void ChangeTexture(Engine::Renderer* renderer, const std::string& name);
    // Like a colour material, but with the main texture "Textures/Voxels/" + name instead of a colour.
    std::shared_ptr<Engine::Material> GetMaterialByTexture(const std::string& textureName);

    static std::string GetMaterialByPrefix(const std::string& colorName);
    static std::string GetColorFromTextureName(const std::string& colorName);
    // RRGGBB or RRGGBBAA, "0x" and "#" removed first; throws std::invalid_argument for text that is
    // shorter than six characters or not hexadecimal.
    static Engine::Color hexToColor(const std::string& hex, std::uint8_t alpha);
    static Engine::Color hexToColor(const std::string& hex) { return hexToColor(hex, 255); }

private:
    TextureChanger() = default;
    // A private copy of the name's base material, dressed and stored under the name; none (logged) when
    // the base material is missing.
    std::shared_ptr<Engine::Material> Make(const std::string& name,
                                           const std::function<void(Engine::Material&)>& dress);
    std::shared_ptr<Engine::Material> Find(const std::string& name) const;
    void Store(const std::string& name, std::shared_ptr<Engine::Material> material);

    std::vector<std::pair<std::string, std::shared_ptr<Engine::Material>>> materials_;
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace Game::Utils
