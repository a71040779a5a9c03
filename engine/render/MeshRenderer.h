/*
 * Adds nothing to Renderer; a separate type that AddComponent can name.
 */
#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer
{};

} // namespace Engine
