#pragma once
// Library extension operations: maps from untyped tables, text forms of maps and sequences,
// merging, defaults, random picks and consolidation.
#include <any>
#include <concepts>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Format.h"

namespace Corvane::Xml::Utils::Collections {

// Items that Consolidate can merge: items with the same key become one.
template <typename T> class IConsolidable
{
public:
    virtual ~IConsolidable() = default;
    virtual std::string ConsolidationKey() const = 0;
    virtual T Consolidate(T other) = 0;
};

// An untyped table: key/value pairs of any types.
using Hashtable = std::vector<std::pair<std::any, std::any>>;

namespace detail {

// Anything that range-for can walk.
template <typename R>
concept Sequence = requires(const R& r)
{
    std::begin(r);
    std::end(r);
};
template <typename R> using SequenceItem = std::decay_t<decltype(*std::begin(std::declval<const R&>()))>;

template <typename T>
concept HasToString = requires(const T& v)
{
    {
        v.ToString()
        } -> std::convertible_to<std::string>;
};

template <typename T>
concept MapLike = requires
{
    typename T::key_type;
    typename T::mapped_type;
};

template <typename T> struct IsOptional : std::false_type
{};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{};
template <typename T> struct IsPointerLike : std::false_type
{};
template <typename T> struct IsPointerLike<std::shared_ptr<T>> : std::true_type
{};
template <typename T> struct IsPointerLike<std::unique_ptr<T>> : std::true_type
{};
template <typename T> struct IsPointerLike<T*> : std::true_type
{};

// The text of a value; nothing for a null one.
template <typename T> std::optional<std::string> Text(const T& v)
{
    if constexpr (IsOptional<T>::value || IsPointerLike<T>::value) {
        if (!v)
            return std::nullopt;
        if constexpr (IsOptional<T>::value)
            return Text(*v);
        else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
            return std::string(v);
        else
            return Text(*v);
    } else if constexpr (HasToString<T>) {
        return std::string(v.ToString());
    } else {
        return Engine::Format("{0}", v);
    }
}

} // namespace detail

class CollectionsExtension
{
public:
    // Converts every entry; an entry of other types is a conversion error (std::bad_any_cast).
    template <typename K, typename V>
    static std::optional<std::unordered_map<K, V>> ToDictionary(const Hashtable* table)
    {
        if (!table)
            return std::nullopt;
        std::unordered_map<K, V> result;
        for (const auto& [k, v] : *table)
            result[std::any_cast<K>(k)] = std::any_cast<V>(v);
        return result;
    }

    // "{k=v, ...}" for maps, "[a, b]" for other sequences; "null" for a null one.
    template <detail::Sequence R> static std::string ToString(const R& collection)
    {
        if constexpr (detail::MapLike<R>)
            return ToString(collection, "{", ", ", "}");
        else
            return ToString(collection, "[", ", ", "]");
    }
    template <detail::Sequence R> static std::string ToString(const R& collection, const std::string& separator)
    {
        return ToString(collection, "", separator, "");
    }
    template <detail::Sequence R>
    static std::string ToString(const R& collection, const std::string& open, const std::string& separator,
                                const std::string& close)
    {
        std::string text;
        for (const auto& item : collection) {
            std::optional<std::string> piece;
            if constexpr (detail::MapLike<R>) {
                const auto& [key, value] = item;
                piece = Engine::Format("{0}={1}", detail::Text(key).value_or(""), detail::Text(value).value_or(""));
            } else {
                piece = detail::Text(item);
            }
            if (!piece)
                continue;
            if (!text.empty())
                text += separator;
            text += *piece;
        }
        return open + text + close;
    }
    template <detail::Sequence R> static std::string ToString(const R* collection)
    {
        return collection ? ToString(*collection) : "null";
    }
    template <detail::Sequence R> static std::string ToString(const R* collection, const std::string& separator)
    {
        return collection ? ToString(*collection, separator) : "null";
    }
    template <detail::Sequence R>
    static std::string ToString(const R* collection, const std::string& open, const std::string& separator,
                                const std::string& close)
    {
        return collection ? ToString(*collection, open, separator, close) : "null";
    }

    // Copies every entry of every non-null map of others into me, in order; the last one wins.
    template <detail::MapLike M, typename... Others>
    requires(std::convertible_to<Others, const M*>&&...) static void Append(M& me, Others... others)
    {
        (AppendOne(me, static_cast<const M*>(others)), ...);
    }
    // A new map holding me and then others; me is not changed.
    template <detail::MapLike M, typename... Others>
    requires(std::convertible_to<Others, const M*>&&...) static M MergeLeft(const M& me, Others... others)
    {
        M result;
        AppendOne(result, &me);
        (AppendOne(result, static_cast<const M*>(others)), ...);
        return result;
    }

    template <detail::MapLike M>
    static typename M::mapped_type GetValueOrDefault(const M& dictionary, const typename M::key_type& key,
                                                     const typename M::mapped_type& defaultValue)
    {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? defaultValue : it->second;
    }
    // The provider is called only when the key is absent.
    template <detail::MapLike M, std::invocable F>
    static typename M::mapped_type GetValueOrDefault(const M& dictionary, const typename M::key_type& key,
                                                     F&& defaultValueProvider)
    {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? std::forward<F>(defaultValueProvider)() : it->second;
    }

    // Non-null items that cannot be merged first, in order; then one item per consolidation key,
    // in the order the keys first occur. Null items are dropped.
    template <typename U>
    static std::vector<std::shared_ptr<U>> Consolidate(const std::vector<std::shared_ptr<U>>& enumerable)
    {
        using T = std::shared_ptr<U>;
        std::vector<T> plain;
        std::vector<std::string> order;
        std::unordered_map<std::string, T> merged;
        for (const T& item : enumerable) {
            if (!item)
                continue;
            auto* consolidable = dynamic_cast<IConsolidable<T>*>(item.get());
            if (!consolidable) {
                plain.push_back(item);
                continue;
            }
            std::string key = consolidable->ConsolidationKey();
            auto it = merged.find(key);
            if (it == merged.end()) {
                order.push_back(key);
                merged.emplace(key, item);
            } else {
                it->second = consolidable->Consolidate(it->second);
            }
        }
        for (const std::string& key : order)
            plain.push_back(merged[key]);
        return plain;
    }

    // One element chosen uniformly with the shared engine; an empty sequence is std::out_of_range.
    template <detail::Sequence R> static detail::SequenceItem<R> RandomElement(const R& enumerable)
    {
        if constexpr (std::random_access_iterator<decltype(std::begin(enumerable))>) {
            auto n = static_cast<std::size_t>(std::end(enumerable) - std::begin(enumerable));
            if (n == 0)
                throw std::out_of_range("RandomElement of an empty sequence");
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            return std::begin(enumerable)[static_cast<std::ptrdiff_t>(pick(RandomEngine()))];
        } else {
            std::vector<detail::SequenceItem<R>> copy(std::begin(enumerable), std::end(enumerable));
            return RandomElement(copy);
        }
    }
    template <detail::Sequence R> static detail::SequenceItem<R> RandomElementOrDefault(const R& enumerable)
    {
        if (std::begin(enumerable) == std::end(enumerable))
            return {};
        return RandomElement(enumerable);
    }

    // The one random engine of the random picks, seeded once.
    static std::mt19937& RandomEngine();

private:
    template <typename M> static void AppendOne(M& me, const M* other)
    {
        if (!other || other == &me)
            return;
        for (const auto& [key, value] : *other)
            me.insert_or_assign(key, value);
    }
};

} // namespace Corvane::Xml::Utils::Collections
