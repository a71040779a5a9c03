#pragma once
// Name tables for the enums the server documents carry by name.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Game::PlayerData {

template <typename E, std::size_t N> using EnumNameTable = std::array<std::pair<std::string_view, E>, N>;

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

template <typename E, std::size_t N>
constexpr std::optional<E> ParseEnumName(const EnumNameTable<E, N>& table, std::string_view text, bool ignoreCase)
{
    for (const auto& [name, value] : table) {
        if (ignoreCase ? EqualsIgnoreCase(name, text) : name == text)
            return value;
    }
    return std::nullopt;
}

// The names of an enum with the two world states Deactivated and Activated (islands, spots).
template <typename E>
inline constexpr EnumNameTable<E, 2> ActivationStateNames{{
    {"Deactivated", E::Deactivated},
    {"Activated", E::Activated},
}};

template <typename E, std::size_t N> constexpr std::string_view EnumName(const EnumNameTable<E, N>& table, E value)
{
    for (const auto& [name, v] : table) {
        if (v == value)
            return name;
    }
    return {};
}

} // namespace Game::PlayerData
