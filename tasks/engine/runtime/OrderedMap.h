#pragma once
// A string-keyed map that keeps its keys in the order they were first added.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks {

template <typename V> class OrderedMap
{
public:
    using Entry = std::pair<std::string, V>;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    bool Contains(const std::string& key) const { return IndexOf(key) != npos; }

    const V* Find(const std::string& key) const
    {
        auto i = IndexOf(key);
        return i == npos ? nullptr : &entries_[i].second;
    }
    V* Find(const std::string& key)
    {
        auto i = IndexOf(key);
        return i == npos ? nullptr : &entries_[i].second;
    }

    // Adds or replaces; a replaced entry keeps its place.
    void Set(const std::string& key, V value)
    {
        auto i = IndexOf(key);
        if (i != npos) {
            entries_[i].second = std::move(value);
            return;
        }
        entries_.emplace_back(key, std::move(value));
        if (!index_.empty()) {
            index_.emplace(key, entries_.size() - 1);
        } else if (entries_.size() > kIndexFrom) {
            BuildIndex();
        }
    }

    // Adds a new key; false (and nothing changes) when it is present.
    bool TryAdd(const std::string& key, V value)
    {
        if (Contains(key)) {
            return false;
        }
        Set(key, std::move(value));
        return true;
    }

    void Clear()
    {
        entries_.clear();
        index_.clear();
    }
    // Room for n entries in all.
    void Reserve(std::size_t n) { entries_.reserve(n); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Small maps are searched linearly; larger ones get a hash index.
    static constexpr std::size_t kIndexFrom = 16;

    std::size_t IndexOf(const std::string& key) const
    {
        if (!index_.empty()) {
            auto it = index_.find(key);
            return it == index_.end() ? npos : it->second;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key) {
                return i;
            }
        }
        return npos;
    }

    void BuildIndex()
    {
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            index_.emplace(entries_[i].first, i);
        }
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Adds the entries of a newly read map to a registry: the first map is adopted whole, later ones are
// added entry by entry and a name already known fails (the entries before it stay added).
template <typename V>
void MergeInto(std::shared_ptr<OrderedMap<V>>& registry, std::shared_ptr<OrderedMap<V>> definitions)
{
    if (!definitions) {
        return;
    }
    if (!registry) {
        registry = std::move(definitions);
        return;
    }
    for (const auto& [name, definition] : *definitions) {
        if (!registry->TryAdd(name, definition)) {
            throw ArgumentException("An element with the key: [" + name + "] already exists in the dictionary");
        }
    }
}

} // namespace Corvane::Tasks
