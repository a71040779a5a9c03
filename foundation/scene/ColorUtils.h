#pragma once
// Colours from 0..255 components and from hexadecimal text.
#include <string>

#include "engine/core/Color.h"

class ColorUtils
{
public:
    static Engine::Color Create(int red, int green, int blue);
    static Engine::Color Create(int red, int green, int blue, int alpha);
    static Engine::Color Create(float red, float green, float blue);
    static Engine::Color Create(float red, float green, float blue, float alpha);
    static float CreateSingle(int color);
    // Six upper-case hexadecimal digits RRGGBB; alpha is not written.
    static std::string ColorToHex(const Engine::Color32& color);
    // An HTML colour code, "#" put in front when missing: #RGB, #RGBA, #RRGGBB or #RRGGBBAA.
    // Throws std::invalid_argument "ColorUtils Error. Can't parse Hex color: <text>. String malformed."
    static Engine::Color HexToColor(const std::string& colorStr);
};
