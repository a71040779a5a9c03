/*
 * Describes the component classes of the side menu, language list, shop and capsule slots to the
 * reflection registry, so that templates can name them and fill their fields. Each class gets a
 * registered name, its base and a list of pairs, a field name with a pointer to the member that
 * holds it. The work is done by one function, which keeps no state of its own and writes only to
 * the registry it is given. Two types are looked up first and added only if absent; the others are
 * registered unconditionally, so a second call on the same registry would register them again.
 */
#include "game/screens/main/MenuAndShopTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/screens/main/ChestItem.h"
#include "game/screens/main/ChestsStatusUI.h"
#include "game/screens/main/MenuSubScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/settings/LangsSubMenu.h"
#include "presentation/ui/ButtonId.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

void RegisterMenuAndShopTypes(Engine::Reflect::Registry& r)
{
    using PlayerData::CapsuleSlotStatus;
    // The enum may already be in the registry, so it is looked up by its C++ type and not by its
    // name. Each name is paired with its value explicitly, so reordering the enum does not shift
    // the names, but a new status needs an entry here.
    if (!r.Find(typeid(CapsuleSlotStatus)))
        r.RegisterEnum<CapsuleSlotStatus>("Game.PlayerData.CapsuleSlotStatus",
                                          {{"EMPTY", CapsuleSlotStatus::EMPTY},
                                           {"INACTIVE", CapsuleSlotStatus::INACTIVE},
                                           {"ACTIVE", CapsuleSlotStatus::ACTIVE},
                                           {"COMPLETED", CapsuleSlotStatus::COMPLETED}});
    // The strings are separate from the C++ members: renaming a member leaves the registered name
    // as it was, and changing a string breaks templates that use it. The lambda captures nothing,
    // so it does not depend on when the registry runs it.
    r.Register<UIChestStatus>("Game.UI.UIChestStatus", [](ClassBuilder<UIChestStatus>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("status", &UIChestStatus::status);
        b.Field("timerHolder", &UIChestStatus::timerHolder);
        b.Field("ChestBtn", &UIChestStatus::ChestBtn);
        b.Field("DurationTxt", &UIChestStatus::DurationTxt);
        b.Field("TimeUnitsTxt", &UIChestStatus::TimeUnitsTxt);
        b.Field("RewardTxt", &UIChestStatus::RewardTxt);
        b.Field("CostToForceFinish", &UIChestStatus::CostToForceFinish);
    });
    r.Register<ChestsStatusUI>("Game.UI.ChestsStatusUI", [](ClassBuilder<ChestsStatusUI>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("timerGO", &ChestsStatusUI::timerGO);
        b.Field("timerText", &ChestsStatusUI::timerText);
        b.Field("progressBar", &ChestsStatusUI::progressBar);
    });
    r.Register<ChestContainer>("Game.UI.ChestContainer", [](ClassBuilder<ChestContainer>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("ChestIconImage", &ChestContainer::ChestIconImage);
        b.Field("ChestStates", &ChestContainer::ChestStates);
        b.Field("animableChildren", &ChestContainer::animableChildren);
        b.Field("animator", &ChestContainer::animator);
    });
    r.Register<LangsSubMenu>("Game.UI.LangsSubMenu", [](ClassBuilder<LangsSubMenu>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("LangsList", &LangsSubMenu::LangsList);
        b.Field("PosHidden", &LangsSubMenu::PosHidden);
        b.Field("PosVisible", &LangsSubMenu::PosVisible);
    });
    // The base is Behaviour and not MainSubScreen, so closeButton has to be listed here. The
    // wallet, its subscription, the close token and the wired flag are left out, because the
    // component sets them itself at run time.
    r.Register<MenuSubScreen>("Game.UI.MenuSubScreen", [](ClassBuilder<MenuSubScreen>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("closeButton", &MenuSubScreen::closeButton);
        b.Field("buySC", &MenuSubScreen::buySC);
        b.Field("buyHC", &MenuSubScreen::buyHC);
        b.Field("enToggle", &MenuSubScreen::enToggle);
        b.Field("esToggle", &MenuSubScreen::esToggle);
        b.Field("ruToggle", &MenuSubScreen::ruToggle);
        b.Field("fxToggle", &MenuSubScreen::fxToggle);
        b.Field("musicToggle", &MenuSubScreen::musicToggle);
        b.Field("fxBack", &MenuSubScreen::fxBack);
        b.Field("musicBack", &MenuSubScreen::musicBack);
        b.Field("softCoinText", &MenuSubScreen::softCoinText);
        b.Field("hardCoinText", &MenuSubScreen::hardCoinText);
    });
    // This class lives outside Game.UI and gets the same check as the enum, so an earlier
    // registration is kept.
    if (!r.Find(typeid(Corvane::UI::ButtonId)))
        r.Register<Corvane::UI::ButtonId>("Corvane.UI.ButtonId", [](ClassBuilder<Corvane::UI::ButtonId>& b) {
            b.Base<Engine::Behaviour>();
            b.Field("Id", &Corvane::UI::ButtonId::Id);
        });
    r.Register<ShopProductView>("Game.UI.ShopProductView", [](ClassBuilder<ShopProductView>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("BtnBuy", &ShopProductView::BtnBuy);
        b.Field("Thumb", &ShopProductView::Thumb);
        b.Field("ButtonHCIcon", &ShopProductView::ButtonHCIcon);
    });
    r.Register<ShopSubScreen>("Game.UI.ShopSubScreen", [](ClassBuilder<ShopSubScreen>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("closeButton", &ShopSubScreen::closeButton);
        b.Field("HCGrid", &ShopSubScreen::HCGrid);
        b.Field("SCGrid", &ShopSubScreen::SCGrid);
        b.Field("softCoinText", &ShopSubScreen::softCoinText);
        b.Field("hardCoinText", &ShopSubScreen::hardCoinText);
        b.Field("softCoinAnimator", &ShopSubScreen::softCoinAnimator);
        b.Field("hardCoinAnimator", &ShopSubScreen::hardCoinAnimator);
    });
}

} // namespace Game::UI
