/*
 * Maps between layer names and indices through one program-wide table of 32 names, and combines
 * named layers into bit masks. Slots without a name hold an empty string, so LayerToName answers
 * the same for them as for an index out of range.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace Engine {

namespace {
std::array<std::string, 32>& Names()
{
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(const std::string& name)
{
    // Without this check an empty name would match the first unnamed slot, layer 3.
    if (name.empty())
        return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= 32)
        return "";
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names)
{
    // "Water" and "UI", layers 4 and 5, give 16 + 32 = 48.
    int mask = 0;
    for (auto& name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, const std::string& name)
{
    if (layer < 8 || layer >= 32)
        return false;
    Names()[static_cast<std::size_t>(layer)] = name;
    return true;
}

} // namespace Engine
