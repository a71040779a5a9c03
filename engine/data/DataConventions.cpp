/*
 * Holds rules for data files: parsing, header checks, and reading colors and asset paths. A bad
 * header throws with a line note, while a value of the wrong shape gives nullopt, leaving the
 * response to the caller.
 */
#include "engine/data/DataConventions.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/JsonLines.h"

namespace Engine::Data {

using nlohmann::json;

json DataConventions::Parse(const std::string& text, const std::string& file)
{
    return JsonLines::Parse(text, file);
}

void DataConventions::CheckKind(const json& doc, const std::string& kind)
{
    // A missing key passes, as does a doc that is not an object, because find then returns end().
    if (auto k = doc.find("kind"); k != doc.end() && (!k->is_string() || *k != kind))
        throw std::runtime_error("the file must say \"kind\": \"" + kind + "\"" + LineNote(doc));
    // The integer test runs first, so 1.0 or "1" is refused before get<int>.
    if (auto v = doc.find("version"); v != doc.end() && (!v->is_number_integer() || v->get<int>() != 1))
        throw std::runtime_error("only version 1 of the format is known" + LineNote(doc));
}

std::optional<Color> DataConventions::ReadColor(const json& j)
{
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return std::nullopt;
        // The digit check above keeps stoi from throwing; "#FF8000" gives 1, 128/255, 0 and alpha
        // 1.
        auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return std::nullopt;
    // Alpha starts at 1 for three-element arrays; numbers are stored unscaled and unclamped,
    // unlike hex bytes.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return std::nullopt;
        c[i] = j[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
}

std::optional<std::string> DataConventions::ReadAssetPath(const json& j)
{
    if (j.is_string())
        return j.get<std::string>();
    if (j.is_object()) {
        auto a = j.find("asset");
        if (a != j.end() && a->is_string())
            return a->get<std::string>();
    }
    return std::nullopt;
}

std::string DataConventions::LineNote(const json& object)
{
    int line = JsonLines::LineOf(object);
    // Without a positive line the note is empty, so callers can append it unconditionally.
    return line > 0 ? " (line " + std::to_string(line) + ")" : "";
}

} // namespace Engine::Data
