#pragma once
// One line of comma-separated text into typed arrays and sets. No quoting, escaping or
// multi-line records. Numbers are read in the fixed format of InvariantNumber.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/collections/RangeSet.h"

namespace Engine::Reflect {
class TypeInfo;
}

namespace Corvane::Xml::Utils {

class CsvHelper
{
public:
    // Absent, empty or blank text gives nothing; otherwise every piece between separators
    // (empty ones too), trimmed, through map. A map that cannot read a piece throws.
    template <typename T, typename Map>
    static std::vector<T> Split(std::optional<std::string_view> csv, char separator, Map&& map)
    {
        std::vector<T> out;
        if (!csv || IsBlank(*csv))
            return out;
        std::string_view s = *csv;
        std::size_t start = 0;
        for (;;) {
            std::size_t cut = s.find(separator, start);
            std::string_view piece = s.substr(start, cut == std::string_view::npos ? s.size() - start : cut - start);
            out.push_back(map(Trim(piece)));
            if (cut == std::string_view::npos)
                break;
            start = cut + 1;
        }
        return out;
    }
    template <typename T, typename Map> static std::vector<T> Split(std::optional<std::string_view> csv, Map&& map)
    {
        return Split<T>(csv, ',', std::forward<Map>(map));
    }

    static std::vector<std::string> GetStrings(std::optional<std::string_view> csv);
    static std::vector<std::string> GetLowerStrings(std::optional<std::string_view> csv);
    static std::vector<int> GetIntegers(std::optional<std::string_view> csv);
    static std::vector<float> GetFloats(std::optional<std::string_view> csv);
    static std::vector<double> GetDoubles(std::optional<std::string_view> csv);
    // Types by name (ReflectionHelper::GetCustomType); an unknown name gives a null entry.
    static std::vector<const Engine::Reflect::TypeInfo*> GetTypes(std::optional<std::string_view> csv);
    static std::set<int> GetIntegersSet(std::optional<std::string_view> csv);
    static std::set<std::string> GetStringsSet(std::optional<std::string_view> csv);
    static std::set<std::string> GetLowerStringsSet(std::optional<std::string_view> csv);
    // The first three numbers; fewer is std::out_of_range.
    static glm::vec3 GetVector3(std::optional<std::string_view> csv);
    // Pieces "a-b" or "v"; any other form throws std::invalid_argument "Invalid range format: " + csv.
    static Collections::RangeSet GetRangeSet(std::optional<std::string_view> csv);

    static std::string_view Trim(std::string_view s);
    static bool IsBlank(std::string_view s);
};

} // namespace Corvane::Xml::Utils
