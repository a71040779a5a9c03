#pragma once
// The inventory's three rarity tabs, paged horizontally, each a recycling list of cells.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class RecyclingVerticalList;
class RectTransform;
} // namespace Engine::UI
namespace Game::Data::Player::Inventory {
enum class ModelRarity;
} // namespace Game::Data::Player::Inventory
namespace Game::PlayerData {
class InventoryItem;
using Data::Player::Inventory::ModelRarity;
} // namespace Game::PlayerData

namespace Game::UI {

class HorizontalSlideViewScrollRect;
class TextColorAnimation;

// One tab of the template "Templates/Screens/Main/RarityTabScrollView".
class RarityScrollTab : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "RarityScrollTab"; }
    Engine::Ref<Engine::UI::RecyclingVerticalList> LoopScroll;
    Engine::Ref<Engine::UI::RectTransform> content;
    Engine::Ref<Engine::SceneObject> noModelsText;
};

struct InventoryRaritySlideBtns
{
    PlayerData::ModelRarity rarity{};
    Engine::Ref<Engine::UI::Button> myButton;
    Engine::Ref<TextColorAnimation> textColorAnimation;
};

class InventoryRarityTabs : public Engine::Behaviour
{
public:
    using ItemPtr = std::shared_ptr<PlayerData::InventoryItem>;
    using Items = std::map<PlayerData::ModelRarity, std::vector<ItemPtr>>;
    using OnItemCreated = std::function<void(Engine::SceneObject* cell, PlayerData::ModelRarity rarity)>;
    static constexpr const char* templateName = "RarityTabScrollView";
    static constexpr const char* TEMPLATE_PATH = "Templates/Screens/Main/RarityTabScrollView";
    static constexpr int TAB_COUNT = 3;

    std::string TypeName() const override { return "InventoryRarityTabs"; }

    Engine::Ref<HorizontalSlideViewScrollRect> slideScrollRect;
    std::vector<Engine::Ref<RarityScrollTab>> tabs;
    std::vector<InventoryRaritySlideBtns> rarityBtns;
    OnItemCreated onItemCreated;
    const Items* items = nullptr;

    PlayerData::ModelRarity CurrentRarityTab() const { return currentRarityTab; }
    void Init();
    void RefreshContainersItems();
    void RefreshItems(const Items* newItems, OnItemCreated created);
    void RemoveItems();
    void MoveScrollToTab(PlayerData::ModelRarity rarity);
    // Shows the tab at once, without the slide.
    void StartOnTab(PlayerData::ModelRarity rarity);
    // Shows the tab's "no models" text exactly when it has no entries.
    void SetTabTextState(PlayerData::ModelRarity rarity, int count);
    void AnimateRarityButtonsColors(PlayerData::ModelRarity rarity);
    // A tab change by dragging; pages outside the three are taken as the nearest.
    void OnChangeSubScreen(int rarity);

    void OnEnable() override;

private:
    PlayerData::ModelRarity currentRarityTab{};
    std::vector<Engine::EventToken> listTokens;
    bool initialized = false;
};

} // namespace Game::UI
