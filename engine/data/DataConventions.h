#pragma once
// What every JSON data file of the engine shares: an optional "kind" and "version" at the top, colours
// as [r, g, b], [r, g, b, a] or "#rrggbb[aa]", assets as {"asset": "resource/path"} (or the bare path),
// and messages that name the line. Templates and scenes (ContentLoader), animator controllers and
// materials read their files through these.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"

namespace Engine::Data {

class DataConventions
{
public:
    // The file's tree with its lines (JsonLines); a syntax error raises ContentError with the line.
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    // A "kind" other than the expected one, or a "version" other than 1, raises std::runtime_error.
    static void CheckKind(const nlohmann::json& doc, const std::string& kind);
    // The colour of a value in one of the colour forms; none otherwise.
    static std::optional<Color> ReadColor(const nlohmann::json& value);
    // The resource path of an asset value ({"asset": path} or a bare path); none otherwise.
    static std::optional<std::string> ReadAssetPath(const nlohmann::json& value);
    // " (line N)" for an object whose line is known, else "".
    static std::string LineNote(const nlohmann::json& object);
};

} // namespace Engine::Data
