#pragma once
// The parsed, immutable form of one blueprint document.
#include <map>
#include <string>
#include <vector>

#include "player/blueprints/VoxelDefinition.h"
#include "player/model/JsonReader.h"

namespace Game::GameData {

class BlueprintDefinition
{
public:
    // Parses a blueprint document. Throws DataFormatException when a position is
    // not three integers or lies outside the size, a size is negative, a colour
    // index is outside the palette or the palette repeats a colour. A second voxel in a cell
    // already taken is dropped (logged), so that every voxel kept can be placed.
    explicit BlueprintDefinition(const PlayerData::Json& document);

    // The document of this definition, in the form the constructor reads.
    PlayerData::Json ToJson() const;

    const std::string& Name() const { return _name; }
    int FixedRows() const { return _fixedRows; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int Depth() const { return _depth; }
    const std::vector<VoxelDefinition>& VoxelsDef() const { return _voxelsDef; }
    const std::vector<std::string>& Palette() const { return _palette; }
    const std::map<std::string, int>& PaletteStock() const { return _paletteStock; }
    int Version() const { return version_; }
    void Version(int value) { version_ = value; }

    friend bool operator==(const BlueprintDefinition&, const BlueprintDefinition&) = default;

private:
    int _width = 0;
    int _height = 0;
    int _depth = 0;
    std::string _name;
    int _fixedRows = 0;
    std::vector<std::string> _palette;
    std::map<std::string, int> _paletteStock;
    std::vector<VoxelDefinition> _voxelsDef;
    int version_ = 0;
};

} // namespace Game::GameData
