// Meshes on the device and their instanced draws; sprites and the quads streamed for them.

#include "engine/render/gl/GLBackendImpl.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace GLInternal {

// Uploads into a buffer that only grows, so streaming data does not allocate a fresh store each draw.
void Stream(GLenum target, GLsizeiptr& capacity, GLsizeiptr size, const void* data)
{
    // When the data does not fit, the store grows to the larger of its size and twice the old
    // capacity: from 1000 bytes, a request of 1200 allocates 2000 and one of 5000 allocates 5000.
    // The capacity passed in must belong to the buffer bound to the target.
    if (size > capacity) {
        capacity = std::max<GLsizeiptr>(size, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    // Bytes past size keep older data, so draws must take their counts from what was streamed and
    // not from the capacity.
    glBufferSubData(target, 0, size, data);
}
// The quad vertex attributes of the bound vertex array, in the bound array buffer.
void QuadLayout()
{
    // The vertex array records the buffer bound at each pointer call. Stream later replaces that
    // buffer's store but not its name, so the layout is set up just once.
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, clip)));
}
} // namespace GLInternal

// Returns the mesh's device copy, made when there is none or when it belongs to another backend or
// context generation, and refilled when the mesh's version has moved. The mesh owns the copy
// through SetGpu; the returned pointer is borrowed. An empty mesh gives null, which callers must
// skip.
GLMesh* GLRenderBackend::Impl::EnsureMesh(const Mesh& mesh)
{
    if (mesh.vertices().empty() || mesh.triangles().empty())
        return nullptr;
    auto* g = dynamic_cast<GLMesh*>(mesh.gpu());
    if (!g || g->generation != g_generation || g->backend != id) {
        auto fresh = std::make_unique<GLMesh>();
        fresh->backend = id;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ebo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ebo);
        // A vertex packs into 36 bytes: position 12, normal 12, uv 8, colour 4. The offsets 0, 12,
        // 24 and 32 must match the copies made in the upload below.
        constexpr GLsizei stride = 36;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
        // From here the attribute pointers capture this backend's shared instance buffer. That
        // ties the vertex array to one backend, which is why the backend id is checked above.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto istride = static_cast<GLsizei>(sizeof(Instance));
        // A matrix attribute takes four slots, one per column, at bytes 0, 16, 32 and 48 of the
        // instance. Divisor 1 moves on once per instance instead of once per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
            glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<std::size_t>(c)));
            glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
        }
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(8, 1);
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, color2)));
        glVertexAttribDivisor(9, 1);
        // The element buffer binding is part of the vertex array, so it is unbound before other
        // code binds an index buffer.
        glBindVertexArray(0);
        g = fresh.get();
        mesh.SetGpu(std::move(fresh));
    }
    if (g->version != mesh.version()) {
        g->version = mesh.version();
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& col = mesh.colors();
        std::vector<unsigned char> data(v.size() * 36);
        for (std::size_t i = 0; i < v.size(); ++i) {
            unsigned char* p = data.data() + i * 36;
            // Missing streams get defaults: a zero normal, a zero uv, and white, which leaves the
            // other colours unchanged when multiplied. A stream that is present is indexed per
            // vertex and needs an entry for each one.
            glm::vec3 normal = n.empty() ? glm::vec3(0.0f) : n[i];
            glm::vec2 t = uv.empty() ? glm::vec2(0.0f) : uv[i];
            Color32 c = col.empty() ? Color32{255, 255, 255, 255} : col[i];
            std::memcpy(p, &v[i], 12);
            std::memcpy(p + 12, &normal, 12);
            std::memcpy(p + 24, &t, 8);
            std::memcpy(p + 32, &c, 4);
        }
        // Binding the vertex array brings back its own element buffer for the index upload; the
        // array buffer is not part of that state and is bound by hand.
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4),
                     mesh.triangles().data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        g->count = static_cast<GLsizei>(mesh.triangles().size());
        // Each upload takes a new number from one counter, so a different number means different
        // contents.
        g->upload = g_nextUpload++;
    }
    return g;
}

const GLRenderBackend::Impl::MeshProgram& GLRenderBackend::Impl::ProgramFor(const Item& item)
{
    // The gradient is tested first, so a gradient look uses its program even with a texture. The
    // white texture stands for no texture.
    MeshProgram& p = item.look.gradient ? gradientMesh : item.texture == white ? plainMesh : texturedMesh;
    if (!p.id) {
        p.Make();
        // RenderCamera hands its uniforms only to programs that exist by then; one made in the
        // middle of a camera has to fetch them here.
        CameraUniforms(p);
    }
    return p;
}

// Draws a run as one instanced call. Mesh, texture, lighting and winding come from the first item,
// so the run must not be empty and its items must agree on these.
void GLRenderBackend::Impl::DrawMeshes(const std::vector<const Item*>& run, std::vector<Instance>& instances)
{
    const Item& first = *run.front();
    instances.clear();
    for (const Item* it : run)
        instances.push_back({it->model, ToVec(it->look.color), ToVec(it->look.color2)});
    const MeshProgram& p = ProgramFor(first);
    glUseProgram(p.id);
    glUniform1i(p.lit, first.look.lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    // A mirroring matrix reverses the winding on screen; swapping the front face keeps back-face
    // culling on the right side.
    glFrontFace(first.mirrored ? GL_CCW : GL_CW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    Stream(GL_ARRAY_BUFFER, instanceCapacity, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
           instances.data());
    glBindVertexArray(first.mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
    ++drawCalls;
}

void GLRenderBackend::Impl::FlushQuads()
{
    if (quadIndices.empty())
        return;
    // Clipping is chosen for the whole batch, from a flag that is reset after the draw.
    const QuadProgram& p = Ready(quadClipped ? clippedQuads : plainQuads);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(quadMatrix));
    glUniform1i(p.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, quadTexture);
    // The vertex array goes first, since the element buffer bound afterwards is recorded in it.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    Stream(GL_ARRAY_BUFFER, quadVertexCapacity, static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)),
           quadVerts.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    Stream(GL_ELEMENT_ARRAY_BUFFER, quadIndexCapacity, static_cast<GLsizeiptr>(quadIndices.size() * 4),
           quadIndices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadIndices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls;
    quadVerts.clear();
    quadClipped = false;
    quadIndices.clear();
}

void GLRenderBackend::Impl::UseQuadState(GLuint texture, const glm::mat4& matrix)
{
    // Waiting quads were gathered for the old texture and matrix, so they are drawn before either
    // changes. With the same state the batch simply grows.
    if (!quadIndices.empty() && (texture != quadTexture || matrix != quadMatrix))
        FlushQuads();
    quadTexture = texture;
    quadMatrix = matrix;
}

void GLRenderBackend::Impl::AddSprite(const Item& item, const glm::mat4& viewProj)
{
    SpriteRenderer& sr = *item.sprite;
    const Sprite& s = *sr.sprite();
    float ppu = s.pixelsPerUnit() > 0 ? s.pixelsPerUnit() : 100.0f;
    // The pivot is in pixels from the rectangle's lower corner. A 100 by 100 sprite with pivot
    // (50, 50) at 100 pixels per unit spans -0.5 to 0.5.
    glm::vec2 lo = -s.pivot() / ppu, hi = lo + s.rect().size() / ppu;
    glm::vec2 uvLo(0.0f), uvHi(1.0f);
    if (s.texture() && s.texture()->width() > 0 && s.texture()->height() > 0) {
        glm::vec2 tex(static_cast<float>(s.texture()->width()), static_cast<float>(s.texture()->height()));
        // A rectangle at (64, 0) of size 64 by 64 in a 256 by 128 texture gives uv from (0.25, 0)
        // to (0.5, 0.5).
        uvLo = s.rect().position() / tex;
        uvHi = (s.rect().position() + s.rect().size()) / tex;
    }
    // Flips swap texture coordinates only: the picture turns over inside its quad, and the corners
    // stay put even when the pivot is off centre.
    if (sr.flipX())
        std::swap(uvLo.x, uvHi.x);
    if (sr.flipY())
        std::swap(uvLo.y, uvHi.y);
    glm::vec4 tint = ToVec(sr.color());
    glm::vec4 bottom = tint * ToVec(item.look.color), top = tint * ToVec(item.look.color2);
    UseQuadState(item.texture, viewProj);
    // Read after UseQuadState, because a flush there empties the vertices and restarts numbering
    // at zero.
    auto base = static_cast<std::uint32_t>(quadVerts.size());
    auto corner = [&](float x, float y, float u, float v, const glm::vec4& c) {
        // Corners are moved to world space here, so sprites with different transforms can share
        // one draw.
        quadVerts.push_back({glm::vec3(item.model * glm::vec4(x, y, 0, 1)), {u, v}, c, kNoClip});
    };
    corner(lo.x, lo.y, uvLo.x, uvLo.y, bottom);
    corner(lo.x, hi.y, uvLo.x, uvHi.y, top);
    corner(hi.x, hi.y, uvHi.x, uvHi.y, top);
    corner(hi.x, lo.y, uvHi.x, uvLo.y, bottom);
    // Two triangles share a diagonal: with base 8 the indices are 8, 9, 10 and 10, 11, 8.
    quadIndices.insert(quadIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

} // namespace Engine
