/*
 * Chains the sizes by inheritance: a three-item tuple derives from the two-item one, which derives
 * from the one-item one, and each level stores just its own item. The specialization without items
 * holds no data and acts as the factory, deducing the item types from its arguments. Equality
 * compares the base part first and then the level's own item, and the hash folds the items in that
 * same order.
 */
#pragma once
// Small immutable records of one to three items. Tuples with equal items are equal
// and hash alike.
#include <cstddef>
#include <functional>
#include <utility>

template <typename... T> class Tuple;

template <typename T1> class Tuple<T1>
{
public:
    explicit Tuple(T1 item1) : item1(std::move(item1)) {}
    const T1& Item1() const { return item1; }
    friend bool operator==(const Tuple&, const Tuple&) = default;

private:
    T1 item1;
};

template <typename T1, typename T2> class Tuple<T1, T2> : public Tuple<T1>
{
public:
    Tuple(T1 item1, T2 item2) : Tuple<T1>(std::move(item1)), item2(std::move(item2)) {}
    const T2& Item2() const { return item2; }
    friend bool operator==(const Tuple&, const Tuple&) = default;

private:
    T2 item2;
};

template <typename T1, typename T2, typename T3> class Tuple<T1, T2, T3> : public Tuple<T1, T2>
{
public:
    Tuple(T1 item1, T2 item2, T3 item3) : Tuple<T1, T2>(std::move(item1), std::move(item2)), item3(std::move(item3)) {}
    const T3& Item3() const { return item3; }
    friend bool operator==(const Tuple&, const Tuple&) = default;

private:
    T3 item3;
};

// The factory: Tuple<>::Create(a, b).
template <> class Tuple<>
{
public:
    template <typename T1> static Tuple<T1> Create(T1 item1) { return Tuple<T1>(std::move(item1)); }
    template <typename T1, typename T2> static Tuple<T1, T2> Create(T1 item1, T2 item2)
    {
        return Tuple<T1, T2>(std::move(item1), std::move(item2));
    }
    template <typename T1, typename T2, typename T3> static Tuple<T1, T2, T3> Create(T1 item1, T2 item2, T3 item3)
    {
        return Tuple<T1, T2, T3>(std::move(item1), std::move(item2), std::move(item3));
    }
};

template <typename... T> struct std::hash<Tuple<T...>>
{
    std::size_t operator()(const Tuple<T...>& t) const noexcept
    {
        std::size_t h = 0;
        // The shifted running value enters each step, so position matters: (a, b) and (b, a)
        // normally hash differently.
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::decay_t<decltype(t.Item1())>>{}(t.Item1()));
        // The test must be made at compile time, because a one-item tuple has no Item2 and an
        // ordinary if would not compile.
        if constexpr (sizeof...(T) >= 2)
            mix(std::hash<std::decay_t<decltype(t.Item2())>>{}(t.Item2()));
        if constexpr (sizeof...(T) >= 3)
            mix(std::hash<std::decay_t<decltype(t.Item3())>>{}(t.Item3()));
        return h;
    }
};
