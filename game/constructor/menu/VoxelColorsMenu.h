/*
 * Gives the rest of the game one component through which to drive the bar, partly by way of
 * IVoxelColorsMenu. It keeps no stock of its own: the list does, and the menu only needs its
 * public references filled in.
 */
#pragma once
// The palette bar at the bottom of the building screen, with its own camera.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/GameplayContracts.h"

namespace Engine {
class Transform;
namespace UI {
class TweenPosition;
}
} // namespace Engine

namespace Game::Logic::Gameplay::Menu {

using Game::Logic::IVoxelColorsMenu;
class Scrolleable3DList;

class VoxelColorsMenu : public Engine::Behaviour, public IVoxelColorsMenu
{
public:
    static constexpr const char* TEMPLATE = "Templates/Screens/Gameplay/TilesSelectionUI";

    std::string TypeName() const override { return "VoxelColorsMenu"; }

    void Awake() override;
    void IsCameraEnabled(bool enabled) override;
    // The palette list's set-up and its placement by the camera's aspect ratio.
    void SetupColorPalette(const std::vector<std::string>& palette, const std::map<std::string, int>& stock,
                           const std::vector<std::string>& paletteOrder) override;
    void FixResolution(const std::string& aspect) override;
    // Lets code that holds the interface reach the concrete menu without a cast.
    VoxelColorsMenu* AsVoxelColorsMenu() override { return this; }
    void Show(bool anim);
    void Hide(bool anim);
    void StartGame() override;
    int GetStockCount() const;
    void RemoveVoxelsFromStock(const std::string& color, int amount);
    void RemoveVoxelFromStock(const std::string& color) { RemoveVoxelsFromStock(color, 1); }
    void ReturnVoxelToStock(const std::string& color);
    void ResetAllStock(bool animate);
    void RefreshStock();

    Engine::Ref<Scrolleable3DList> List;
    // IsCameraEnabled switches this whole object on or off, not just a camera component.
    Engine::Ref<Engine::SceneObject> myCamera;
    // The part that slides. Its object needs a TweenPosition for an animated move; without one the
    // bar jumps to its end position.
    Engine::Ref<Engine::Transform> animHolder;

private:
    void Slide(const glm::vec3& from, const glm::vec3& to, bool anim);
};

} // namespace Game::Logic::Gameplay::Menu
