/*
 * Turns the scroll position into a window of row indexes and keeps one live cell for each row in
 * it, reusing cells that fall out through a pool. Scroll events, LateUpdate and the count setters
 * lead to UpdateCells, which guards against re-entry and hands the work to UpdateCellsNow. That
 * pass retires cells outside the window before it fills missing indexes, so a cell can leave one
 * end and return at the other at once. The scroll view is looked up only in Awake, so it has to be
 * present by then.
 */
#include "engine/ui/RecyclingVerticalList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine::UI {

void RecyclingVerticalList::Awake()
{
    RectTransform::Ensure(gameObject());
    scroll_ = GetComponent<ScrollRect>();
    if (ScrollRect* s = scroll_.get()) {
        Ref<RecyclingVerticalList> self(this);
        // The handler tests its Ref before use, so a scroll event that outlives the list does
        // nothing.
        scrollToken_ = s->onValueChanged.Add([self](glm::vec2) {
            if (self)
                self->UpdateCells(false);
        });
    }
    // A count given before the list woke (under an inactive parent) still sizes the content.
    if (totalCount_ > 0)
        SizeContent();
}

void RecyclingVerticalList::OnDestroy()
{
    if (ScrollRect* s = scroll_.get())
        s->onValueChanged.Remove(scrollToken_);
}

ScrollRect* RecyclingVerticalList::scrollRect() const
{
    return scroll_.get();
}

void RecyclingVerticalList::SizeContent()
{
    ScrollRect* s = scroll_.get();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content)
        return;
    // n cells have n - 1 gaps: 10 cells of 100 with spacing 5 give 1000 + 45 = 1045. Zero is a
    // case apart, as the formula would give -spacing.
    float height = totalCount_ > 0 ? totalCount_ * cellHeight + (totalCount_ - 1) * spacing : 0.0f;
    // The content hangs from the top of the viewport and stretches across it.
    if (content->anchorMin() != glm::vec2(0, 1) || content->anchorMax() != glm::vec2(1, 1)) {
        content->SetAnchorMin(glm::vec2(0, 1));
        content->SetAnchorMax(glm::vec2(1, 1));
    }
    // Compared first because each setter recalculates everything below the content.
    if (content->pivot() != glm::vec2(0.5f, 1.0f))
        content->SetPivot(glm::vec2(0.5f, 1.0f));
    content->SetSizeDelta(glm::vec2(0.0f, height));
}

void RecyclingVerticalList::SetTotalCount(int count)
{
    totalCount_ = std::max(0, count);
    SizeContent();
    // Forced, so cells that keep their index are told again; the items behind them may differ.
    UpdateCells(true);
}

void RecyclingVerticalList::RefillCells()
{
    ScrollRect* s = scroll_.get();
    if (s && s->content()) {
        // Leftover velocity would carry the content away from the top again in the next
        // LateUpdate.
        s->StopMovement();
        glm::vec2 p = s->content()->anchoredPosition();
        s->content()->SetAnchoredPosition(glm::vec2(p.x, 0.0f));
    }
    SizeContent();
    UpdateCells(true);
}

void RecyclingVerticalList::RefreshCells()
{
    UpdateCells(true);
}

void RecyclingVerticalList::ClearCells()
{
    totalCount_ = 0;
    for (Cell& c : cells_)
        if (SceneObject* o = c.object.get())
            Object::Destroy(o);
    // Pooled cells go too, so the next fill copies cellTemplate as it is then.
    for (auto& o : pool_)
        if (o)
            Object::Destroy(o.get());
    cells_.clear();
    pool_.clear();
    SizeContent();
}

std::vector<std::pair<int, SceneObject*>> RecyclingVerticalList::VisibleCells() const
{
    std::vector<std::pair<int, SceneObject*>> out;
    for (const Cell& c : cells_)
        if (SceneObject* o = c.object.get())
            out.emplace_back(c.index, o);
    // Scrolling up appends lower indexes behind higher ones, so cells_ itself is in no index
    // order.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

void RecyclingVerticalList::PlaceCell(Cell& cell, int index, bool force)
{
    SceneObject* o = cell.object.get();
    if (!o)
        return;
    RectTransform* rt = RectTransform::Ensure(*o);
    rt->SetAnchorMin(glm::vec2(0, 1));
    rt->SetAnchorMax(glm::vec2(1, 1));
    rt->SetPivot(glm::vec2(0.5f, 1.0f));
    rt->SetSizeDelta(glm::vec2(0.0f, cellHeight));
    // Rows run downwards from the top anchor: row 3 with height 100 and spacing 5 sits at -315.
    rt->SetAnchoredPosition(glm::vec2(0.0f, -index * (cellHeight + spacing)));
    if (cell.index == index && !force)
        return;
    // Stored before the callbacks, so VisibleCells called from one reports the new index.
    cell.index = index;
    Ref<SceneObject> ref(o);
    for (auto& c : RefsOf(o->components()))
        if (auto* receiver = dynamic_cast<IScrollCell*>(c.get()); receiver && c)
            receiver->ScrollCellIndex(index);
    // A receiver may have destroyed the cell, hence the second test before the event.
    if (ref)
        cellIndexChanged.Invoke(o, index);
}

void RecyclingVerticalList::UpdateCells(bool force)
{
    // A cell handler that changes the list (a count change) is taken in by the next pass.
    if (updating_) {
        // Only a forced request is remembered; an unforced one is dropped, as LateUpdate makes one
        // anyway.
        pendingForce_ = pendingForce_ || force;
        return;
    }
    updating_ = true;
    UpdateCellsNow(force);
    // The flag is cleared before the pass, so the loop ends once a pass brings no new forced
    // request.
    while (pendingForce_) {
        pendingForce_ = false;
        UpdateCellsNow(true);
    }
    updating_ = false;
}

void RecyclingVerticalList::UpdateCellsNow(bool force)
{
    ScrollRect* s = scroll_.get();
    RectTransform* content = s ? s->content() : nullptr;
    RectTransform* view = s ? s->viewport() : nullptr;
    if (!content || !view)
        return;
    float step = cellHeight + spacing;
    if (step <= 0) {
        Debug::LogError("RecyclingVerticalList: cell height and spacing must add up to more than 0");
        return;
    }
    // The content hangs from the viewport's top: its anchored y is how far it has scrolled up.
    float scrolled = content->anchoredPosition().y;
    float viewHeight = view->rect().height;
    // With step 100, view height 300 and 250 scrolled, the window is 2 - 1 = 1 to 5 + 1 = 6. The
    // clamps cover a pull beyond the top and the end of the list.
    int first = std::max(0, static_cast<int>(std::floor(scrolled / step)) - 1);
    int last = std::min(totalCount_ - 1, static_cast<int>(std::floor((scrolled + viewHeight) / step)) + 1);
    if (totalCount_ == 0)
        last = -1;

    // Cells out of the window go back to the pool.
    for (auto it = cells_.begin(); it != cells_.end();) {
        // An object destroyed elsewhere leaves an empty Ref, which is dropped and not pooled.
        if (!it->object) {
            it = cells_.erase(it);
        } else if (it->index < first || it->index > last) {
            it->object->SetActive(false);
            pool_.push_back(it->object);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        auto found = std::find_if(cells_.begin(), cells_.end(), [i](const Cell& c) { return c.index == i; });
        if (found != cells_.end()) {
            // Cells that stay are placed again too, which applies a changed cellHeight or spacing.
            PlaceCell(*found, i, force);
            continue;
        }
        Cell cell;
        // Pooled objects may have been destroyed meanwhile, so entries are popped until a live one
        // turns up.
        while (!pool_.empty() && !cell.object) {
            cell.object = pool_.back();
            pool_.pop_back();
        }
        if (!cell.object) {
            if (!cellTemplate) {
                Debug::LogError("RecyclingVerticalList: no cell template");
                return;
            }
            SceneObject* made = Instantiate(*cellTemplate, &content->gameObject());
            if (!made)
                return;
            cell.object = made;
        }
        cell.object->SetActive(true);
        cells_.push_back(cell);
        // PlaceCell records the index in the cell it gets, so it needs the stored element, not the
        // local copy.
        PlaceCell(cells_.back(), i, true);
    }
}

void RecyclingVerticalList::LateUpdate()
{
    // Picks up changes that raise no scroll event, such as a new cellHeight.
    UpdateCells(false);
}

} // namespace Engine::UI
