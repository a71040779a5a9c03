/*
 * Puts a ready-made inventory item into the player's inventory when the effect is applied;
 * AddModelParser builds the item and has checked its rarity beforehand.
 */
#pragma once
#include <memory>

#include "player/effects/Effect.h"

namespace Game::Api::Effects {

// A won model (quantity 1).
class AddModel : public Effect
{
public:
    explicit AddModel(std::shared_ptr<PlayerData::InventoryItem> model) : model_(std::move(model)) {}
    const std::shared_ptr<PlayerData::InventoryItem>& Model() const { return model_; }
    std::string_view Name() const override { return "AddModel"; }

protected:
    void ApplyOnce() override { playerFacade.AddItem(model_); }

private:
    std::shared_ptr<PlayerData::InventoryItem> model_;
};

} // namespace Game::Api::Effects
