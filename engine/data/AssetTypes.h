#pragma once
// Registers the asset types that components hold and data files name by resource path ("Engine.Sprite",
// "Engine.Texture2D", "Engine.Material", "Engine.SpriteAtlas", "Engine.Font", "Engine.AudioClip",
// "Engine.AnimatorController", "Engine.Template", "Engine.TextAsset"). Safe to call again.
#include <memory>
#include <string>

namespace Engine::Reflect {
class Registry;
}
namespace Engine::UI {
class Font;
}

namespace Engine::Data {

void RegisterAssetTypes(Reflect::Registry& registry);
// A font data file {"kind": "font", "advance": 0.5, "lineHeight": 1.2} of glyph metrics in units of the
// font size; none (logged when the file is faulty) when there is no such file. The render module's font
// loader reads font files and falls back to this.
std::shared_ptr<UI::Font> LoadFontData(const std::string& path);

} // namespace Engine::Data
