/*
 * Turns a stock count into visible cubes, through an animation where one can play and directly
 * where not. Selecting, removing and returning store the new count and then ask for an animator
 * state. Named actions on the event listener lead back into the step methods, and the final step
 * sets the cubes from the stored count.
 */
#include "game/constructor/menu/VoxelColorItemAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/AnimationEventListener.h"
#include "foundation/scene/TextureChanger.h"

namespace Game::Logic::Gameplay::Menu {

namespace {
void ShowCube(const Engine::Ref<Engine::MeshRenderer>& cube, bool shown)
{
    if (auto* c = cube.get())
        c->gameObject().SetActive(shown);
}
} // namespace

void VoxelColorItemAnimator::Awake()
{
    Initialize();
}

void VoxelColorItemAnimator::Initialize()
{
    // The listener forgets its actions when it wakes: they are bound again on each call.
    initialized = true;
    if (!Animator)
        Animator = GetComponent<Engine::Animator>();
    if (!eventListener)
        eventListener = GetComponent<Game::Utils::AnimationEventListener>();
    if (auto* listener = eventListener.get()) {
        // The actions capture a Ref and test it before the call, instead of holding a bare this
        // pointer.
        Engine::Ref<VoxelColorItemAnimator> self(this);
        listener->AddAction("firstStep", [self] {
            if (auto* a = self.get())
                a->FirstStep();
        });
        listener->AddAction("finalStep", [self] {
            if (auto* a = self.get())
                a->FinalStep();
        });
        listener->AddAction("addingFirstStep", [self] {
            if (auto* a = self.get())
                a->AddingFirstStep();
        });
    }
}

void VoxelColorItemAnimator::SetColor(const std::string& color)
{
    auto& changer = Game::Utils::TextureChanger::Instance();
    std::string name = std::string(Game::Utils::TextureChanger::PREFIX_MENU) + color;
    for (auto* cube : {Cube1.get(), Cube2.get(), Cube3.get(), Cube4.get()})
        if (cube)
            changer.TintTexture(cube, name);
}

void VoxelColorItemAnimator::PlayState(const char* state)
{
    Engine::Animator* animator = Animator.get();
    // Without a controller, or with the animator switched off, no state would run and the final
    // step would not come, so the cubes are set from the stored count instead.
    if (animator && animator->runtimeAnimatorController() && animator->isActiveAndEnabled()) {
        animator->Play(state);
        return;
    }
    StockUpdated(currentStock);
}

bool VoxelColorItemAnimator::MarkShown() const
{
    auto* mark = SelectedMark.get();
    return mark && mark->activeSelf();
}

void VoxelColorItemAnimator::SetSelected(bool selected, int stock)
{
    // Stored before PlayState, which may draw this count at once.
    currentStock = stock;
    if (auto* mark = SelectedMark.get())
        mark->SetActive(selected);
    // Deselecting at stock 0 plays no state, while selecting plays one at any stock.
    if (selected || stock > 0)
        PlayState(selected ? "SelectList" : "UnselectList");
    if (auto* animator = Animator.get())
        animator->SetBool("isSelected", selected);
}

void VoxelColorItemAnimator::AnimateRemoveItem(bool, int stock)
{
    currentStock = stock;
    PlayState("RemoveList");
}

void VoxelColorItemAnimator::AnimateReturnItem(bool selected, int stock)
{
    currentStock = stock;
    SetSelected(selected, stock);
    // Asked for after SetSelected, which plays a selection state of its own.
    PlayState("AddList");
}

void VoxelColorItemAnimator::StockUpdated(int stock)
{
    // A stock of 2 shows the first two cubes, and 4 or more shows all four. At 0 the whole item is
    // switched off as well.
    ShowCube(Cube1, stock >= 1);
    ShowCube(Cube2, stock >= 2);
    ShowCube(Cube3, stock >= 3);
    ShowCube(Cube4, stock >= 4);
    gameObject().SetActive(stock > 0);
}

void VoxelColorItemAnimator::FirstStep()
{
    // The first cube goes only for the moment: FinalStep shows it again if stock is left.
    ShowCube(Cube1, false);
}

void VoxelColorItemAnimator::FinalStep()
{
    StockUpdated(currentStock);
}

void VoxelColorItemAnimator::AddingFirstStep()
{
    // Shown whatever the stock is; a later FinalStep hides it again when the count is below four.
    ShowCube(Cube4, true);
}

} // namespace Game::Logic::Gameplay::Menu
