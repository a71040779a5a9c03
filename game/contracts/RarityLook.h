#pragma once
// A component that colours its images by a model's rarity; the screens' rarity gradients implement it,
// so a popup of another module can apply them without knowing the screens.
namespace Game::Data::Player::Inventory {
enum class ModelRarity;
} // namespace Game::Data::Player::Inventory

namespace Game::UI {

class IRarityLook
{
public:
    virtual ~IRarityLook() = default;
    // isEnable false shows the disabled look where there is one.
    virtual void SetImagesGradients(Data::Player::Inventory::ModelRarity rarity, bool isEnable) = 0;
};

} // namespace Game::UI
