#include "game/screens/main/MainScreenTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"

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
