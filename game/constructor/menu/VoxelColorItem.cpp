/*
 * Ties one colour's stock to the cubes that show it: a change goes to the model first, and the
 * count that results is handed to the animator. SetupInfo has to come first, because the stock and
 * selection calls do nothing without a model. A tap goes from the hit area to the item and on to
 * the list, which handles the selection.
 */
#include "game/constructor/menu/VoxelColorItem.h"

#include "engine/core/SceneObject.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItemAnimator.h"

namespace Game::Logic::Gameplay::Menu {

void VoxelColorItem::Awake()
{
    _cubesAnimator = GetComponent<VoxelColorItemAnimator>();
}

void VoxelColorItem::SetupInfo(const std::string& color, int stock, Scrolleable3DList* parentList)
{
    _model = std::make_unique<VoxelColorItemModel>(color, stock);
    _parent = parentList;
    // Looked up here as well, since set-up may come before Awake has filled the reference.
    if (!_cubesAnimator)
        _cubesAnimator = GetComponent<VoxelColorItemAnimator>();
    if (auto* animator = _cubesAnimator.get()) {
        animator->Initialize();
        animator->SetColor(color);
    }
    // Draws the starting cubes; a stock of 0 hides the item straight away.
    ResetStock(true);
}

void VoxelColorItem::OnTap()
{
    if (auto* list = _parent.get())
        list->OnColorSelected(this);
}

void VoxelColorItem::Select(bool value)
{
    if (!_model)
        return;
    _model->Select(value);
    if (auto* animator = _cubesAnimator.get())
        animator->SetSelected(value, _model->CurrentStock());
}

bool VoxelColorItem::RemoveManyFromStock(int amount)
{
    if (!_model)
        return false;
    // Asking for 5 with 3 left leaves 0, and the result is then false.
    _model->RemoveManyFromStock(amount);
    if (auto* animator = _cubesAnimator.get())
        animator->AnimateRemoveItem(false, _model->CurrentStock());
    return _model->CurrentStock() > 0;
}

bool VoxelColorItem::ReturnOneToStock()
{
    if (!_model)
        return false;
    _model->ReturnOneToStock();
    // Brings back an item that was hidden when its colour ran out. The cubes are not redrawn here.
    gameObject().SetActive(_model->CurrentStock() > 0);
    return _model->CurrentStock() > 0;
}

void VoxelColorItem::ResetStock(bool animate)
{
    if (!_model)
        return;
    _model->ResetStock();
    // Without animate only the count changes; the cubes keep their old number until OnStockUpdated
    // runs.
    if (animate)
        OnStockUpdated();
}

void VoxelColorItem::OnStockUpdated()
{
    if (auto* animator = _cubesAnimator.get())
        animator->StockUpdated(CurrentStock());
    else
        gameObject().SetActive(CurrentStock() > 0);
}

bool VoxelColorItem::VoxelIsTheOnlyOne() const
{
    auto* list = _parent.get();
    return list && list->GetStockCount() == 1;
}

void VoxelColorItemHitArea::OnTap()
{
    if (auto* item = parent.get())
        item->OnTap();
}

} // namespace Game::Logic::Gameplay::Menu
