/*
 * Turns one JSON voxel entry into a scene position and a palette colour. The constructor splits
 * the "a|b|c" text, has ParsePiece check each number, swaps the last two axes and then looks the
 * colour up by index. Bad input throws, so no half-read voxel is handed out.
 */
#include "player/blueprints/VoxelDefinition.h"

#include <limits>
#include <string_view>

namespace Game::GameData {

using PlayerData::DataFormatException;
using PlayerData::JsonReader;

namespace {

int ParsePiece(std::string_view piece, const std::string& position)
{
    // The range is checked before the cast, so a number too large for int is refused rather than
    // narrowed.
    auto v = JsonReader::ParseInteger(piece);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        throw DataFormatException("Invalid voxel position '" + position + "'");
    return static_cast<int>(*v);
}

} // namespace

VoxelDefinition::VoxelDefinition(const PlayerData::Json& data, const std::vector<std::string>& palette)
{
    const std::string position = JsonReader::String(&data, "position");
    // These views point into position, which has to outlive them; "4|7|2" splits into 4, 7 and 2
    // and is stored as (4, 2, 7).
    std::vector<std::string_view> pieces;
    std::string_view rest = position;
    while (true) {
        auto bar = rest.find('|');
        pieces.push_back(rest.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    if (pieces.size() < 3)
        throw DataFormatException("Invalid voxel position '" + position + "'");
    int a = ParsePiece(pieces[0], position);
    int b = ParsePiece(pieces[1], position);
    int c = ParsePiece(pieces[2], position);
    // The document's third number is the height: scene cell (a, c, b).
    _position = glm::vec3(static_cast<float>(a), static_cast<float>(c), static_cast<float>(b));

    int index = JsonReader::Int(&data, "color");
    // A palette of 4 accepts 0 to 3; an empty palette refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= palette.size())
        throw DataFormatException("Voxel colour index " + std::to_string(index) + " outside the palette");
    _color = palette[static_cast<std::size_t>(index)];
}

} // namespace Game::GameData
