#pragma once
// The map tab of the main screen: the dock and its badges, the cancel-edition button and the two panels that
// slide over the map. Its buttons forward to the main screen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class RichText;
} // namespace Engine::UI

namespace Game::UI {

class MainScreen;
class MainSubScreen;
class PlayRandomAnimFromTimeToTime;

// Numeric badge: hidden at 0 or less; a paused badge ignores one non-forced value.
class NotificationsCounter : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "NotificationsCounter"; }
    Engine::Ref<Engine::UI::RichText> text;
    void Awake() override;
    void SetValue(int value, bool force);
    void PauseValue(int value);
    bool Paused() const { return paused; }

private:
    bool paused = false;
};

class MapScreen : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "MapScreen"; }

    // Set by the main screen right after it made the tab.
    Engine::Ref<MainScreen> parentMainScreen;
    Engine::Ref<Engine::SceneObject> dock;
    Engine::Ref<Engine::UI::Button> randomGamePlayButton, inventoryButton, chestsButton, menuButton, shopButton,
        cancelEditionButton;
    Engine::Ref<NotificationsCounter> chestsNotis, inventoryNotis;
    // The figure beside the random button: plays now and then, and at once when the button is pressed.
    Engine::Ref<PlayRandomAnimFromTimeToTime> hypercubeAnimator;
    Engine::Ref<MainSubScreen> chests, inventory;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshChestNotificationValue(bool force);
    void RefreshInventoryNotificationValue(bool force);
    void PauseNotifications();
    bool InventoryOrChestScreensOpen() const;
    // Lets go of the buttons and the panels; the main screen calls it when it closes.
    void Destroy();

    void onRandomChallengeButtonClick();
    void onInventoryButtonClick();
    void onChestsButtonClick();
    void onMenuButtonClick();
    void onShopButtonClick();
    void onCancelEditionButtonClick();

private:
    void Unwire();

    struct Wired
    {
        Engine::Ref<Engine::UI::Button> button;
        Engine::EventToken token = 0;
    };
    Wired wired[6];
    bool firstFrame = true;
};

} // namespace Game::UI
