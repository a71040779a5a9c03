#pragma once
// Positions of the info panel's labels: the anchored position of a rect transform, else the local one.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Game::UI {

glm::vec3 LabelPosition(Engine::Transform& t);
void SetLabelPosition(Engine::Transform& t, const glm::vec3& p);
Engine::TweenPtr TweenLabelPosition(Engine::Transform& t, const glm::vec3& to, float duration);

} // namespace Game::UI
