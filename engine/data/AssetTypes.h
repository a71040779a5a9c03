#pragma once
// Registers the asset types that components hold and data files name by resource path ("Engine.Sprite",
// "Engine.Texture2D", "Engine.Material", "Engine.SpriteAtlas", "Engine.Font", "Engine.AudioClip",
// "Engine.AnimatorController", "Engine.Template", "Engine.TextAsset"). Safe to call again.
namespace Engine::Reflect {
class Registry;
}

namespace Engine::Data {

void RegisterAssetTypes(Reflect::Registry& registry);

} // namespace Engine::Data
