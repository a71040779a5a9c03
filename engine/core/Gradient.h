#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, blended or stepped.
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

struct GradientColorKey
{
    Color color = Color::white();
    float time = 0;
};

struct GradientAlphaKey
{
    float alpha = 1;
    float time = 0;
};

enum class GradientMode
{
    Blend, // linear between keys
    Fixed, // each key's value until the next key
};

class Gradient
{
public:
    // White and opaque from 0 to 1.
    Gradient();
    // Keys are sorted by time (clamped to 0..1); an empty list keeps the white or opaque default.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // The colour at a time (clamped to 0..1).
    Color Evaluate(float time) const;
    GradientMode mode = GradientMode::Blend;

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace Engine
