#pragma once
// The four cubes of a palette item: how many show follows the stock, through the item's animator. The
// selected item shows its mark, a framed card behind the cubes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class MeshRenderer;
class SceneObject;
} // namespace Engine

namespace Game::Utils {
class AnimationEventListener;
}

namespace Game::Logic::Gameplay::Menu {

class VoxelColorItemAnimator : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "VoxelColorItemAnimator"; }

    void Awake() override;
    void Initialize();
    // Tints the cubes with "menu" + the colour.
    void SetColor(const std::string& color);
    void SetSelected(bool selected, int stock);
    void AnimateRemoveItem(bool selected, int stock);
    void AnimateReturnItem(bool selected, int stock);
    void StockUpdated(int stock);
    void FirstStep();
    void FinalStep();
    void AddingFirstStep();
    int CurrentStock() const { return currentStock; }
    bool MarkShown() const;

    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Engine::MeshRenderer> Cube1, Cube2, Cube3, Cube4;
    Engine::Ref<Game::Utils::AnimationEventListener> eventListener;
    Engine::Ref<Engine::SceneObject> SelectedMark;

private:
    // Plays the state; without an animator the cubes follow the stock at once.
    void PlayState(const char* state);
    int currentStock = 0;
    bool initialized = false;
};

} // namespace Game::Logic::Gameplay::Menu
