#pragma once
// Clips the graphics below it to its rectangle, for drawing and for pointer hits.
#include "engine/core/Component.h"

namespace Engine::UI {

class RectMask2D : public Behaviour
{
public:
    std::string TypeName() const override { return "RectMask2D"; }
};

} // namespace Engine::UI
