// Static batches: runs of an opaque mesh whose objects keep still, merged into one buffer.

#include "engine/render/gl/GLBackendImpl.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace Engine {

void GLRenderBackend::Impl::DrawRun(const std::vector<const Item*>& items, unsigned cullingMask, const glm::vec3& eye)
{
    const Item& first = *items.front();
    // What is out of view is drawn by nobody, but a merged run still counts it as present.
    auto drawInView = [&](const std::vector<const Item*>& some) {
        inView.clear();
        for (const Item* it : some)
            if (!it->culled)
                inView.push_back(it);
        if (!inView.empty())
            DrawMeshes(inView, instances);
    };
    if (items.size() < kBatchMin || first.look.gradient || !first.source ||
        first.source->vertices().size() * items.size() > kBatchMaxVertices) {
        drawInView(items);
        return;
    }
    auto& slot =
        batches[{first.mesh, first.texture, first.look.lit, first.mirrored, static_cast<unsigned>(cullingMask)}];
    if (!slot)
        slot = std::make_unique<Batch>();
    Batch& b = *slot;
    if (b.generation != g_generation) {
        b.vao = b.vbo = b.ebo = 0;
        b.count = 0;
        b.members.clear();
        b.generation = g_generation;
    }
    b.used = frame;
    std::size_t covered = 0, settledOutside = 0;
    extras.clear();
    for (const Item* it : items) {
        Seen now{it->placement, it->mesh->upload, ToVec(it->look.color), frame, frame};
        auto [s, fresh] = b.seen.try_emplace(it->renderer, now);
        if (!fresh) {
            if (!s->second.Same(now))
                s->second = now;
            s->second.frame = frame;
        }
        auto m = b.members.find(it->renderer);
        if (m != b.members.end() && m->second.Same(now)) {
            ++covered;
        } else {
            extras.push_back(it);
            if (frame - s->second.since >= kSettle)
                ++settledOutside;
        }
    }
    const bool valid = b.count > 0 && covered == b.members.size();
    // Rebuilds are spaced out while objects keep changing, not when none of the batch is left.
    const bool due = covered == 0 || frame - b.built >= kRebuildGap;
    if ((!valid || settledOutside > 0) && due)
        Rebuild(b, items, eye);
    else if (!valid)
        extras.assign(items.begin(), items.end());
    // Objects still settling, or a rebuild waiting for its gap: the next frames merge them, changed or not.
    merging = merging || ((!valid || settledOutside > 0) && !due) ||
              std::any_of(extras.begin(), extras.end(),
                          [&](const Item* it) { return frame - b.seen[it->renderer].since < kSettle; });
    if (b.seen.size() > items.size() * 2 + 64)
        for (auto i = b.seen.begin(); i != b.seen.end();)
            i = i->second.frame == frame ? std::next(i) : b.seen.erase(i);

    const bool anyInView = std::any_of(items.begin(), items.end(), [](const Item* it) { return !it->culled; });
    if (b.count > 0 && (valid || b.built == frame) && anyInView) {
        const MeshProgram& p = ProgramFor(first);
        glUseProgram(p.id);
        glUniform1i(p.lit, first.look.lit ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        // The merged vertices are in world space: one identity instance, white.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttrib4f(4 + c, c == 0, c == 1, c == 2, c == 3);
        glVertexAttrib4f(8, 1, 1, 1, 1);
        glVertexAttrib4f(9, 1, 1, 1, 1);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++drawCalls;
    }
    if (!extras.empty())
        drawInView(extras);
}

// Merges the run's settled objects, nearest to the eye first (hidden pixels then cost only their depth
// test); the others stay in extras.
void GLRenderBackend::Impl::Rebuild(Batch& b, const std::vector<const Item*>& items, const glm::vec3& eye)
{
    parts.clear();
    extras.clear();
    b.members.clear();
    for (const Item* it : items) {
        const Seen& s = b.seen[it->renderer];
        if (frame - s.since >= kSettle) {
            // Placed nowhere, it is a member with no triangles: a new placement changes what was seen.
            if (it->placed)
                parts.push_back({it->model, it->look.color});
            b.members.emplace(it->renderer, s);
        } else {
            extras.push_back(it);
        }
    }
    b.built = frame;
    if (parts.size() < kBatchMin) {
        b.Free();
        extras.assign(items.begin(), items.end());
        return;
    }
    std::sort(parts.begin(), parts.end(), [&](const StaticBatchPart& x, const StaticBatchPart& y) {
        glm::vec3 dx = glm::vec3(x.model[3]) - eye, dy = glm::vec3(y.model[3]) - eye;
        return glm::dot(dx, dx) < glm::dot(dy, dy);
    });
    batchVertices.clear();
    batchIndices.clear();
    BuildStaticBatch(*items.front()->source, parts, batchVertices, batchIndices);
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        constexpr auto stride = static_cast<GLsizei>(sizeof(StaticBatchVertex));
        static_assert(stride == 36);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticBatchVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticBatchVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(StaticBatchVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(StaticBatchVertex, color)));
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(StaticBatchVertex)),
                 batchVertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices.size() * 4), batchIndices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    b.count = static_cast<GLsizei>(batchIndices.size());
}

// Batches no camera drew for a while are dropped.
void GLRenderBackend::Impl::SweepBatches()
{
    for (auto i = batches.begin(); i != batches.end();)
        i = frame - i->second->used > 120 ? batches.erase(i) : std::next(i);
}

} // namespace Engine
