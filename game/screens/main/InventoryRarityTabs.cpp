/*
 * Builds one scrolling page per rarity inside a horizontal slide view and keeps the page, the
 * current rarity and the button colours in step. The numeric value of a rarity doubles as page
 * number and as index into tabs and listTokens. Init has to run first, since it creates the pages;
 * RefreshItems then hands over the item map and a callback, and the recycling lists call back for
 * cells as their index changes. Tab changes come from button clicks through MoveScrollToTab or
 * from the slide view through OnChangeSubScreen.
 */
#include "game/screens/main/InventoryRarityTabs.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "game/screens/widgets/TextColorAnimation.h"
#include "player/model/InventoryItem.h"

namespace Game::UI {

using Engine::UI::RectTransform;
using PlayerData::ModelRarity;

namespace {
constexpr ModelRarity kRarities[] = {ModelRarity::COMMON, ModelRarity::RARE, ModelRarity::EXCEPTIONAL};
}

void InventoryRarityTabs::Init()
{
    auto* slide = slideScrollRect.get();
    if (!slide) {
        Engine::Debug::LogError("Inventory tabs without a slide view");
        return;
    }
    slide->ListenForDragEvents();
    slide->SetTabsIndexs({0, 1, 2});
    auto tabTemplate = Engine::Resources::LoadTemplate(TEMPLATE_PATH);
    RectTransform* viewport = slide->Scroll ? slide->Scroll->viewport() : nullptr;
    const float pageWidth = viewport ? viewport->rect().width : 0.0f;
    // Sized up front with empty references, so a page that fails to instantiate leaves a gap and
    // the others keep their index.
    tabs.assign(TAB_COUNT, {});
    for (ModelRarity rarity : kRarities) {
        const int idx = static_cast<int>(rarity);
        Engine::SceneObject* tab = Engine::Instantiate(tabTemplate, &slide->gameObject());
        if (!tab)
            continue;
        // Side by side, one viewport wide each.
        if (auto* rt = dynamic_cast<RectTransform*>(&tab->transform())) {
            // Anchored to the left edge over the full height: with a viewport 1080 wide, the page
            // with index 2 starts at 2160.
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 1});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({pageWidth, 0});
            rt->SetAnchoredPosition({pageWidth * static_cast<float>(idx), 0});
        }
        tabs[static_cast<std::size_t>(idx)] = tab->GetComponent<RarityScrollTab>();
        Engine::Debug::Log(
            Engine::Format("Instantiate rarity scroll {0}",
                           std::string(PlayerData::EnumName(Data::Player::Inventory::ModelRarityNames, rarity))));
    }
    slide->UpdateTabScreensSize(viewport);
    Engine::Ref<InventoryRarityTabs> self(this);
    slide->changingSubScreen.Add([self](int next) {
        if (auto* s = self.get())
            s->OnChangeSubScreen(next);
    });
    for (const auto& btn : rarityBtns) {
        if (auto* b = btn.myButton.get()) {
            // Copied out of the loop's element, so the click handler does not refer to rarityBtns
            // later.
            const ModelRarity rarity = btn.rarity;
            b->onClick.Add([self, rarity] {
                if (auto* s = self.get())
                    s->MoveScrollToTab(rarity);
            });
        }
    }
    initialized = true;
}

void InventoryRarityTabs::OnEnable()
{
    if (auto* slide = slideScrollRect.get())
        slide->ForceScrollToStartingTab(0);
    currentRarityTab = ModelRarity::COMMON;
    AnimateRarityButtonsColors(ModelRarity::COMMON);
}

void InventoryRarityTabs::RefreshItems(const Items* newItems, OnItemCreated created)
{
    // Only the pointer is kept: the caller's map has to outlive its use here, and later changes to
    // it need another refresh to reset the counts.
    items = newItems;
    onItemCreated = std::move(created);
    RefreshContainersItems();
}

void InventoryRarityTabs::RefreshContainersItems()
{
    if (!items)
        return;
    for (ModelRarity rarity : kRarities) {
        const auto idx = static_cast<std::size_t>(rarity);
        // The bounds check covers a call before Init, when tabs may still be empty.
        auto* tab = idx < tabs.size() ? tabs[idx].get() : nullptr;
        auto* list = tab ? tab->LoopScroll.get() : nullptr;
        if (!list)
            continue;
        auto found = items->find(rarity);
        const int count = found == items->end() ? 0 : static_cast<int>(found->second.size());
        if (listTokens.size() < TAB_COUNT)
            listTokens.resize(TAB_COUNT, 0);
        // Zero marks a list not yet subscribed, so repeated refreshes add one handler per list.
        // The handler reads onItemCreated when it fires, so a callback replaced by RefreshItems
        // takes effect without subscribing again.
        if (!listTokens[idx]) {
            Engine::Ref<InventoryRarityTabs> self(this);
            listTokens[idx] = list->cellIndexChanged.Add([self, rarity](Engine::SceneObject* cell, int) {
                if (auto* s = self.get(); s && s->onItemCreated)
                    s->onItemCreated(cell, rarity);
            });
        }
        Engine::Debug::Log(Engine::Format("Init scroll cells: count {0}", count));
        // The count goes in between clearing and refilling, so the cells are rebuilt against the
        // new total.
        list->ClearCells();
        list->SetTotalCount(count);
        list->RefillCells();
    }
}

void InventoryRarityTabs::RemoveItems()
{
    for (const auto& tab : tabs) {
        auto* t = tab.get();
        auto* content = t ? t->content.get() : nullptr;
        if (!content)
            continue;
        for (auto* child : content->gameObject().children())
            Engine::Object::Destroy(child);
    }
}

void InventoryRarityTabs::MoveScrollToTab(ModelRarity rarity)
{
    if (auto* slide = slideScrollRect.get())
        slide->GoToScreen(static_cast<int>(rarity));
    // Set here without waiting for the slide to report the page, so CurrentRarityTab already gives
    // the target while the scroll is moving.
    currentRarityTab = rarity;
    AnimateRarityButtonsColors(rarity);
}

void InventoryRarityTabs::StartOnTab(ModelRarity rarity)
{
    if (auto* slide = slideScrollRect.get())
        slide->ForceScrollToStartingTab(static_cast<int>(rarity));
    currentRarityTab = rarity;
    AnimateRarityButtonsColors(rarity);
}

void InventoryRarityTabs::OnChangeSubScreen(int rarity)
{
    // With three tabs, -1 becomes 0 and 3 becomes 2, so the cast yields one of the pages.
    const auto clamped = static_cast<ModelRarity>(std::clamp(rarity, 0, TAB_COUNT - 1));
    currentRarityTab = clamped;
    AnimateRarityButtonsColors(clamped);
}

void InventoryRarityTabs::SetTabTextState(ModelRarity rarity, int count)
{
    const auto idx = static_cast<std::size_t>(rarity);
    auto* tab = idx < tabs.size() ? tabs[idx].get() : nullptr;
    if (auto* text = tab ? tab->noModelsText.get() : nullptr)
        text->SetActive(count == 0);
}

void InventoryRarityTabs::AnimateRarityButtonsColors(ModelRarity rarity)
{
    const std::size_t n = std::min<std::size_t>(rarityBtns.size(), TAB_COUNT);
    for (std::size_t i = 0; i < n; ++i) {
        auto* anim = rarityBtns[i].textColorAnimation.get();
        if (!anim)
            continue;
        if (rarityBtns[i].rarity == rarity)
            anim->StartAnimationEnableText();
        else
            anim->StartAnimationDisableText();
    }
}

} // namespace Game::UI
