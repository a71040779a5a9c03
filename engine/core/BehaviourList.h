#pragma once
// Engine-internal: behaviours in the order they were added to the world, for one pass of the frame.
// A pass walks its list in that order; a behaviour that joins during the walk is visited in it when it comes
// after the one being visited, as a walk over every behaviour that checks each one's state would do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Behaviour;

class BehaviourList
{
public:
    struct Entry
    {
        std::uint64_t order;
        Behaviour* behaviour; // null once removed
    };

    // Adds the behaviour of this order; nothing when it is in already.
    void Add(std::uint64_t order, Behaviour* b)
    {
        if (entries_.empty() || entries_.back().order < order) {
            entries_.push_back({order, b});
            return;
        }
        auto it = Find(order);
        if (it != entries_.end() && it->order == order) {
            if (!it->behaviour) {
                it->behaviour = b;
                --holes_;
            }
            return;
        }
        std::size_t at = static_cast<std::size_t>(it - entries_.begin());
        entries_.insert(it, Entry{order, b});
        if (walking_ > 0 && at < cursor_)
            ++cursor_;
    }

    void Remove(std::uint64_t order)
    {
        auto it = Find(order);
        if (it == entries_.end() || it->order != order || !it->behaviour)
            return;
        it->behaviour = nullptr;
        ++holes_;
        // Outside a walk the list is closed up once most of it is holes (objects destroyed in bulk).
        if (walking_ == 0 && holes_ * 2 > entries_.size())
            Compact();
    }

    void BeginWalk()
    {
        if (walking_++ == 0)
            cursor_ = 0;
    }
    void EndWalk()
    {
        if (--walking_ == 0 && holes_ > 0)
            Compact();
    }
    // The next behaviour of the walk whose order is above `after` and below `end`; null when none is left.
    // It stays the next one until `after` reaches its order.
    const Entry* Next(std::uint64_t after, std::uint64_t end)
    {
        while (cursor_ < entries_.size()) {
            const Entry& e = entries_[cursor_];
            if (e.order >= end)
                return nullptr;
            if (e.behaviour && e.order > after)
                return &e;
            ++cursor_;
        }
        return nullptr;
    }
    // Walks the behaviours added before `end`, calling fn for each one still in the list when its turn comes.
    template <typename F> void Walk(std::uint64_t end, F&& fn)
    {
        BeginWalk();
        std::uint64_t after = 0;
        while (const Entry* e = Next(after, end)) {
            after = e->order;
            fn(e->behaviour);
        }
        EndWalk();
    }

    template <typename F> void ForEach(F&& fn) const
    {
        for (const Entry& e : entries_)
            if (e.behaviour)
                fn(e.behaviour);
    }

    void Clear()
    {
        entries_.clear();
        holes_ = 0;
        cursor_ = 0;
    }
    std::size_t size() const { return entries_.size() - holes_; }

private:
    std::vector<Entry>::iterator Find(std::uint64_t order)
    {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, std::uint64_t o) { return e.order < o; });
    }
    void Compact()
    {
        std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
        holes_ = 0;
    }
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    int walking_ = 0;
};

} // namespace Engine
