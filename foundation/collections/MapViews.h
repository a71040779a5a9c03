/*
 * Lets callers walk the keys, the values or the list items of a map without copying them. A view
 * keeps only a pointer to the map, and its iterators wrap the map's own, so the map must outlive
 * both. Nothing is cached: a new walk sees the map's current content. During a walk, the map's own
 * iterator rules decide which changes invalidate it. The joined view works on two levels, an outer
 * iterator over entries and an inner one inside the current list.
 */
#pragma once
// Live, allocation-free views over the keys or values of a map, and over every item of a
// map of lists.
#include <cstddef>
#include <iterator>

namespace Corvane::Xml::Utils::Collections {

// Walks map.first (Keys) or map.second (Values).
template <typename Map, bool Keys> class MapView
{
public:
    using MapIt = typename Map::const_iterator;
    using value_type = std::conditional_t<Keys, typename Map::key_type, typename Map::mapped_type>;

    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = MapView::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        iterator() = default;
        explicit iterator(MapIt it) : it(it) {}
        reference operator*() const
        {
            // The choice is made at compile time because the branches return different members;
            // with a plain if, both would have to fit the one reference type.
            if constexpr (Keys)
                return it->first;
            else
                return it->second;
        }
        pointer operator->() const { return &**this; }
        iterator& operator++()
        {
            ++it;
            return *this;
        }
        iterator operator++(int)
        {
            iterator copy = *this;
            ++it;
            return copy;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.it == b.it; }

    private:
        MapIt it{};
    };

    explicit MapView(const Map& map) : map(&map) {}
    iterator begin() const { return iterator(map->begin()); }
    iterator end() const { return iterator(map->end()); }
    std::size_t size() const { return map->size(); }
    bool empty() const { return map->empty(); }

private:
    const Map* map;
};

template <typename Map> using KeysView = MapView<Map, true>;
template <typename Map> using ValuesView = MapView<Map, false>;

// Every item of every list of a map from keys to lists, key by key.
template <typename Map> class JoinedValuesView
{
public:
    using List = typename Map::mapped_type;
    using value_type = typename List::value_type;

    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JoinedValuesView::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        iterator() = default;
        iterator(typename Map::const_iterator outer, typename Map::const_iterator outerEnd)
            : outer(outer), outerEnd(outerEnd)
        {
            // Settles on the first real item, so a map holding only empty lists gives a begin
            // equal to end.
            SkipEmpty();
        }
        reference operator*() const { return *inner; }
        pointer operator->() const { return &*inner; }
        iterator& operator++()
        {
            ++inner;
            // Leaving a list lands on the next one with items: for [1,2], [], [3] the step after 2
            // passes the empty list and stops at 3.
            if (inner == outer->second.end()) {
                ++outer;
                SkipEmpty();
            }
            return *this;
        }
        iterator operator++(int)
        {
            iterator copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            // At the end only outer counts: a finished walk still has inner at the end of the last
            // list, while end() has a default inner, and iterators of different lists must not be
            // compared.
            return a.outer == b.outer && (a.outer == a.outerEnd || a.inner == b.inner);
        }

    private:
        void SkipEmpty()
        {
            while (outer != outerEnd && outer->second.empty())
                ++outer;
            if (outer != outerEnd)
                inner = outer->second.begin();
        }
        typename Map::const_iterator outer{}, outerEnd{};
        typename List::const_iterator inner{};
    };

    explicit JoinedValuesView(const Map& map) : map(&map) {}
    iterator begin() const { return iterator(map->begin(), map->end()); }
    iterator end() const { return iterator(map->end(), map->end()); }

private:
    const Map* map;
};

} // namespace Corvane::Xml::Utils::Collections
