/*
 * Turns one line of separated text into typed lists, sets, a vector or a set of ranges. Each list
 * reader gives Split a converter for a single trimmed piece, and the set readers and GetVector3
 * build on the list that comes back. Exceptions from a converter go straight to the caller, so one
 * unreadable number fails the whole line instead of being skipped.
 */
#include "foundation/xml/CsvHelper.h"

#include <cctype>
#include <stdexcept>

#include "engine/reflect/Convert.h"
#include "foundation/xml/InvariantNumber.h"
#include "foundation/xml/ReflectionHelper.h"

namespace Corvane::Xml::Utils {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string_view CsvHelper::Trim(std::string_view s)
{
    return Engine::Reflect::Convert::Trim(s);
}

bool CsvHelper::IsBlank(std::string_view s)
{
    return Trim(s).empty();
}

// Empty pieces keep their place: "a,,b" gives three strings, the middle one empty.
std::vector<std::string> CsvHelper::GetStrings(std::optional<std::string_view> csv)
{
    return Split<std::string>(csv, [](std::string_view p) { return std::string(p); });
}

std::vector<std::string> CsvHelper::GetLowerStrings(std::optional<std::string_view> csv)
{
    return Split<std::string>(csv, [](std::string_view p) { return Lower(p); });
}

std::vector<int> CsvHelper::GetIntegers(std::optional<std::string_view> csv)
{
    return Split<int>(csv, [](std::string_view p) { return InvariantNumber::ParseInt32(p); });
}

std::vector<float> CsvHelper::GetFloats(std::optional<std::string_view> csv)
{
    return Split<float>(csv, [](std::string_view p) { return InvariantNumber::ParseFloat(p); });
}

std::vector<double> CsvHelper::GetDoubles(std::optional<std::string_view> csv)
{
    return Split<double>(csv, [](std::string_view p) { return InvariantNumber::ParseDouble(p); });
}

std::vector<const Engine::Reflect::TypeInfo*> CsvHelper::GetTypes(std::optional<std::string_view> csv)
{
    return Split<const Engine::Reflect::TypeInfo*>(
        csv, [](std::string_view p) { return ReflectionHelper::GetCustomType(p); });
}

std::set<int> CsvHelper::GetIntegersSet(std::optional<std::string_view> csv)
{
    auto v = GetIntegers(csv);
    // The set drops duplicates and sorts: "3,1,3" gives 1 and 3.
    return std::set<int>(v.begin(), v.end());
}

std::set<std::string> CsvHelper::GetStringsSet(std::optional<std::string_view> csv)
{
    auto v = GetStrings(csv);
    return std::set<std::string>(v.begin(), v.end());
}

std::set<std::string> CsvHelper::GetLowerStringsSet(std::optional<std::string_view> csv)
{
    auto v = GetLowerStrings(csv);
    return std::set<std::string>(v.begin(), v.end());
}

glm::vec3 CsvHelper::GetVector3(std::optional<std::string_view> csv)
{
    auto v = GetFloats(csv);
    // Numbers after the third are dropped, but they have been parsed by now and must be readable
    // too.
    if (v.size() < 3)
        throw std::out_of_range("Index was outside the bounds of the array.");
    return glm::vec3(v[0], v[1], v[2]);
}

Collections::RangeSet CsvHelper::GetRangeSet(std::optional<std::string_view> csv)
{
    Collections::RangeSet set;
    for (const std::string& piece : GetStrings(csv)) {
        // "1-3,7" adds 1 to 3 and then 7 to 7. An empty piece, as in "1,,2", gives no bounds and
        // "1-2-3" gives three, so both end in the exception below.
        auto bounds = Split<int>(piece, '-', [](std::string_view p) { return InvariantNumber::ParseInt32(p); });
        if (bounds.size() == 1)
            set.AddRange(bounds[0], bounds[0]);
        else if (bounds.size() == 2)
            set.AddRange(bounds[0], bounds[1]);
        else
            throw std::invalid_argument("Invalid range format: " + std::string(csv.value_or("")));
    }
    return set;
}

} // namespace Corvane::Xml::Utils
