#pragma once
// Annotations for members that data files treat specially.
#include "engine/reflect/Annotation.h"

namespace Engine::Data {

// A member that files may set but that is not written back: it restates other members (a transform's
// world position beside its local position).
struct NotSaved : Reflect::Annotation
{};

} // namespace Engine::Data
