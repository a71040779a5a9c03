#pragma once
// A camera image effect that distorts the picture while enabled (drawn by the windowed front end).
#include "engine/core/Component.h"

namespace Engine {

class GlitchEffect : public Behaviour
{
public:
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i < 0 ? 0 : (i > 1 ? 1 : i); }

private:
    float intensity_ = 1.0f;
};

} // namespace Engine
