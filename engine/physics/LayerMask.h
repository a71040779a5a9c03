#pragma once
// Layer names and masks (32 layers, the first ones built in).
#include <initializer_list>
#include <string>

namespace Engine {

class LayerMask
{
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    // The layer's index, or -1 for a name that is no layer.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // A mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    // Names a user layer (8..31); the built-in ones keep their names.
    static bool SetLayerName(int layer, const std::string& name);
};

} // namespace Engine
