#include "engine/data/AssetTypes.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/data/DataConventions.h"
#include "engine/log/Debug.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace Engine::Data {

using Reflect::ClassBuilder;

namespace {
// A font at a resource path: a font file (its metrics the default ones), or a font data file
// {"kind": "font", "advance": 0.5, "lineHeight": 1.2} of glyph metrics in units of the font size.
std::shared_ptr<UI::Font> LoadFont(const std::string& path)
{
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (Resources::FindFile(path, {".ttf", ".otf"}))
        return UI::Font::Create(name);
    auto text = Resources::LoadText(path);
    if (!text)
        return nullptr;
    try {
        nlohmann::json doc = DataConventions::Parse(*text, path + ".json");
        DataConventions::CheckKind(doc, "font");
        float advance = doc.value("advance", 0.5f);
        float lineHeight = doc.value("lineHeight", 1.2f);
        if (!(advance > 0) || !(lineHeight > 0))
            throw std::runtime_error("\"advance\" and \"lineHeight\" are numbers above 0");
        return UI::Font::Create(name, advance, lineHeight);
    } catch (const std::exception& e) {
        Debug::LogError("Cannot load font " + path + ": " + e.what());
        return nullptr;
    }
}
} // namespace

void RegisterAssetTypes(Reflect::Registry& r)
{
    if (!Resources::HasLoader(typeid(UI::Font)))
        Resources::RegisterLoader<UI::Font>(LoadFont);
    if (r.Find("Engine.Sprite"))
        return;
    r.Register<Texture>("Engine.Texture", [](ClassBuilder<Texture>& b) { b.Base<Object>(); });
    r.Register<Texture2D>("Engine.Texture2D", [](ClassBuilder<Texture2D>& b) { b.Base<Texture>(); });
    r.Register<RenderTexture>("Engine.RenderTexture", [](ClassBuilder<RenderTexture>& b) { b.Base<Texture>(); });
    r.Register<Sprite>("Engine.Sprite", [](ClassBuilder<Sprite>& b) { b.Base<Object>(); });
    r.Register<SpriteAtlas>("Engine.SpriteAtlas", [](ClassBuilder<SpriteAtlas>& b) { b.Base<Object>(); });
    r.Register<Material>("Engine.Material", [](ClassBuilder<Material>& b) { b.Base<Object>(); });
    r.Register<UI::Font>("Engine.Font", [](ClassBuilder<UI::Font>& b) { b.Base<Object>(); });
    r.Register<AnimatorController>("Engine.AnimatorController",
                                   [](ClassBuilder<AnimatorController>& b) { b.Base<Object>(); });
    r.Register<AudioClip>("Engine.AudioClip");
    r.Register<Template>("Engine.Template");
    r.Register<TextAsset>("Engine.TextAsset");
}

} // namespace Engine::Data
