#pragma once
// A change of the player granted by the server.
namespace Game::Api::Effects {

class IEffect
{
public:
    virtual ~IEffect() = default;
    // Applies the change to the player, at most once.
    virtual void Apply() = 0;
};

} // namespace Game::Api::Effects
