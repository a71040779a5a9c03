#include "game/screens/main/MainScreenTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "game/screens/main/ChestSlots.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/UserUI.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

void RegisterMainScreenTypes(Engine::Reflect::Registry& r)
{
    r.Register<NotificationsCounter>("Game.UI.NotificationsCounter", [](ClassBuilder<NotificationsCounter>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("text", &NotificationsCounter::text);
    });
    r.Register<MainSubScreen>("Game.UI.MainSubScreen", [](ClassBuilder<MainSubScreen>& b) {
        b.Base<Engine::Behaviour>();
        b.Field("closeButton", &MainSubScreen::closeButton);
    });
    r.Register<MainVerticalSubScreen>("Game.UI.MainVerticalSubScreen", [](ClassBuilder<MainVerticalSubScreen>& b) {
        b.Base<MainSubScreen>();
        b.Field("bloquer", &MainVerticalSubScreen::bloquer);
        b.Field("height", &MainVerticalSubScreen::height);
    });
    r.Register<ChestsSubScreen>("Game.UI.ChestsSubScreen", [](ClassBuilder<ChestsSubScreen>& b) {
        b.Base<MainVerticalSubScreen>();
        b.Field("ChestsContainer", &ChestsSubScreen::ChestsContainer);
    });
    r.Register<UserUI>("Game.UI.UserUI", [](ClassBuilder<UserUI>& b) {
        b.Base<Engine::Behaviour>();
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
    r.Register<MainScreen>("Game.UI.MainScreen", [](ClassBuilder<MainScreen>& b) {
        b.Base<Corvane::UI::UIScreen>();
        b.Field("loaderBlocker", &MainScreen::loaderBlocker);
        b.Field("dock", &MainScreen::dock);
        b.Field("randomGamePlayButton", &MainScreen::randomGamePlayButton);
        b.Field("inventoryButton", &MainScreen::inventoryButton);
        b.Field("chestsButton", &MainScreen::chestsButton);
        b.Field("menuButton", &MainScreen::menuButton);
        b.Field("shopButton", &MainScreen::shopButton);
        b.Field("cancelEditionButton", &MainScreen::cancelEditionButton);
        b.Field("chestsNotis", &MainScreen::chestsNotis);
        b.Field("inventoryNotis", &MainScreen::inventoryNotis);
        b.Field("chests", &MainScreen::chests);
        b.Field("inventory", &MainScreen::inventory);
    });
}

} // namespace Game::UI
