/*
 * Holds a set of ints as inclusive ranges, keyed by lower bound with the upper bound as value,
 * plus a count of the members. The ranges stay sorted, disjoint and never adjacent, so Contains
 * needs to look at only one. Adding and removing both locate the first and last affected range
 * with Floor, delete that run and put back what should remain, adjusting count along the way.
 */
#include "foundation/collections/RangeSet.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Corvane::Xml::Utils::Collections {

namespace {

void CheckRange(int lowerValue, int upperValue)
{
    if (upperValue < lowerValue)
        throw std::invalid_argument("Invalid range: " + std::to_string(lowerValue) + "-" + std::to_string(upperValue));
}

} // namespace

// Position of the range starting at value, or of the last one starting below it (-1 when none).
// Values past the largest int find the last range, as no range can start there.
int RangeSet::Floor(std::int64_t value) const
{
    if (value > std::numeric_limits<int>::max())
        return ranges.Count() - 1;
    return ranges.GetIndex(static_cast<int>(value));
}

void RangeSet::AddRange(int lowerValue, int upperValue)
{
    CheckRange(lowerValue, upperValue);
    // Searching from upperValue + 1 also catches a range that begins directly after the new one;
    // 64 bits keep the sum from overflowing. With 1-3 and 7-9 stored, adding 4-6 gives i = 1 and j
    // = 0, and both are replaced by 1-9.
    int i = Floor(std::int64_t{upperValue} + 1);
    if (i >= 0) {
        upperValue = std::max(upperValue, ranges[i]);
        int j = Floor(lowerValue);
        if (j < 0)
            j = 0;
        else if (std::int64_t{ranges[j]} + 1 < lowerValue)
            ++j;
        else
            lowerValue = std::min(lowerValue, ranges.GetKey(j));
        // Runs downwards so that RemoveAt does not shift the positions still to be visited.
        for (int k = i; k >= j; --k) {
            count -= Size(ranges.GetKey(k), ranges[k]);
            ranges.RemoveAt(k);
        }
    }
    ranges.Add(lowerValue, upperValue);
    count += Size(lowerValue, upperValue);
}

bool RangeSet::Remove(int value)
{
    std::int64_t before = count;
    RemoveRange(value, value);
    return count < before;
}

void RangeSet::RemoveRange(int lowerValue, int upperValue)
{
    CheckRange(lowerValue, upperValue);
    int i = Floor(upperValue);
    if (i < 0)
        return;
    // Read before the loop deletes the ranges; a and b are the outer ends from which the remains
    // are rebuilt. Removing 4-6 from 1-9 has a = 9 and b = 1, and leaves 1-3 and 7-9.
    int a = ranges[i];
    int j = Floor(lowerValue);
    int b = lowerValue;
    if (j < 0)
        j = 0;
    else if (ranges[j] < lowerValue)
        ++j;
    else
        b = ranges.GetKey(j);
    for (int k = i; k >= j; --k) {
        count -= Size(ranges.GetKey(k), ranges[k]);
        ranges.RemoveAt(k);
    }
    if (b < lowerValue) {
        ranges.Add(b, lowerValue - 1);
        count += Size(b, lowerValue - 1);
    }
    if (upperValue < a) {
        ranges.Add(upperValue + 1, a);
        count += Size(upperValue + 1, a);
    }
}

bool RangeSet::Contains(int value) const
{
    int i = Floor(value);
    return i >= 0 && ranges[i] >= value;
}

int RangeSet::operator[](std::int64_t index) const
{
    if (index < 0 || index >= count)
        throw std::out_of_range("Index was out of range");
    std::int64_t total = 0;
    for (int r = 0; r < ranges.Count(); ++r) {
        // With 1-3 and 7-9, index 4 passes the first range (total 3) and lands on 7 + (4 - 3) = 8.
        std::int64_t size = Size(ranges.GetKey(r), ranges[r]);
        if (total + size > index)
            return static_cast<int>(ranges.GetKey(r) + (index - total));
        total += size;
    }
    throw std::out_of_range("Index was out of range");
}

} // namespace Corvane::Xml::Utils::Collections
