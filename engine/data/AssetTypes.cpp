/*
 * Enters the engine's asset classes in the reflection registry under fixed text names and ties
 * most of them to a base class, so that code which looks a type up by name can also ask what it
 * derives from.
 */
#include "engine/data/AssetTypes.h"

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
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

void RegisterAssetTypes(Reflect::Registry& r)
{
    // One name stands for the whole set: once Engine.Sprite is known, the types below are taken as
    // registered too, so a new type belongs after this test.
    if (r.Find("Engine.Sprite"))
        return;
    // Texture goes in ahead of Texture2D and RenderTexture, which name it as their base.
    r.Register<Texture>("Engine.Texture", [](ClassBuilder<Texture>& b) { b.Base<Object>(); });
    r.Register<Texture2D>("Engine.Texture2D", [](ClassBuilder<Texture2D>& b) { b.Base<Texture>(); });
    r.Register<RenderTexture>("Engine.RenderTexture", [](ClassBuilder<RenderTexture>& b) { b.Base<Texture>(); });
    r.Register<Sprite>("Engine.Sprite", [](ClassBuilder<Sprite>& b) { b.Base<Object>(); });
    r.Register<SpriteAtlas>("Engine.SpriteAtlas", [](ClassBuilder<SpriteAtlas>& b) { b.Base<Object>(); });
    r.Register<Material>("Engine.Material", [](ClassBuilder<Material>& b) { b.Base<Object>(); });
    r.Register<UI::Font>("Engine.Font", [](ClassBuilder<UI::Font>& b) { b.Base<Object>(); });
    r.Register<AnimatorController>("Engine.AnimatorController",
                                   [](ClassBuilder<AnimatorController>& b) { b.Base<Object>(); });
    // The last three are entered without a builder, so no base is declared for them here.
    r.Register<AudioClip>("Engine.AudioClip");
    r.Register<Template>("Engine.Template");
    r.Register<TextAsset>("Engine.TextAsset");
}

} // namespace Engine::Data
