/*
 * Maps a class to one shared object held through the base type V. Get builds a missing object by
 * default construction, Set puts a chosen object in its place, and Clear drops the map's ownership
 * so that the next Get builds anew.
 */
#pragma once
// One shared instance per class, created on first use.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/runtime/ValueKinds.h"

namespace Corvane::Tasks::Utils::Collections {

template <typename V> class SingleInstanceFactory
{
public:
    template <typename T>
    requires std::is_base_of_v<V, T> && std::is_default_constructible_v<T> T& Get()
    {
        auto& slot = instances_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        // The reference lives only as long as the slot or another owner keeps the object.
        return dynamic_cast<T&>(*slot);
    }

    // Stores value under T and under its own class.
    template <typename T>
    requires std::is_base_of_v<V, T>
    void Set(std::shared_ptr<V> value)
    {
        if (!value) {
            throw ArgumentException("Value cannot be null. (Parameter 'value')");
        }
        if (!dynamic_cast<T*>(value.get())) {
            throw ArgumentException("Not instance of type " + ValueKinds::NameOf<T>() + " (Parameter 'value')");
        }
        // With T a base and value of a derived class, Get of either class then returns this same
        // object.
        instances_[std::type_index(typeid(T))] = value;
        V& ref = *value;
        instances_[std::type_index(typeid(ref))] = value;
    }

    void Clear() { instances_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<V>> instances_;
};

} // namespace Corvane::Tasks::Utils::Collections
