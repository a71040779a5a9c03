#pragma once
// Finding components across the loaded scenes.
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Engine {

void ForEachSceneObject(const std::function<bool(SceneObject*)>& fn, bool includeInactive);

// The first component of type T on an object of the loaded scenes (active objects unless asked).
template <typename T> T* FindObjectOfType(bool includeInactive = false)
{
    T* found = nullptr;
    ForEachSceneObject(
        [&](SceneObject* o) {
            found = o->GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    ForEachSceneObject(
        [&](SceneObject* o) {
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

} // namespace Engine
