/*
 * Picks a gradient for a rarity and applies it to a list of interface elements, each with its own
 * set of gradients.
 */
#include "game/screens/widgets/RarityGradients.h"

#include "engine/ui/UIGradient.h"
#include "player/model/InventoryItem.h"

namespace Game::UI {

namespace {
Engine::Gradient BlackToWhite()
{
    Engine::Gradient g;
    g.SetKeys({{Engine::Color::black(), 0.0f}, {Engine::Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return g;
}
} // namespace

RarityGradients::RarityGradients()
    : normalGradient(BlackToWhite()), rareGradient(BlackToWhite()), exceptionalGradient(BlackToWhite()),
      disabledGradient(BlackToWhite())
{}

// COMMON and any value not listed fall through to the normal gradient.
const Engine::Gradient& RarityGradients::For(PlayerData::ModelRarity rarity) const
{
    switch (rarity) {
    case PlayerData::ModelRarity::RARE:
        return rareGradient;
    case PlayerData::ModelRarity::EXCEPTIONAL:
        return exceptionalGradient;
    case PlayerData::ModelRarity::COMMON:
        break;
    }
    return normalGradient;
}

// Entries without a gradient effect are skipped. When isEnable is false, an object that cannot be
// disabled keeps its rarity gradient, so one call can leave a mix of both looks.
void RarityHexUIGradient::SetImagesGradients(PlayerData::ModelRarity rarity, bool isEnable)
{
    for (auto& object : gradientObjects) {
        auto* effect = object.uiGradient.get();
        if (!effect)
            continue;
        const auto& rg = object.rarityGradients;
        effect->SetGradient(!isEnable && object.canBeDisabled ? rg.disabledGradient : rg.For(rarity));
        // Off and on again so that the element redraws.
        effect->SetEnabled(false);
        effect->SetEnabled(true);
    }
}

} // namespace Game::UI
