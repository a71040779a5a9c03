/*
 * Holds the label's two places outside the centre, 90 units below and above it, and the tween that
 * moves it.
 */
#pragma once
// The info text shown between feedback messages.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Game::UI {

class FixedText : public Engine::Behaviour
{
public:
    const glm::vec3 BOTTOM_POSITION{0.0f, -90.0f, 0.0f};
    const glm::vec3 TOP_POSITION{0.0f, 90.0f, 0.0f};

    std::string TypeName() const override { return "FixedText"; }

    void Initialize();
    void Show();
    void Close();

private:
    // Kept so that the next move can kill it; empty until the first one.
    Engine::TweenPtr tween_;
};

} // namespace Game::UI
