/*
 * Describes the main screen's components, the rarity enum and the rarity button struct to the
 * reflection registry, tying a text name to each listed member. RegisterMainScreenTypes is the
 * entry point and hands the inventory types to a helper part-way through. Order matters in both: a
 * base class registered here comes before the classes that name it as their base. The names are
 * plain strings, so renaming a member in C++ leaves its registered name as it was, and whatever
 * looks the member up by that name depends on the string.
 */
#include "game/screens/main/MainScreenTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingVerticalList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "game/screens/components/SmallComponents.h"
#include "game/screens/main/ChestSlots.h"
#include "game/screens/main/DockButtonId.h"
#include "game/screens/main/InventoryItemView.h"
#include "game/screens/main/InventoryRarityTabs.h"
#include "game/screens/main/InventorySubScreen.h"
#include "game/screens/main/LevelInfo.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/MapScreen.h"
#include "game/screens/main/UserUI.h"
#include "game/screens/profile/AvatarPictures.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/RarityGradients.h"
#include "game/screens/widgets/TextColorAnimation.h"
#include "player/model/InventoryItem.h"
#include "presentation/ui/ButtonId.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

namespace {

// Works up from the shared button base and the enum to the item view, the tabs and finally the
// panel that holds them.
void RegisterInventoryTypes(Engine::Reflect::Registry& r)
{
    using PlayerData::ModelRarity;
    // Registered only when the registry does not know the type yet, so an earlier registration
    // stands. Either way it is present afterwards for DockButtonId to build on.
    if (!r.Find(typeid(Corvane::UI::ButtonId)))
        r.Register<Corvane::UI::ButtonId>("Corvane.UI.ButtonId", [](ClassBuilder<Corvane::UI::ButtonId>& b) {
            b.Base<Engine::Behaviour>();
            b.Field("Id", &Corvane::UI::ButtonId::Id);
        });
    // The same check guards the enum. Its names are paired with the enumerators by hand, so a
    // rarity added to ModelRarity needs a new pair here as well.
    if (!r.Find(typeid(ModelRarity)))
        r.RegisterEnum<ModelRarity>(
            "Game.Data.Player.Inventory.ModelRarity",
            {{"COMMON", ModelRarity::COMMON}, {"RARE", ModelRarity::RARE}, {"EXCEPTIONAL", ModelRarity::EXCEPTIONAL}});
    r.Register<InventoryItemView>("Game.UI.InventoryItemView", [](ClassBuilder<InventoryItemView>& b) {
        b.Base<Engine::Behaviour>();
        // The compiler checks the member pointer but not the string beside it, so a slip in the
        // name still builds. This holds for the Field calls of the other types too.
        b.Field("Quantity", &InventoryItemView::Quantity);
        b.Field("Thumb", &InventoryItemView::Thumb);
        b.Field("ImgLoader", &InventoryItemView::ImgLoader);
        b.Field("itemSceneObjectsParent", &InventoryItemView::itemSceneObjectsParent);
        b.Field("normalSceneObjects", &InventoryItemView::normalSceneObjects);
        b.Field("rareSceneObjects", &InventoryItemView::rareSceneObjects);
        b.Field("epicSceneObjects", &InventoryItemView::epicSceneObjects);
        b.Field("emptySceneObjects", &InventoryItemView::emptySceneObjects);
        b.Field("rarityGradient", &InventoryItemView::rarityGradient);
        b.Field("button", &InventoryItemView::button);
    });
    r.Register<RarityScrollTab>("Game.UI.RarityScrollTab", [](ClassBuilder<RarityScrollTab>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("LoopScroll", &RarityScrollTab::LoopScroll);
        b.Field("content", &RarityScrollTab::content);
        b.Field("noModelsText", &RarityScrollTab::noModelsText);
    });
    // Registered as a struct and without a Base call, since it is described as a plain group of
    // fields and not as a Behaviour.
    r.RegisterStruct<InventoryRaritySlideBtns>(
        "Game.UI.InventoryRaritySlideBtns", [](ClassBuilder<InventoryRaritySlideBtns>& b) {
            b.Field("rarity", &InventoryRaritySlideBtns::rarity);
            b.Field("myButton", &InventoryRaritySlideBtns::myButton);
            b.Field("textColorAnimation", &InventoryRaritySlideBtns::textColorAnimation);
        });
    r.Register<InventoryRarityTabs>("Game.UI.InventoryRarityTabs", [](ClassBuilder<InventoryRarityTabs>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("slideScrollRect", &InventoryRarityTabs::slideScrollRect);
        b.Field("rarityBtns", &InventoryRarityTabs::rarityBtns);
    });
    r.Register<InventorySubScreen>("Game.UI.InventorySubScreen", [](ClassBuilder<InventorySubScreen>& b) {
        b.Base<MainVerticalSubScreen>();
        // itemsPerRarity and itemsBlueprintId are public as well but not listed, so the registry
        // knows only the tabs here, on top of what the base brings.
        b.Field("rarityTabs", &InventorySubScreen::rarityTabs);
    });
}

} // namespace

void RegisterMainScreenTypes(Engine::Reflect::Registry& r)
{
    // Apart from ButtonId and ModelRarity, the types are registered without a Find check, so a
    // second call on the same registry would register them again.
    r.Register<NotificationsCounter>("Game.UI.NotificationsCounter", [](ClassBuilder<NotificationsCounter>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("text", &NotificationsCounter::text);
    });
    r.Register<MainSubScreen>("Game.UI.MainSubScreen", [](ClassBuilder<MainSubScreen>& b) {
        b.Base<Engine::Behaviour>();
        // Listed once on the common base, so the vertical and lateral kinds below do not repeat
        // it.
        b.Field("closeButton", &MainSubScreen::closeButton);
    });
    r.Register<MainVerticalSubScreen>("Game.UI.MainVerticalSubScreen", [](ClassBuilder<MainVerticalSubScreen>& b) {
        b.Base<MainSubScreen>();
        b.Field("bloquer", &MainVerticalSubScreen::bloquer);
        b.Field("height", &MainVerticalSubScreen::height);
    });
    r.Register<MainLateralSubScreen>("Game.UI.MainLateralSubScreen", [](ClassBuilder<MainLateralSubScreen>& b) {
        b.Base<MainSubScreen>();
        b.Field("screenPanel", &MainLateralSubScreen::screenPanel);
        // The underscore belongs to the registered name, just as bloquer above keeps the spelling
        // of its member.
        b.Field("_openPosition", &MainLateralSubScreen::_openPosition);
    });
    r.Register<ChestsSubScreen>("Game.UI.ChestsSubScreen", [](ClassBuilder<ChestsSubScreen>& b) {
        b.Base<MainVerticalSubScreen>();
        b.Field("ChestsContainer", &ChestsSubScreen::ChestsContainer);
    });
    // The place of this call is fixed from both sides: InventorySubScreen needs
    // MainVerticalSubScreen from above as its base, and DockButtonId below needs the ButtonId that
    // this call provides.
    RegisterInventoryTypes(r);
    // MainScreen::AnimXP finds this component by its type among the screen's children, so
    // MainScreen lists no field for it.
    r.Register<UserUI>("Game.UI.UserUI", [](ClassBuilder<UserUI>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("avatar", &UserUI::avatar);
        b.Field("xpBar", &UserUI::xpBar);
        b.Field("userNameTxt", &UserUI::userNameTxt);
        b.Field("lvlTxt", &UserUI::lvlTxt);
        b.Field("lvlProgressTxt", &UserUI::lvlProgressTxt);
        b.Field("xpRewardAnimator", &UserUI::xpRewardAnimator);
        b.Field("xpHudAnimator", &UserUI::xpHudAnimator);
        b.Field("softCoinTexts", &UserUI::softCoinTexts);
        b.Field("hardCoinTexts", &UserUI::hardCoinTexts);
        b.Field("softCoinAnimators", &UserUI::softCoinAnimators);
        b.Field("hardCoinAnimators", &UserUI::hardCoinAnimators);
    });
    r.Register<DockButtonId>("Game.UI.DockButtonId", [](ClassBuilder<DockButtonId>& b) {
        // Id comes with this base, so only the members that DockButtonId adds are listed.
        b.Base<Corvane::UI::ButtonId>();
        b.Field("coloreableText", &DockButtonId::coloreableText);
        b.Field("iconOff", &DockButtonId::iconOff);
        b.Field("onTextColor", &DockButtonId::onTextColor);
        b.Field("offTextColor", &DockButtonId::offTextColor);
    });
    r.Register<LevelInfo>("Game.UI.LevelInfo", [](ClassBuilder<LevelInfo>& b) {
        b.Base<Engine::Behaviour>();
        // showingInfo is public but left out. Awake sets it to false through Show, so a value
        // filled in before that would be lost.
        b.Field("idleInfo", &LevelInfo::idleInfo);
        b.Field("overInfo", &LevelInfo::overInfo);
        b.Field("toolTip", &LevelInfo::toolTip);
    });
    r.Register<MapScreen>("Game.UI.MapScreen", [](ClassBuilder<MapScreen>& b) {
        b.Base<Engine::Behaviour>();
        // parentMainScreen is not listed, because MainScreen::CreateTabs sets it after the tab has
        // been made. The chests and inventory fields further down are the panels that
        // MainScreen::Panel returns.
        b.Field("dock", &MapScreen::dock);
        b.Field("randomGamePlayButton", &MapScreen::randomGamePlayButton);
        b.Field("inventoryButton", &MapScreen::inventoryButton);
        b.Field("chestsButton", &MapScreen::chestsButton);
        b.Field("menuButton", &MapScreen::menuButton);
        b.Field("shopButton", &MapScreen::shopButton);
        b.Field("cancelEditionButton", &MapScreen::cancelEditionButton);
        b.Field("hypercubeAnimator", &MapScreen::hypercubeAnimator);
        b.Field("chestsNotis", &MapScreen::chestsNotis);
        b.Field("inventoryNotis", &MapScreen::inventoryNotis);
        b.Field("chests", &MapScreen::chests);
        b.Field("inventory", &MapScreen::inventory);
    });
    r.Register<MainScreen>("Game.UI.MainScreen", [](ClassBuilder<MainScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        // shop and map are left out on purpose of the list: CreateTabs loads both from templates
        // and fills those members itself.
        b.Field("loaderBlocker", &MainScreen::loaderBlocker);
        b.Field("rewardsFxHolder", &MainScreen::rewardsFxHolder);
        b.Field("slideScrollRect", &MainScreen::slideScrollRect);
        b.Field("capsulesCoinsIcon", &MainScreen::capsulesCoinsIcon);
        b.Field("addCoinsButton", &MainScreen::addCoinsButton);
        b.Field("addGemsButton", &MainScreen::addGemsButton);
    });
}

} // namespace Game::UI
