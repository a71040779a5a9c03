/*
 * Slides the palette bar in and out and passes palette and stock calls on to the list. Show and
 * Hide both end in Slide, which either runs the holder's tween or puts the holder at its end
 * position. Without a list the forwarded calls do nothing and the stock count reads 0.
 */
#include "game/constructor/menu/VoxelColorsMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UITweener.h"
#include "game/constructor/menu/Scrolleable3DList.h"

namespace Game::Logic::Gameplay::Menu {

void VoxelColorsMenu::Awake()
{
    // The bar starts out of view, placed there without a slide.
    Hide(false);
}

void VoxelColorsMenu::IsCameraEnabled(bool enabled)
{
    if (auto* camera = myCamera.get())
        camera->SetActive(enabled);
}

void VoxelColorsMenu::Slide(const glm::vec3& from, const glm::vec3& to, bool anim)
{
    Engine::Transform* holder = animHolder.get();
    if (!holder)
        return;
    auto* tween = holder->gameObject().GetComponent<Engine::UI::TweenPosition>();
    if (anim && tween) {
        tween->ResetToBeginning();
        // The tween takes only x and y; the direct placement below also sets z.
        tween->from = glm::vec2(from.x, from.y);
        tween->to = glm::vec2(to.x, to.y);
        tween->PlayForward();
        return;
    }
    // A slide still running would otherwise carry the holder away from the position set next.
    if (tween)
        tween->Stop();
    holder->SetLocalPosition(to);
}

void VoxelColorsMenu::Show(bool anim)
{
    // The shown place is the local origin, and the hidden one lies nine units below it.
    Slide(glm::vec3(0.0f, -9.0f, 0.0f), glm::vec3(0.0f), anim);
}

void VoxelColorsMenu::Hide(bool anim)
{
    // The same two points swapped, so Hide ends where Show begins.
    Slide(glm::vec3(0.0f), glm::vec3(0.0f, -9.0f, 0.0f), anim);
}

void VoxelColorsMenu::SetupColorPalette(const std::vector<std::string>& palette,
                                        const std::map<std::string, int>& stock,
                                        const std::vector<std::string>& paletteOrder)
{
    if (auto* list = List.get())
        list->SetupColorPalette(palette, stock, paletteOrder);
}

void VoxelColorsMenu::FixResolution(const std::string& aspect)
{
    if (auto* list = List.get())
        list->FixResolution(aspect);
}

void VoxelColorsMenu::StartGame()
{
    if (auto* list = List.get())
        list->StartGame();
}

int VoxelColorsMenu::GetStockCount() const
{
    auto* list = List.get();
    return list ? list->GetStockCount() : 0;
}

void VoxelColorsMenu::RemoveVoxelsFromStock(const std::string& color, int amount)
{
    if (auto* list = List.get())
        list->RemoveVoxelsFromStock(color, amount);
}

void VoxelColorsMenu::ReturnVoxelToStock(const std::string& color)
{
    if (auto* list = List.get())
        list->ReturnVoxelToStock(color);
}

void VoxelColorsMenu::ResetAllStock(bool animate)
{
    if (auto* list = List.get())
        list->ResetAllStock(animate);
}

void VoxelColorsMenu::RefreshStock()
{
    if (auto* list = List.get())
        list->RefreshStock();
}

} // namespace Game::Logic::Gameplay::Menu
