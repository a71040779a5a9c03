/*
 * Shows a blueprint's model in the win popup's raw image through one render texture. Awake makes
 * the texture, Show replaces any earlier portrait with one that is given this texture, and Remove
 * takes the portrait away but leaves the texture in the image.
 */
#include "game/constructor/ui/WinPortrait.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/contracts/ModelPortraits.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::UI {

using Views::IModelPortrait;
using Views::ModelPortraits;

void WinPortrait::Awake(Engine::Ref<Engine::UI::RawImage> image)
{
    portrait = std::move(image);
    if (!texture)
        texture = std::make_shared<Engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, 24);
}

IModelPortrait* WinPortrait::Preview() const
{
    // The reference is to the portrait's component, so a cast leads back to the portrait; it gives
    // null when there is none.
    return dynamic_cast<IModelPortrait*>(preview.get());
}

void WinPortrait::Show(const std::shared_ptr<GameData::BlueprintDefinition>& bpDef)
{
    // Comes before the blueprint check, so even a Show that fails leaves no earlier portrait
    // behind.
    Remove();
    if (!bpDef) {
        Engine::Debug::LogError("Win popup: no blueprint for the model's portrait");
        return;
    }
    // Covers a Show without an earlier Awake; an existing texture is used again.
    if (!texture)
        texture = std::make_shared<Engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, 24);
    auto* made = ModelPortraits::Create(bpDef, texture, PORTRAIT_INDEX);
    if (!made)
        return;
    preview = Engine::Ref<Engine::Component>(made ? made->AsComponent() : nullptr);
    made->Show();
    if (auto* image = portrait.get())
        image->SetTexture(texture);
    made->SaveThumbAfter(0.0f);
}

void WinPortrait::Remove()
{
    if (auto* made = Preview())
        made->Remove();
    // The raw image keeps the texture's last picture through the popup's outro.
    preview = Engine::Ref<Engine::Component>();
}

} // namespace Game::UI
