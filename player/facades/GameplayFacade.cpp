/*
 * Answers questions about the running construction game by asking one installed host, shared by
 * all facade instances. Lookups build on each other: the host gives the state, the state its
 * constructor, the constructor its attempt record, and a missing link ends the chain with null or
 * None. With no host, popups and alerts do nothing. The two material methods bypass the host and
 * go to the texture cache.
 */
#include "player/facades/GameplayFacade.h"

#include "foundation/scene/TextureChanger.h"

namespace Game::Facades {

namespace {
// Created on first use, so a host can be installed even while other static objects are being set
// up.
std::shared_ptr<IGameplayHost>& Installed()
{
    static std::shared_ptr<IGameplayHost> host;
    return host;
}
} // namespace

// Replaces the previous host; a null pointer uninstalls it.
void GameplayFacade::SetHost(std::shared_ptr<IGameplayHost> host)
{
    Installed() = std::move(host);
}

// Refers to the shared slot itself and so follows a later SetHost; copy the pointer to keep one
// particular host.
const std::shared_ptr<IGameplayHost>& GameplayFacade::Host()
{
    return Installed();
}

Logic::GameStateGamePlay* GameplayFacade::GameStateGamePlay() const
{
    // The local copy keeps the host alive until its answer is back.
    auto host = Installed();
    return host ? host->GameStateGamePlay() : nullptr;
}

Logic::Gameplay::Constructor::BaseVoxelConstructor* GameplayFacade::GetConstructor() const
{
    auto* state = GameStateGamePlay();
    // A non-null state can only come from an installed host, so the host is not tested again; it
    // must not be uninstalled during the lookup.
    return state ? Installed()->Constructor(*state) : nullptr;
}

Logic::Gameplay::GameplayData* GameplayFacade::GetGameplayData() const
{
    auto* constructor = GetConstructor();
    return constructor ? Installed()->GameStateData(*constructor) : nullptr;
}

Logic::Gameplay::GameplayState GameplayFacade::GetGameplayState() const
{
    auto* data = GetGameplayData();
    return data ? data->State : Logic::Gameplay::GameplayState::None;
}

Logic::Gameplay::Menu::VoxelColorsMenu* GameplayFacade::GetColorsMenu() const
{
    auto* state = GameStateGamePlay();
    return state ? Installed()->Menu(*state) : nullptr;
}

UI::GameplayScreen* GameplayFacade::GetGamePlayScreen() const
{
    auto host = Installed();
    return host ? host->ActiveGameplayScreen() : nullptr;
}

void GameplayFacade::ShowWinStagePopup(std::shared_ptr<UI::WinPopupParameters> parameters) const
{
    if (auto host = Installed())
        host->ShowWinPopup("WinStagePopup", std::move(parameters));
}

void GameplayFacade::ShowWinRandomPopup(std::shared_ptr<UI::WinPopupParameters> parameters) const
{
    if (auto host = Installed())
        host->ShowWinPopup("WinRandomPopup", std::move(parameters));
}

UI::LosePopup* GameplayFacade::ShowLosePopup(std::shared_ptr<UI::LosePopupParameters> parameters) const
{
    auto host = Installed();
    return host ? host->ShowLosePopup(std::move(parameters)) : nullptr;
}

void GameplayFacade::SetTimeAlertVisible(bool visible) const
{
    // Screen and camera are looked up separately, so either alert is still switched when the
    // other's owner is missing.
    auto host = Installed();
    if (!host)
        return;
    if (auto* screen = host->ActiveGameplayScreen())
        host->SetScreenAlertVisible(*screen, visible);
    if (auto* state = host->GameStateGamePlay())
        host->SetCameraAlertVisible(*state, visible);
}

void GameplayFacade::ChangeAlphaToMaterial(const std::string& colstr, std::uint8_t alpha) const
{
    Utils::TextureChanger::Instance().ChangeAlphaToMaterial(colstr, alpha);
}

std::vector<std::shared_ptr<Engine::Material>> GameplayFacade::GetVoxelsMaterials() const
{
    return Utils::TextureChanger::Instance().GetVoxelsMaterials();
}

} // namespace Game::Facades
