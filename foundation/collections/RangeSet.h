#pragma once
// A set of 32-bit integers kept as sorted, disjoint, inclusive ranges.
#include <cstdint>
#include <iterator>

#include "foundation/collections/RangeDictionary.h"

namespace Corvane::Xml::Utils::Collections {

class RangeSet
{
public:
    RangeSet() = default;

    // Number of members (up to 2^32, so 64-bit).
    std::int64_t Count() const { return count; }
    // The member at a position in ascending order; outside 0..Count-1 is std::out_of_range.
    int operator[](std::int64_t index) const;

    void Add(int value) { AddRange(value, value); }
    // Adds lowerValue..upperValue, absorbing every range it overlaps or touches.
    // upperValue below lowerValue is std::invalid_argument "Invalid range: lower-upper".
    void AddRange(int lowerValue, int upperValue);
    bool Remove(int value);
    void RemoveRange(int lowerValue, int upperValue);
    bool Contains(int value) const;
    void Clear()
    {
        ranges.Clear();
        count = 0;
    }
    // Number of disjoint ranges, and each range's bounds.
    int RangeCount() const { return ranges.Count(); }
    int RangeLow(int index) const { return ranges.GetKey(index); }
    int RangeHigh(int index) const { return ranges[index]; }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        int operator*() const { return static_cast<int>(value); }
        const_iterator& operator++()
        {
            if (value < owner->ranges[range]) {
                ++value;
            } else if (++range < owner->ranges.Count()) {
                value = owner->ranges.GetKey(range);
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.range == b.range && (a.range >= a.owner->RangeCount() || a.value == b.value);
        }

    private:
        friend class RangeSet;
        const_iterator(const RangeSet* o, int r) : owner(o), range(r)
        {
            if (r < o->ranges.Count())
                value = o->ranges.GetKey(r);
        }
        const RangeSet* owner = nullptr;
        int range = 0;
        std::int64_t value = 0;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, ranges.Count()); }

private:
    static std::int64_t Size(int low, int high) { return std::int64_t{high} - low + 1; }
    int Floor(std::int64_t value) const;

    // Key = lowest member, value = highest member.
    RangeDictionary<int, int> ranges{true};
    std::int64_t count = 0;
};

} // namespace Corvane::Xml::Utils::Collections
