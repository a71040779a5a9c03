/*
 * Fills a recycled list cell with an inventory item and loads its thumbnail asynchronously. Setup
 * stores the item, clears the previous sprite and calls OnVisible, which starts LoadThumbnail or
 * reapplies a sprite already held, then refreshes labels and rarity look. Because the cell may be
 * given another item while a load is pending, the coroutine checks the current item before it
 * touches the view. Work that needs a search of the hierarchy, for button ids and labels, is done
 * once per cell and its result reused.
 */
#include "game/screens/main/InventoryItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/RoutineRunner.h"
#include "game/screens/widgets/RarityGradients.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/model/InventoryItem.h"
#include "presentation/ui/ButtonId.h"

namespace Game::UI {

using PlayerData::ModelRarity;

namespace {
int cellsBuilt = 0;

InventoryItemView::ThumbnailResult LoadFromBlueprints(const std::string& blueprintId, int blueprintVersion)
{
    using Blueprints::BlueprintsManager;
    // A missing manager becomes an error result, so LoadThumbnail reports it through the same
    // branch as a failed load.
    if (!BlueprintsManager::IsAvailable())
        return Utils::AsyncResult<std::shared_ptr<Engine::Texture2D>>::WithError("no.manager", "No blueprints manager");
    return BlueprintsManager::Instance()->GetBlueprintTexture(blueprintId, blueprintVersion);
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const auto& o : objects)
        if (auto* obj = o.get())
            obj->SetActive(active);
}
} // namespace

InventoryItemView::ThumbnailLoader& InventoryItemView::Thumbnails()
{
    // Allocated once and never deleted, so the loader stays usable while other statics are
    // destroyed at exit.
    static auto* loader = new ThumbnailLoader(LoadFromBlueprints);
    return *loader;
}

void InventoryItemView::ResetThumbnails()
{
    Thumbnails() = LoadFromBlueprints;
}

int InventoryItemView::CellsBuilt()
{
    return cellsBuilt;
}

void InventoryItemView::Awake()
{
    ++cellsBuilt;
    // These are the values RefreshLook compares against: a first item that is common and owned
    // changes nothing, so the template has to start in that look.
    lastRarity = ModelRarity::COMMON;
    lastEmpty = false;
    if (!button)
        button = gameObject().GetComponentInChildren<Engine::UI::Button>(true);
    if (auto* b = button.get()) {
        Engine::Ref<InventoryItemView> self(this);
        b->onClick.Add([self] {
            if (auto* s = self.get())
                s->OnPreview();
        });
    }
}

void InventoryItemView::Setup(const ItemPtr& item, std::function<void(const ItemPtr&)> onItemTap)
{
    if (auto* parent = itemSceneObjectsParent.get())
        parent->SetActive(item != nullptr);
    _item = item;
    // A null item is a dummy cell: its content is hidden, and a load still pending finds no item
    // and drops its result.
    if (!item) {
        _onItemTap = nullptr;
        return;
    }
    loadingSprite = false;
    _onItemTap = std::move(onItemTap);
    // Must be cleared before OnVisible, or the cell would reapply the previous item's picture
    // instead of loading its own.
    sprite = nullptr;
    SetButtonIds();
    OnVisible();
}

void InventoryItemView::SetButtonIds()
{
    if (!buttonIdsFound) {
        buttonIdsFound = true;
        for (auto* id : gameObject().GetComponentsInChildren<Corvane::UI::ButtonId>(true))
            buttonIds.emplace_back(Engine::Ref<Corvane::UI::ButtonId>(id), id->ComponentId());
    }
    // Builds from the stored template id, not the current one: "cell_" becomes "cell_a1", and
    // after reuse for b2 "cell_b2" rather than "cell_a1b2".
    for (auto& [ref, templateId] : buttonIds)
        if (auto* id = ref.get())
            id->Id = templateId + _item->BlueprintId();
}

void InventoryItemView::OnVisible()
{
    if (auto* loader = ImgLoader.get())
        loader->SetActive(true);
    if (auto* thumb = Thumb.get())
        thumb->gameObject().SetActive(false);
    if (_item && !loadingSprite && !sprite) {
        loadingSprite = true;
        Utils::RoutineRunner::Execute(LoadThumbnail(_item->BlueprintId(), _item->BlueprintVersion()));
    } else if (sprite) {
        ApplySprite();
    }
    RefreshTexts();
    RefreshLook();
}

void InventoryItemView::OnInvisible()
{
    if (auto* thumb = Thumb.get())
        thumb->gameObject().SetActive(false);
}

void InventoryItemView::RefreshTexts()
{
    if (!_item)
        return;
    const Corvane::Localization::LabelValues values{{"quantity", std::to_string(_item->Quantity())},
                                                    {"name", _item->DisplayName()}};
    if (!labelsFound) {
        labelsFound = true;
        labels = Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(&gameObject(), values);
    } else {
        Corvane::Localization::LocalizationHelper::RefreshTemplateLabels(labels, values);
    }
}

void InventoryItemView::RefreshLook()
{
    if (!_item)
        return;
    const bool empty = _item->Quantity() <= 0;
    const ModelRarity rarity = _item->Rarity();
    if (empty == lastEmpty && rarity == lastRarity)
        return;
    // Empty wins over rarity: a rare item with quantity 0 shows only the empty objects, and the
    // gradient gets false as its second argument.
    SetAllActive(emptySceneObjects, empty);
    SetAllActive(normalSceneObjects, !empty && rarity == ModelRarity::COMMON);
    SetAllActive(rareSceneObjects, !empty && rarity == ModelRarity::RARE);
    SetAllActive(epicSceneObjects, !empty && rarity == ModelRarity::EXCEPTIONAL);
    if (auto* gradient = rarityGradient.get())
        gradient->SetImagesGradients(rarity, !empty);
    lastRarity = rarity;
    lastEmpty = empty;
}

void InventoryItemView::ApplySprite()
{
    if (auto* thumb = Thumb.get()) {
        thumb->SetSprite(sprite);
        thumb->gameObject().SetActive(true);
    }
    if (auto* loader = ImgLoader.get())
        loader->SetActive(false);
}

void InventoryItemView::OnPreview()
{
    Engine::Debug::Log("Preview");
    if (_onItemTap && _item)
        _onItemTap(_item);
}

// Both arguments are taken by value so that they live in the coroutine's frame; the item they came
// from may be released during the wait.
Engine::Routine InventoryItemView::LoadThumbnail(std::string blueprintId, int blueprintVersion)
{
    Engine::Ref<InventoryItemView> self(this);
    ThumbnailResult result = Thumbnails() ? Thumbnails()(blueprintId, blueprintVersion) : nullptr;
    if (!result)
        co_return;
    co_yield result;
    // Resolved again after the wait, since the cell may have been destroyed meanwhile; from here
    // on the code uses view, not this.
    auto* view = self.get();
    // A cell reused for another model meanwhile keeps what it shows now.
    if (!view || !view->_item || view->_item->BlueprintId() != blueprintId)
        co_return;
    if (!result->Success() || !result->Data()) {
        Engine::Debug::LogErrorFormat("Error getting blueprint texture {0}: {1} - {2}", blueprintId,
                                      result->ErrorCode(), result->ErrorMessage());
        co_return;
    }
    const auto& texture = result->Data();
    view->sprite = Engine::Sprite::Create(
        texture, Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        glm::vec2(0.5f, 0.5f));
    view->loadingSprite = false;
    view->ApplySprite();
}

} // namespace Game::UI
