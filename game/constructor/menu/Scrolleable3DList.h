#pragma once
// The palette's items in a row that scrolls sideways with one finger at the bottom of the screen.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/scene/Draggable.h"

namespace Game::Logic::Gameplay::Constructor {
class BaseVoxelConstructor;
}

namespace Game::Logic::Gameplay::Menu {

class VoxelColorItem;

class Scrolleable3DList : public Game::Utils::Draggable
{
public:
    static constexpr const char* ITEM_TEMPLATE = "Templates/Screens/Gameplay/ListItem";
    static constexpr float ITEM_SPACING = 3.0f;

    std::string TypeName() const override { return "Scrolleable3DList"; }

    // The palette argument is not used: the order and the stock decide the items.
    void SetupColorPalette(const std::vector<std::string>& palette, const std::map<std::string, int>& stock,
                           const std::vector<std::string>& paletteOrder);
    void FixResolution(const std::string& aspect);
    // The aspect ratio (width over height) as decimal text.
    static std::string AspectText(float aspect);
    void StartGame();
    void Update() override;
    void OnColorSelected(VoxelColorItem* item);
    int GetStockCount() const;
    VoxelColorItem* ItemOfColor(const std::string& color) const;
    void RemoveVoxelsFromStock(const std::string& color, int amount);
    void ReturnVoxelToStock(const std::string& color);
    void ResetAllStock(bool animate);
    void RefreshStock();
    void RepositionItems(bool useTween);

    const std::vector<Engine::Ref<VoxelColorItem>>& Items() const { return items; }
    bool Started() const { return started; }
    float MinScroll() const { return min_scroll; }
    float MaxScroll() const { return max_scroll; }
    int MaxItemsWithoutScroll() const { return maxItemsWithoutScroll; }

    // The constructor whose colour the items select, when the gameplay facade has none.
    Engine::Ref<Constructor::BaseVoxelConstructor> constructor;
    Engine::Ref<Engine::Transform> container;

private:
    bool BarTouched() const;
    void EaseToRightBound(glm::vec3& p);

    std::vector<Engine::Ref<VoxelColorItem>> items;
    int maxItemsWithoutScroll = 6;
    float min_scroll = 0;
    float max_scroll = 0;
    bool repositioning = false;
    bool started = false;
};

} // namespace Game::Logic::Gameplay::Menu
