#pragma once
// Many copies of one mesh merged into one world-space vertex list, so that objects which do not move
// are drawn with one draw call and no per-frame upload. Where the mesh is a closed box (the cube
// primitive), faces pressed against the face of a neighbouring copy are left out: a wall of cubes
// costs what its outside costs.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace Engine {

class Mesh;

struct StaticBatchPart
{
    glm::mat4 model{1.0f};
    Color color = Color::white(); // multiplies the mesh's vertex colours
};

// The layout the OpenGL backend uploads (36 bytes).
struct StaticBatchVertex
{
    glm::vec3 position;
    glm::vec3 normal; // the model matrix's linear part times the mesh normal (the shader normalises)
    glm::vec2 uv;
    Color32 color;
};

// Whether every triangle of the mesh lies on a face of its bounding box and covers it fully.
bool IsBoxMesh(const Mesh& mesh);

// Appends the parts' copies of the mesh. Returns the number of triangles left out as hidden.
int BuildStaticBatch(const Mesh& mesh, const std::vector<StaticBatchPart>& parts,
                     std::vector<StaticBatchVertex>& vertices, std::vector<std::uint32_t>& indices);

} // namespace Engine
