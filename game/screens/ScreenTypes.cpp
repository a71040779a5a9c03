#include "game/screens/ScreenTypes.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "presentation/PresentationTypes.h"

namespace Game::UI {

using Engine::Reflect::ClassBuilder;

void RegisterTypes(Engine::Reflect::Registry& r)
{
    Corvane::RegisterPresentationTypes(r);
    r.Register<MessagePopup>("Game.UI.MessagePopup", [](ClassBuilder<MessagePopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("messageText", &MessagePopup::messageText);
    });
    r.Register<ConfirmationPopup>("Game.UI.ConfirmationPopup", [](ClassBuilder<ConfirmationPopup>& b) {
        b.Base<Corvane::UI::UIPopup>();
        b.Field("messageText", &ConfirmationPopup::messageText);
    });
}

} // namespace Game::UI
