#pragma once
// Annotations: typed records attached to types and members (mapping declarations, settings keys).
#include <memory>
#include <utility>
#include <vector>

namespace Engine::Reflect {

// Base of every annotation; derive a plain struct from it.
struct Annotation
{
    virtual ~Annotation() = default;
};

// The annotations of one type or member, in the order they were attached.
class AnnotationSet
{
public:
    void Add(std::shared_ptr<const Annotation> annotation) { items_.push_back(std::move(annotation)); }

    // The first annotation of kind A (or derived from A), or null.
    template <typename A> const A* Find() const
    {
        for (const auto& item : items_)
            if (auto* a = dynamic_cast<const A*>(item.get()))
                return a;
        return nullptr;
    }
    // Every annotation of kind A (or derived from A), in order.
    template <typename A> std::vector<const A*> FindAll() const
    {
        std::vector<const A*> out;
        for (const auto& item : items_)
            if (auto* a = dynamic_cast<const A*>(item.get()))
                out.push_back(a);
        return out;
    }
    template <typename A> bool Has() const { return Find<A>() != nullptr; }

    const std::vector<std::shared_ptr<const Annotation>>& All() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<std::shared_ptr<const Annotation>> items_;
};

} // namespace Engine::Reflect
