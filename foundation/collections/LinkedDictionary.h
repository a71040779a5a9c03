#pragma once
// A map that remembers the order in which its keys were added.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Game::Utils::Collections {

template <typename K, typename V> class LinkedDictionary
{
public:
    LinkedDictionary() = default;
    LinkedDictionary(const LinkedDictionary&) = default;
    LinkedDictionary& operator=(const LinkedDictionary&) = default;

    int Count() const { return static_cast<int>(keys.size()); }
    // Live read-only view of the keys, oldest first.
    const std::vector<K>& Keys() const { return keys; }
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(keys.size());
        for (const K& k : keys)
            values.push_back(dictionary.at(k));
        return values;
    }

    // A key already present is an argument error (std::invalid_argument); nothing changes then.
    void Add(const K& key, const V& value)
    {
        if (dictionary.count(key))
            throw std::invalid_argument("An item with the same key has already been added");
        dictionary.emplace(key, value);
        keys.push_back(key);
        ++version;
    }
    // The indexer's set: the same as Add, it never replaces a present value.
    void Set(const K& key, const V& value) { Add(key, value); }
    // The value, or V{} when the key is absent.
    V Get(const K& key) const
    {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? V{} : it->second;
    }
    V operator[](const K& key) const { return Get(key); }
    bool Remove(const K& key)
    {
        auto it = dictionary.find(key);
        if (it == dictionary.end())
            return false;
        dictionary.erase(it);
        keys.erase(std::find(keys.begin(), keys.end(), key));
        ++version;
        return true;
    }
    void Clear()
    {
        dictionary.clear();
        keys.clear();
        ++version;
    }
    bool ContainsKey(const K& key) const { return dictionary.count(key) != 0; }
    std::unordered_map<K, V> ToDictionary() const { return dictionary; }

    // Walks (key, value) pairs in order of addition. Changing the dictionary during a walk
    // makes the walk fail with std::logic_error.
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::pair<const K&, const V&>;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        value_type operator*() const
        {
            Check();
            const K& k = owner->keys[index];
            return {k, owner->dictionary.at(k)};
        }
        const_iterator& operator++()
        {
            Check();
            ++index;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index == b.index; }

    private:
        friend class LinkedDictionary;
        const_iterator(const LinkedDictionary* o, std::size_t i) : owner(o), index(i), version(o->version) {}
        void Check() const
        {
            if (owner->version != version)
                throw std::logic_error("The dictionary was changed during a walk");
        }
        const LinkedDictionary* owner = nullptr;
        std::size_t index = 0;
        std::uint64_t version = 0;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, keys.size()); }

private:
    std::unordered_map<K, V> dictionary;
    std::vector<K> keys;
    std::uint64_t version = 0;
};

} // namespace Game::Utils::Collections
