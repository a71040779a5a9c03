#pragma once
// Colouring of interface elements by a model's rarity: one gradient per rarity and a disabled one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Object.h"
#include "game/contracts/RarityLook.h"

namespace Engine::UI {
class UIGradient;
} // namespace Engine::UI
namespace Game::Data::Player::Inventory {
enum class ModelRarity;
} // namespace Game::Data::Player::Inventory
namespace Game::PlayerData {
using Data::Player::Inventory::ModelRarity;
} // namespace Game::PlayerData

namespace Game::UI {

struct RarityGradients
{
    // Each starts from black at 0 to white at 1; the templates set the real colours.
    RarityGradients();
    Engine::Gradient normalGradient, rareGradient, exceptionalGradient, disabledGradient;
    const Engine::Gradient& For(PlayerData::ModelRarity rarity) const;
};

struct GradientObject
{
    Engine::Ref<Engine::UI::UIGradient> uiGradient;
    RarityGradients rarityGradients;
    bool canBeDisabled = false;
};

class RarityHexUIGradient : public Engine::Behaviour, public IRarityLook
{
public:
    std::string TypeName() const override { return "RarityHexUIGradient"; }

    std::vector<GradientObject> gradientObjects;

    // isEnable false shows the disabled gradient on the objects that can be disabled.
    void SetImagesGradients(PlayerData::ModelRarity rarity, bool isEnable) override;
};

} // namespace Game::UI
