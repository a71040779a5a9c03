/*
 * Runs the row of colour items the player picks voxels from. SetupColorPalette builds the items
 * and parks the row to the left, StartGame slides it in and selects a colour, and only then does
 * Update start handling scrolling. Stock changes go through the item of that colour, after which
 * RepositionItems closes gaps and recomputes min_scroll, the left bound that Update holds the row
 * to.
 */
#include "game/constructor/menu/Scrolleable3DList.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweener.h"
#include "foundation/core/AssetsManager.h"
#include "game/constructor/BaseVoxelConstructor.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorItemAnimator.h"
#include "game/contracts/GameplayContracts.h"
#include "player/facades/GameplayFacade.h"

namespace Game::Logic::Gameplay::Menu {

using Corvane::Utils::Assets::AssetsManager;

std::string Scrolleable3DList::AspectText(float aspect)
{
    return Logic::CameraAspectText(aspect);
}

void Scrolleable3DList::FixResolution(const std::string& aspect)
{
    // Compares just the first four characters, so "0.5625" matches "0.56". An unlisted aspect puts
    // the container at -7 and leaves maxItemsWithoutScroll unchanged.
    std::string text = aspect.substr(0, 4);
    float x = -7.0f;
    if (text == "0.56") {
        x = -7.0f;
        maxItemsWithoutScroll = 6;
    } else if (text == "0.62") {
        x = -8.0f;
        maxItemsWithoutScroll = 6;
    } else if (text == "0.66") {
        x = -9.0f;
        maxItemsWithoutScroll = 7;
    } else if (text == "0.75") {
        x = -10.0f;
        maxItemsWithoutScroll = 7;
    }
    if (auto* c = container.get())
        c->SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
}

void Scrolleable3DList::SetupColorPalette(const std::vector<std::string>&, const std::map<std::string, int>& stock,
                                          const std::vector<std::string>& paletteOrder)
{
    items.clear();
    auto itemTemplate = AssetsManager::LoadTemplate(ITEM_TEMPLATE);
    for (const std::string& color : paletteOrder) {
        auto it = stock.find(color);
        // Colours without stock at setup get no item at all, so a later return of that colour
        // finds nothing to update.
        if (it == stock.end() || it->second <= 0 || !itemTemplate)
            continue;
        Engine::SceneObject* object = Engine::Instantiate(itemTemplate, &gameObject());
        auto* item = object ? object->GetComponent<VoxelColorItem>() : nullptr;
        if (!item)
            continue;
        item->SetupInfo(color, it->second, this);
        items.emplace_back(item);
    }
    RepositionItems(false);
    // Keeps Update from moving the row until StartGame's slide has finished.
    started = false;
    glm::vec3 p = transform().localPosition();
    // Shifts the row left by one spacing more than it has items: five items move it six spacings.
    p.x -= static_cast<float>(items.size()) * ITEM_SPACING + ITEM_SPACING;
    transform().SetLocalPosition(p);
}

void Scrolleable3DList::StartGame()
{
    glm::vec3 p = transform().localPosition();
    // The slide ends 1.5 seconds later, by which time the list may be gone, so the callback holds
    // a reference it can test instead of a bare this.
    Engine::Ref<Scrolleable3DList> self(this);
    Engine::Tweener::MoveLocal(&transform(), glm::vec3(0.0f, p.y, p.z), 1.0f)
        ->SetDelay(0.5f)
        .SetEase(Engine::Ease::CircOut)
        .OnComplete([self] {
            Scrolleable3DList* list = self.get();
            if (!list)
                return;
            for (const auto& ref : list->items)
                if (VoxelColorItem* item = ref.get(); item && item->CurrentStock() > 0) {
                    list->OnColorSelected(item);
                    break;
                }
            list->started = true;
        });
}

void Scrolleable3DList::OnColorSelected(VoxelColorItem* item)
{
    if (!item)
        return;
    // The facade's constructor takes precedence over the list's own. The highlight changes even if
    // neither exists.
    Constructor::BaseVoxelConstructor* running = Facades::GameplayFacade::Instance().GetConstructor();
    if (!running)
        running = constructor.get();
    if (running)
        running->selectedColor = item->Color();
    item->Select(true);
    for (const auto& ref : items)
        if (VoxelColorItem* other = ref.get(); other && other != item)
            other->Select(false);
}

int Scrolleable3DList::GetStockCount() const
{
    int total = 0;
    for (const auto& ref : items)
        if (const VoxelColorItem* item = ref.get())
            total += item->CurrentStock();
    return total;
}

VoxelColorItem* Scrolleable3DList::ItemOfColor(const std::string& color) const
{
    for (const auto& ref : items)
        if (VoxelColorItem* item = ref.get(); item && item->Color() == color)
            return item;
    return nullptr;
}

void Scrolleable3DList::RemoveVoxelsFromStock(const std::string& color, int amount)
{
    VoxelColorItem* item = ItemOfColor(color);
    // A true result leaves the selection and layout alone. Otherwise the first item that still has
    // stock is selected and the row is laid out again.
    if (!item || item->RemoveManyFromStock(amount))
        return;
    for (const auto& ref : items)
        if (VoxelColorItem* other = ref.get(); other && other->CurrentStock() > 0) {
            OnColorSelected(other);
            break;
        }
    RepositionItems(true);
}

void Scrolleable3DList::ReturnVoxelToStock(const std::string& color)
{
    VoxelColorItem* item = ItemOfColor(color);
    if (!item)
        return;
    item->ReturnOneToStock();
    // Selection is settled before the animation call, which passes on whether the item is
    // selected.
    if (item->VoxelIsTheOnlyOne())
        OnColorSelected(item);
    if (auto* animator = item->Animator())
        animator->AnimateReturnItem(item->IsSelected(), item->CurrentStock());
    RepositionItems(true);
}

void Scrolleable3DList::ResetAllStock(bool animate)
{
    for (const auto& ref : items)
        if (VoxelColorItem* item = ref.get())
            item->ResetStock(animate);
    // Has to follow the resets, because the layout skips items according to their current stock.
    RepositionItems(true);
}

void Scrolleable3DList::RefreshStock()
{
    for (const auto& ref : items)
        if (VoxelColorItem* item = ref.get())
            item->OnStockUpdated();
}

void Scrolleable3DList::RepositionItems(bool useTween)
{
    // Counts placed items rather than list indexes, so an empty colour leaves no gap. Its item
    // keeps its old position.
    int n = 0;
    for (const auto& ref : items) {
        VoxelColorItem* item = ref.get();
        if (!item || item->CurrentStock() <= 0)
            continue;
        glm::vec3 to(ITEM_SPACING * static_cast<float>(n), 0.0f, 0.0f);
        if (useTween)
            Engine::Tweener::MoveLocal(&item->transform(), to, 0.5f);
        else
            item->transform().SetLocalPosition(to);
        ++n;
    }
    // With 9 stocked items and room for 6, the row may move left by 3 spacings; 0 means that
    // everything fits.
    min_scroll = n > maxItemsWithoutScroll ? -ITEM_SPACING * static_cast<float>(n - maxItemsWithoutScroll) : 0.0f;
}

bool Scrolleable3DList::BarTouched() const
{
    if (Engine::Input::touchCount() != 1)
        return false;
    // Accepts a touch whose y is at most a tenth of the screen height, such as 192 on a screen
    // 1920 high.
    return Engine::Input::GetTouch(0).position.y <= static_cast<float>(Engine::Screen::height()) * 0.1f;
}

void Scrolleable3DList::EaseToRightBound(glm::vec3& p)
{
    // Covers a fraction of the remaining gap per call: 6 units out with room for 6 items moves 1
    // unit, then less each time. Within 0.1 it snaps to the bound, so the easing ends.
    if (p.x < min_scroll - 0.1f) {
        repositioning = true;
        p.x = p.x + std::abs(min_scroll - p.x) / static_cast<float>(maxItemsWithoutScroll);
    } else {
        p.x = min_scroll;
    }
}

void Scrolleable3DList::Update()
{
    if (!started)
        return;
    glm::vec3 p = transform().localPosition();
    bool touched = BarTouched();
    // A row that fits cannot be dragged; it is just brought back if it lies left of its place.
    if (min_scroll == 0.0f) {
        if (p.x < min_scroll && !touched) {
            EaseToRightBound(p);
            transform().SetLocalPosition(p);
        }
        return;
    }
    if (Engine::Input::touchCount() == 1) {
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        float delta = NormalizePosition(touch).x;
        // Movements of 2 or less either way are ignored, so a resting finger does not shift the
        // row.
        if (touch.position.y <= static_cast<float>(Engine::Screen::height()) * 0.1f && (delta > 2.0f || delta < -2.0f))
            p.x += Engine::Time::deltaTime() * delta;
    }
    // The bounds are enforced once the bar is released, so a drag may overshoot and then ease
    // back.
    if (p.x > max_scroll && !touched) {
        p.x = p.x > max_scroll + 0.1f ? p.x - std::abs(max_scroll - p.x) / static_cast<float>(maxItemsWithoutScroll)
                                      : max_scroll;
        transform().SetLocalPosition(p);
        return;
    }
    if (p.x < min_scroll && !touched) {
        EaseToRightBound(p);
        transform().SetLocalPosition(p);
        // The flag stays set after an ease from further out, so this branch handles a small
        // overshoot that had no ease before it.
        if (!repositioning) {
            p.x = min_scroll;
            transform().SetLocalPosition(p);
            Engine::Tweener::MoveLocal(&transform(), p, 0.5f);
        }
        return;
    }
    // Reached while the row is within its bounds or the bar is being touched; clearing the flag
    // here ends the previous ease.
    repositioning = false;
    transform().SetLocalPosition(p);
}

} // namespace Game::Logic::Gameplay::Menu
