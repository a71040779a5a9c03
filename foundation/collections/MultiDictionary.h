/*
 * Keeps lists of values under keys in a hash map, with the number of values beside it so that the
 * total needs no walk. Adding creates a key's list on demand, and taking out single values or
 * ranges drops the key once its list is empty. Code that changes how many values are stored must
 * adjust the total in the same call. The store is held by shared pointer and may come from the
 * caller, but the total follows only changes made through this object.
 */
#pragma once
// A map in which each key holds a list of values, with a running count of all values.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "foundation/collections/MapViews.h"

namespace Corvane::Xml::Utils::Collections {

template <typename K, typename V> class IMultiDictionary
{
public:
    virtual ~IMultiDictionary() = default;
    virtual int Count() const = 0;
    virtual int ListCount(const K& key) const = 0;
    virtual int TotalCount() const = 0;
    virtual void Add(const K& key, const V& value) = 0;
    virtual void AddRange(const K& key, const std::vector<V>& values) = 0;
    virtual bool Move(const K& fromKey, const K& toKey) = 0;
    virtual bool Remove(const K& key) = 0;
    virtual bool Remove(const K& key, const V& value) = 0;
    virtual bool RemoveAt(const K& key, int index) = 0;
    virtual void Clear() = 0;
    virtual bool ContainsKey(const K& key) const = 0;
    // Read-only view of the key's live list; null when the key is absent.
    virtual const std::vector<V>* Get(const K& key) const = 0;
    // Removes and returns the last (Pop) or first (Shift) value; V{} when there is none.
    virtual V Pop(const K& key) = 0;
    virtual V Shift(const K& key) = 0;
};

template <typename K, typename V> class MultiDictionary : public IMultiDictionary<K, V>
{
public:
    using Store = std::unordered_map<K, std::vector<V>>;

    MultiDictionary() : dictionary(std::make_shared<Store>()) {}
    // Uses the given store itself; values already in it are counted.
    explicit MultiDictionary(std::shared_ptr<Store> store)
        : dictionary(store ? std::move(store) : std::make_shared<Store>())
    {
        for (const auto& [key, list] : *dictionary)
            totalCount += static_cast<int>(list.size());
    }

    int Count() const override { return static_cast<int>(dictionary->size()); }
    int ListCount(const K& key) const override
    {
        auto it = dictionary->find(key);
        return it == dictionary->end() ? 0 : static_cast<int>(it->second.size());
    }
    int TotalCount() const override { return totalCount; }

    // Live view of the keys.
    KeysView<Store> Keys() const { return KeysView<Store>(*dictionary); }
    // Every value, key by key, each key's values in order; allocates nothing.
    // The map must not change during a walk.
    JoinedValuesView<Store> Values() const { return JoinedValuesView<Store>(*dictionary); }

    void Add(const K& key, const V& value) override
    {
        (*dictionary)[key].push_back(value);
        ++totalCount;
    }
    void AddRange(const K& key, const std::vector<V>& values) override
    {
        // The key is created even when values is empty; it then counts in Count and ContainsKey
        // with a list of length 0.
        auto& list = (*dictionary)[key];
        list.insert(list.end(), values.begin(), values.end());
        totalCount += static_cast<int>(values.size());
    }
    bool Move(const K& fromKey, const K& toKey) override
    {
        auto from = dictionary->find(fromKey);
        if (from == dictionary->end())
            return false;
        // Moving a key onto itself succeeds without touching the list, so a pointer from Get stays
        // valid.
        if (fromKey == toKey)
            return true;
        // The list is taken out before erase destroys it, and an existing target keeps its own
        // values in front. With a:[1,2] and b:[3], moving a to b leaves b:[3,1,2]; the total stays
        // 3 because values only change keys.
        std::vector<V> values = std::move(from->second);
        dictionary->erase(from);
        auto to = dictionary->find(toKey);
        if (to == dictionary->end())
            dictionary->emplace(toKey, std::move(values));
        else
            to->second.insert(to->second.end(), std::make_move_iterator(values.begin()),
                              std::make_move_iterator(values.end()));
        return true;
    }
    bool Remove(const K& key) override
    {
        auto it = dictionary->find(key);
        if (it == dictionary->end())
            return false;
        // The size has to be read before the erase, which destroys the list.
        totalCount -= static_cast<int>(it->second.size());
        dictionary->erase(it);
        return true;
    }
    bool Remove(const K& key, const V& value) override
    {
        auto it = dictionary->find(key);
        if (it == dictionary->end())
            return false;
        // Only the first equal value goes: removing 5 from [5,7,5] leaves [7,5].
        auto pos = std::find(it->second.begin(), it->second.end(), value);
        if (pos == it->second.end())
            return false;
        it->second.erase(pos);
        --totalCount;
        DropIfEmpty(it);
        return true;
    }
    bool RemoveAt(const K& key, int index) override
    {
        auto it = dictionary->find(key);
        // A bad index is answered with false here, whereas RemoveRange throws.
        if (it == dictionary->end() || index < 0 || index >= static_cast<int>(it->second.size()))
            return false;
        it->second.erase(it->second.begin() + index);
        --totalCount;
        DropIfEmpty(it);
        return true;
    }
    // Removes up to count values from index; index must lie in 0..length (std::invalid_argument otherwise).
    void RemoveRange(const K& key, int index, int count)
    {
        auto it = dictionary->find(key);
        if (it == dictionary->end())
            return;
        int length = static_cast<int>(it->second.size());
        if (index < 0 || index > length || count < 0)
            throw std::invalid_argument("RemoveRange: index or count out of range");
        // Cuts the request at the end of the list: with 5 values, index 3 and count 10 give n = 2.
        // Using length - index avoids the sum index + count, which could overflow.
        int n = std::min(count, length - index);
        it->second.erase(it->second.begin() + index, it->second.begin() + index + n);
        totalCount -= n;
        DropIfEmpty(it);
    }
    void Clear() override
    {
        // Empties the store itself, so other holders of it lose the entries too.
        dictionary->clear();
        totalCount = 0;
    }
    bool ContainsKey(const K& key) const override { return dictionary->count(key) != 0; }
    // The pointer survives additions under other keys, since unordered_map does not move its
    // elements when it grows. It dangles once the key is gone, which also happens when Pop, Shift
    // or a removal takes the last value.
    const std::vector<V>* Get(const K& key) const override
    {
        auto it = dictionary->find(key);
        return it == dictionary->end() ? nullptr : &it->second;
    }
    const std::vector<V>* operator[](const K& key) const { return Get(key); }
    V Pop(const K& key) override
    {
        auto it = dictionary->find(key);
        if (it == dictionary->end() || it->second.empty())
            return V{};
        // Moved out first, since DropIfEmpty may destroy the list that held it.
        V value = std::move(it->second.back());
        it->second.pop_back();
        --totalCount;
        DropIfEmpty(it);
        return value;
    }
    V Shift(const K& key) override
    {
        auto it = dictionary->find(key);
        if (it == dictionary->end() || it->second.empty())
            return V{};
        V value = std::move(it->second.front());
        // Erasing the front moves the remaining values down one place, so the cost grows with the
        // list, unlike Pop.
        it->second.erase(it->second.begin());
        --totalCount;
        DropIfEmpty(it);
        return value;
    }

private:
    // The erase invalidates the iterator, so callers make this their last use of it.
    void DropIfEmpty(typename Store::iterator it)
    {
        if (it->second.empty())
            dictionary->erase(it);
    }

    std::shared_ptr<Store> dictionary;
    int totalCount = 0;
};

} // namespace Corvane::Xml::Utils::Collections
