#pragma once
// Engine-internal: the live items of a system, added and removed in constant time. Each item keeps its
// slot in a member index_ (its class befriends IndexedList); removing moves the last item into the hole,
// so the order is not kept.
#include <cstddef>
#include <vector>

namespace Engine {

template <typename T> class IndexedList
{
public:
    void Add(T* item)
    {
        item->index_ = items_.size();
        items_.push_back(item);
    }
    void Remove(T* item)
    {
        std::size_t i = item->index_;
        if (i >= items_.size() || items_[i] != item)
            return;
        items_[i] = items_.back();
        items_[i]->index_ = i;
        items_.pop_back();
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

} // namespace Engine
