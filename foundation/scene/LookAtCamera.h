#pragma once
// Turns its object toward the main camera after all updates, optionally keeping some axes.
#include "engine/core/Component.h"

namespace Corvane::Utils {

class LookAtCamera : public Engine::Behaviour
{
public:
    void LateUpdate() override;

    bool invert = false;
    bool ignoreX = false;
    bool ignoreY = false;
    bool ignoreZ = false;
};

} // namespace Corvane::Utils
