#pragma once
// The door to the running construction game, reached through the game flow.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/challenges/GameplayData.h"
#include "player/facades/BaseFacade.h"

namespace Engine {
class Material;
}
namespace Game::Logic {
class GameStateGamePlay;
}
namespace Game::Logic::Gameplay::Constructor {
class BaseVoxelConstructor;
}
namespace Game::Logic::Gameplay::Menu {
class VoxelColorsMenu;
}
namespace Game::UI {
class GameplayScreen;
class WinPopupParameters;
class LosePopupParameters;
class LosePopup;
} // namespace Game::UI

namespace Game::Facades {

// Implemented by the game flow and the gameplay screens; each answer is looked up at the time of the call.
class IGameplayHost
{
public:
    virtual ~IGameplayHost() = default;
    // The current state logic when it is the gameplay state, else null.
    virtual Logic::GameStateGamePlay* GameStateGamePlay() = 0;
    // The state's voxel constructor (null before it is created).
    virtual Logic::Gameplay::Constructor::BaseVoxelConstructor* Constructor(Logic::GameStateGamePlay& state) = 0;
    // The constructor's attempt record.
    virtual Logic::Gameplay::GameplayData* GameStateData(Logic::Gameplay::Constructor::BaseVoxelConstructor& c) = 0;
    virtual Logic::Gameplay::Menu::VoxelColorsMenu* Menu(Logic::GameStateGamePlay& state) = 0;
    // The active screen registered as "GameplayScreen", or null.
    virtual UI::GameplayScreen* ActiveGameplayScreen() = 0;
    // Shows a popup by name in the keep-previous mode.
    virtual void ShowWinPopup(std::string_view popupName, std::shared_ptr<UI::WinPopupParameters> parameters) = 0;
    // Shows "LosePopup"; the popup when one of that type was shown, else null.
    virtual UI::LosePopup* ShowLosePopup(std::shared_ptr<UI::LosePopupParameters> parameters) = 0;
    // The time alert of the screen's game-info panel, and of the state's camera.
    virtual void SetScreenAlertVisible(UI::GameplayScreen& screen, bool visible) = 0;
    virtual void SetCameraAlertVisible(Logic::GameStateGamePlay& state, bool visible) = 0;
};

class GameplayFacade : public BaseFacade<GameplayFacade>
{
public:
    Logic::GameStateGamePlay* GameStateGamePlay() const;
    Logic::Gameplay::Constructor::BaseVoxelConstructor* GetConstructor() const;
    Logic::Gameplay::GameplayData* GetGameplayData() const;
    // None (0) outside a construction game.
    Logic::Gameplay::GameplayState GetGameplayState() const;
    Logic::Gameplay::Menu::VoxelColorsMenu* GetColorsMenu() const;
    UI::GameplayScreen* GetGamePlayScreen() const;
    void ShowWinStagePopup(std::shared_ptr<UI::WinPopupParameters> parameters) const;
    void ShowWinRandomPopup(std::shared_ptr<UI::WinPopupParameters> parameters) const;
    UI::LosePopup* ShowLosePopup(std::shared_ptr<UI::LosePopupParameters> parameters) const;
    void SetTimeAlertVisible(bool visible) const;
    // The voxel material cache's: fades every cube of that colour at once.
    void ChangeAlphaToMaterial(const std::string& colstr, std::uint8_t alpha) const;
    // The cached materials of the correctly placed cubes.
    std::vector<std::shared_ptr<Engine::Material>> GetVoxelsMaterials() const;

    static void SetHost(std::shared_ptr<IGameplayHost> host);
    static const std::shared_ptr<IGameplayHost>& Host();
};

} // namespace Game::Facades
