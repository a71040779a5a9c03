/*
 * Turns a blueprint document into a checked definition and back. The constructor reads the size
 * first, then the palette, then the voxels, because each voxel needs the palette for its colour
 * and the size for its bounds. Along the way it counts the kept voxels per colour. The document's
 * axes differ from the ones used here: its y is the depth and its z is the height, so both
 * directions swap the two.
 */
#include "player/blueprints/BlueprintDefinition.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/Format.h"
#include "engine/log/Debug.h"

namespace Game::GameData {

namespace {
// Packs a cell into one number for the duplicate check. Cell (1, 2, 3) gives (1 x 1000003 + 2) x
// 1000003 + 3 = 1000008000018. Keys stay distinct as long as y and z are below 1000003.
long long CellKey(const glm::vec3& p)
{
    return (static_cast<long long>(p.x) * 1000003LL + static_cast<long long>(p.y)) * 1000003LL +
           static_cast<long long>(p.z);
}
} // namespace

using PlayerData::DataFormatException;
using PlayerData::Json;
using PlayerData::JsonReader;

BlueprintDefinition::BlueprintDefinition(const Json& document)
{
    const Json* doc = &document;
    const Json* size = JsonReader::Child(doc, "size");
    _width = JsonReader::Int(size, "x");
    _depth = JsonReader::Int(size, "y");
    _height = JsonReader::Int(size, "z");
    if (_width < 0 || _depth < 0 || _height < 0)
        throw DataFormatException(Engine::Format("Invalid blueprint size {0}x{1}x{2}", _width, _depth, _height));

    _name = JsonReader::String(doc, "id");
    version_ = JsonReader::Int(doc, "version");
    _fixedRows = JsonReader::Int(doc, "fixedRows");

    if (const Json* palette = JsonReader::Array(doc, "palette")) {
        _palette.reserve(palette->size());
        for (const Json& colour : *palette) {
            std::string text = JsonReader::AsText(&colour);
            // Each colour starts with a stock of 0, so a colour that no voxel uses still has an
            // entry. A failed emplace means the colour was there before.
            if (!_paletteStock.emplace(text, 0).second)
                throw DataFormatException("Repeated palette colour '" + text + "'");
            _palette.push_back(std::move(text));
        }
    }

    if (const Json* voxels = JsonReader::Array(doc, "voxels")) {
        _voxelsDef.reserve(voxels->size());
        std::unordered_set<long long> taken;
        for (const Json& element : *voxels) {
            VoxelDefinition voxel(element, _palette);
            const glm::vec3& p = voxel.Position();
            // The upper bounds are exclusive: a width of 4 allows x from 0 to 3. The message
            // prints the position in the document's order, x|z|y.
            if (p.x < 0 || p.x >= static_cast<float>(_width) || p.y < 0 || p.y >= static_cast<float>(_height) ||
                p.z < 0 || p.z >= static_cast<float>(_depth))
                throw DataFormatException(Engine::Format("Voxel position {0}|{1}|{2} outside the blueprint size",
                                                         static_cast<int>(p.x), static_cast<int>(p.z),
                                                         static_cast<int>(p.y)));
            // A second voxel in a taken cell could never be placed: it is dropped.
            if (!taken.insert(CellKey(p)).second) {
                Engine::Debug::LogWarning(Engine::Format("Blueprint {0}: voxel {1}|{2}|{3} repeats a cell; dropped",
                                                         _name, static_cast<int>(p.x), static_cast<int>(p.z),
                                                         static_cast<int>(p.y)));
                continue;
            }
            // Counted after the duplicate check, so the stock matches the voxels kept and not
            // those in the document.
            ++_paletteStock[voxel.Color()];
            _voxelsDef.push_back(std::move(voxel));
        }
    }
}

Json BlueprintDefinition::ToJson() const
{
    Json doc = Json::object();
    doc["id"] = _name;
    doc["version"] = version_;
    doc["fixedRows"] = _fixedRows;
    doc["size"] = Json{{"x", _width}, {"y", _depth}, {"z", _height}};
    doc["palette"] = _palette;
    Json voxels = Json::array();
    for (const VoxelDefinition& voxel : _voxelsDef) {
        const glm::vec3& p = voxel.Position();
        // The palette has no repeats, so the first match is the only one and the search can stop
        // there.
        int index = 0;
        for (std::size_t i = 0; i < _palette.size(); ++i) {
            if (_palette[i] == voxel.Color()) {
                index = static_cast<int>(i);
                break;
            }
        }
        // Positions are held as floats and rounded to whole numbers for the text. A voxel at x 1,
        // y 2, z 3 is written as "1|3|2".
        voxels.push_back(
            Json{{"position", Engine::Format("{0}|{1}|{2}", std::lround(p.x), std::lround(p.z), std::lround(p.y))},
                 {"color", index}});
    }
    doc["voxels"] = std::move(voxels);
    return doc;
}

} // namespace Game::GameData
