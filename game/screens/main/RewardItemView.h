#pragma once
// The prize that flies over the map after a random win: the won model's picture and, when a capsule was
// won too, its chest.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/GameServices.h"

namespace Engine::UI {
class Image;
class RawImage;
} // namespace Engine::UI

namespace Game::UI {

class RewardItemView : public Engine::Behaviour, public Tasks::IRewardItemView
{
public:
    std::string TypeName() const override { return "RewardItemView"; }

    void ShowChest(const std::shared_ptr<Engine::Sprite>& sprite) override;
    // The picture comes from the blueprint cache; until it arrives the model slot stays hidden.
    void ShowModel(const std::string& blueprintId, int version) override;

    Engine::Ref<Engine::UI::RawImage> model;
    Engine::Ref<Engine::UI::Image> chest;
};

} // namespace Game::UI
