#pragma once
// A vertical list over a scroll view that keeps only the cells in sight (plus one above and below)
// and moves cells that leave the view to the indexes coming into it. Each cell is told its index
// (IScrollCell on the cell's components), then cellIndexChanged is raised with the cell and index.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace Engine::UI {

class RectTransform;
class ScrollRect;

// Implemented by a cell's components that want their index.
class IScrollCell
{
public:
    virtual ~IScrollCell() = default;
    virtual void ScrollCellIndex(int index) = 0;
};

class RecyclingVerticalList : public Behaviour
{
public:
    std::string TypeName() const override { return "RecyclingVerticalList"; }

    // The cell template, copied under the scroll view's content.
    std::shared_ptr<Template> cellTemplate;
    float cellHeight = 100.0f;
    float spacing = 0.0f;

    int totalCount() const { return totalCount_; }
    // Sets the number of items; the cells in sight are refilled. Negative counts are taken as 0.
    void SetTotalCount(int count);
    // Back to the top and every cell told its index again.
    void RefillCells();
    // Every visible cell told its index again, keeping the scroll position.
    void RefreshCells();
    // No items: every cell is destroyed.
    void ClearCells();
    // The cells in use, by index.
    std::vector<std::pair<int, SceneObject*>> VisibleCells() const;

    Event<SceneObject*, int> cellIndexChanged;

    ScrollRect* scrollRect() const;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Cell
    {
        Ref<SceneObject> object;
        int index = -1;
    };
    void UpdateCells(bool force);
    void UpdateCellsNow(bool force);
    void SizeContent();
    void PlaceCell(Cell& cell, int index, bool force);

    int totalCount_ = 0;
    bool updating_ = false;
    bool pendingForce_ = false;
    std::vector<Cell> cells_;
    std::vector<Ref<SceneObject>> pool_;
    EventToken scrollToken_ = 0;
    Ref<ScrollRect> scroll_;
};

} // namespace Engine::UI
