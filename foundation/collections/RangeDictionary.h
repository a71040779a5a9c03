#pragma once
// Entries sorted by key, looked up by exact key or by the nearest key below (or above).
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvane::Xml::Utils::Collections {

template <typename K, typename V> class RangeDictionary
{
public:
    RangeDictionary() = default;
    explicit RangeDictionary(bool useLowerLimits) : useLowerLimits(useLowerLimits) {}

    int Count() const { return static_cast<int>(list.size()); }
    // The values in key order.
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(list.size());
        for (const auto& entry : list)
            values.push_back(entry.second);
        return values;
    }

    // A key already present is std::invalid_argument.
    void Add(const K& key, const V& value)
    {
        std::size_t pos = LowerBound(key);
        if (pos < list.size() && !(key < list[pos].first) && !(list[pos].first < key))
            throw std::invalid_argument("An entry with the same key already exists");
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), {key, value});
    }
    bool Remove(const K& key)
    {
        std::size_t pos = LowerBound(key);
        if (pos >= list.size() || key < list[pos].first)
            return false;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(pos));
        return true;
    }
    // A position outside 0..Count-1 is std::out_of_range.
    void RemoveAt(int index)
    {
        CheckIndex(index);
        list.erase(list.begin() + index);
    }
    void Clear() { list.clear(); }

    // The value at a position (0 = lowest key).
    const V& operator[](int index) const
    {
        CheckIndex(index);
        return list[static_cast<std::size_t>(index)].second;
    }
    V& operator[](int index)
    {
        CheckIndex(index);
        return list[static_cast<std::size_t>(index)].second;
    }
    const K& GetKey(int index) const
    {
        CheckIndex(index);
        return list[static_cast<std::size_t>(index)].first;
    }
    int GetIndex(const K& key) const { return BinarySearch(key); }

    // The position of key; when absent, of the greatest key below it (-1 when none) with lower
    // limits, otherwise of the smallest key above it (Count when none).
    int BinarySearch(const K& key) const
    {
        int lo = 0;
        int hi = Count() - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            const K& at = list[static_cast<std::size_t>(mid)].first;
            if (at < key)
                lo = mid + 1;
            else if (key < at)
                hi = mid - 1;
            else
                return mid;
        }
        return useLowerLimits ? hi : lo;
    }
    // The value at GetIndex(key), or V{} when that lies outside the entries.
    V Get(const K& key) const
    {
        int i = GetIndex(key);
        return i >= 0 && i < Count() ? list[static_cast<std::size_t>(i)].second : V{};
    }

    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }

private:
    std::size_t LowerBound(const K& key) const
    {
        std::size_t lo = 0, hi = list.size();
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2;
            if (list[mid].first < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("Index was out of range");
    }

    std::vector<std::pair<K, V>> list;
    bool useLowerLimits = true;
};

} // namespace Corvane::Xml::Utils::Collections
