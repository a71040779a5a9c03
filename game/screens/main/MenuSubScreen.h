#pragma once
// A side menu: the wallet balances, shortcuts to the shop, sound and music mute toggles and the
// English, Spanish and Russian language toggles.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "presentation/localization/Language.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class RichText;
class Toggle;
} // namespace Engine::UI
namespace Game::PlayerData {
class PlayerWallet;
} // namespace Game::PlayerData

namespace Game::UI {

class MenuSubScreen : public Engine::Behaviour
{
public:
    using Language = Corvane::Localization::Language;
    std::string TypeName() const override { return "MenuSubScreen"; }

    Engine::Ref<Engine::UI::Button> closeButton, buySC, buyHC;
    Engine::Ref<Engine::UI::Toggle> enToggle, esToggle, ruToggle;
    // On: effects and interface sounds muted; on: music muted.
    Engine::Ref<Engine::UI::Toggle> fxToggle, musicToggle;
    // Shown while the matching sound plays (its toggle off).
    Engine::Ref<Engine::SceneObject> fxBack, musicBack;
    Engine::Ref<Engine::UI::RichText> softCoinText, hardCoinText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void onCloseButtonClick();
    virtual void Destroy();

    void OnUserWalletChanged();
    void OnToggleFx();
    void OnToggleMusic();
    void onLangChanged();
    void changeLang(Language lang);
    void onShopButtonClick();
    void onFreeStyleButtonClick() {}
    void onSettingsButtonClick() {}

private:
    std::shared_ptr<PlayerData::PlayerWallet> wallet;
    Engine::Subscription walletChanged;
    Engine::EventToken closeToken = 0;
    bool wired = false;
};

} // namespace Game::UI
