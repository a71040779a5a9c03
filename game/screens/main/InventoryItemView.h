#pragma once
// One cell of an inventory tab: a model's thumbnail, name, quantity and rarity look, or a dummy cell.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "presentation/widgets/LocalizationHelper.h"

namespace Engine {
class SceneObject;
class Sprite;
class Texture2D;
} // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RichText;
} // namespace Engine::UI
namespace Corvane::UI {
class ButtonId;
} // namespace Corvane::UI
namespace Game::Utils {
template <typename T> class AsyncResult;
} // namespace Game::Utils
namespace Game::Data::Player::Inventory {
enum class ModelRarity;
} // namespace Game::Data::Player::Inventory
namespace Game::PlayerData {
class InventoryItem;
using Data::Player::Inventory::ModelRarity;
} // namespace Game::PlayerData

namespace Game::UI {

class RarityHexUIGradient;

class InventoryItemView : public Engine::Behaviour, public Engine::UI::IScrollCell
{
public:
    using ItemPtr = std::shared_ptr<PlayerData::InventoryItem>;
    using ThumbnailResult = std::shared_ptr<Utils::AsyncResult<std::shared_ptr<Engine::Texture2D>>>;
    // Where thumbnails come from (the blueprints manager unless a test sets another).
    using ThumbnailLoader = std::function<ThumbnailResult(const std::string& blueprintId, int blueprintVersion)>;
    static ThumbnailLoader& Thumbnails();
    static void ResetThumbnails();
    // Cells woken since the process started (the benchmark's count of cells built).
    static int CellsBuilt();

    std::string TypeName() const override { return "InventoryItemView"; }

    Engine::Ref<Engine::UI::RichText> Quantity;
    Engine::Ref<Engine::UI::Image> Thumb;
    Engine::Ref<Engine::SceneObject> ImgLoader, itemSceneObjectsParent;
    std::vector<Engine::Ref<Engine::SceneObject>> normalSceneObjects, rareSceneObjects, epicSceneObjects,
        emptySceneObjects;
    Engine::Ref<RarityHexUIGradient> rarityGradient;
    Engine::Ref<Engine::UI::Button> button;
    int CurrentIndex = -1;

    void ScrollCellIndex(int idx) override { CurrentIndex = idx; }
    void Setup(const ItemPtr& item, std::function<void(const ItemPtr&)> onItemTap);
    void OnPreview();
    void OnVisible();
    void OnInvisible();

    const ItemPtr& Item() const { return _item; }
    bool LoadingSprite() const { return loadingSprite; }
    bool HasSprite() const { return sprite != nullptr; }

    void Awake() override;

private:
    void RefreshTexts();
    void RefreshLook();
    void SetButtonIds();
    Engine::Routine LoadThumbnail(std::string blueprintId, int blueprintVersion);
    void ApplySprite();

    PlayerData::ModelRarity lastRarity{};
    bool lastEmpty = false;
    // The ids the template gave each button, kept so that a reused cell never grows them.
    std::vector<std::pair<Engine::Ref<Corvane::UI::ButtonId>, std::string>> buttonIds;
    bool buttonIdsFound = false;
    Corvane::Localization::LabelList labels;
    bool labelsFound = false;
    std::function<void(const ItemPtr&)> _onItemTap;
    ItemPtr _item;
    std::shared_ptr<Engine::Sprite> sprite;
    bool loadingSprite = false;
};

} // namespace Game::UI
