// Canvases: their graphics (images, text) walked with their groups' alpha and their masks, built into
// one vertex upload per canvas and drawn in as few draws as keep the picture.

#include "engine/render/gl/GLBackendImpl.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Root canvas coordinates to clip space on a screen of w x h pixels.
glm::mat4 GLRenderBackend::Impl::ScreenMatrix(const UI::Canvas& canvas, float w, float h)
{
    // Root canvas units count from the middle of the screen, and only x and y take the scale
    // factor. On a 1920 pixel wide screen with scale 2, x = 100 lands at pixel 960 + 200 = 1160.
    glm::mat4 m = glm::ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f);
    m = glm::translate(m, glm::vec3(w * 0.5f, h * 0.5f, 0.0f));
    return glm::scale(m, glm::vec3(canvas.scaleFactor(), canvas.scaleFactor(), 1.0f));
}

// Canvases no camera drew for a while give their buffers back.
void GLRenderBackend::Impl::SweepCanvasMeshes()
{
    // Only the entry's last used frame is read, not the canvas behind the key, so entries whose
    // canvas has stopped being drawn go away here too, from the 121st frame on.
    for (auto i = canvasMeshes.begin(); i != canvasMeshes.end();)
        i = frame - i->second->used > 120 ? canvasMeshes.erase(i) : std::next(i);
}

// The canvas's graphics in one vertex upload and as few draws as keep the picture, built again only
// when something they depend on changed.
void GLRenderBackend::Impl::DrawCanvas(UI::Canvas& root, const glm::mat4& rootToClip)
{
    FlushQuads();
    glDisable(GL_CULL_FACE);
    // Depth writes and culling are still off on return. DrawOverlayCanvases turns depth writes
    // back on after its last canvas.
    glDepthMask(GL_FALSE);
    found.clear();
    // Must be set before Walk, which uses it to bring mask corners into root space; Build takes
    // the same matrix for the vertices.
    walkToRoot = root.transform().worldToLocalMatrix();
    SceneObject& top = root.gameObject();
    // The walk starts at the canvas's own object, so the alpha of groups above it has to be handed
    // in.
    Walk(top, kNoClip, top.parent() ? UI::CanvasGroup::InheritedAlpha(*top.parent()) : 1.0f);
    auto& slot = canvasMeshes[&root];
    // A mesh from another generation is replaced whole, so none of its draws or its recorded list
    // is reused.
    if (!slot || slot->generation != g_generation)
        slot = std::make_unique<CanvasMesh>();
    CanvasMesh& cm = *slot;
    cm.used = frame;
    const std::uint64_t rootPlacement = root.transform().placementVersion();
    // The lists hold versions, tint, clip and texture in drawing order, so a reorder counts as a
    // change too. The root's placement is compared apart because the stored vertices are relative
    // to it.
    if (!cm.built || cm.rootPlacement != rootPlacement || cm.found != found) {
        Build(cm, walkToRoot);
        cm.rootPlacement = rootPlacement;
        // Swapped only after Build, which still reads found. The old list that comes back is
        // cleared by the next canvas.
        cm.found.swap(found);
    }
    if (cm.draws.empty())
        return;
    glBindVertexArray(cm.vao);
    glActiveTexture(GL_TEXTURE0);
    const QuadProgram* current = nullptr;
    int blending = -1;
    for (const CanvasMesh::Draw& d : cm.draws) {
        const QuadProgram& p =
            Ready(d.texture ? (d.clipped ? clippedQuads : plainQuads) : (d.clipped ? flatClippedQuads : flatQuads));
        // Uniforms belong to a program, so matrix and sampler are set again at each switch, not
        // for each draw.
        if (&p != current) {
            current = &p;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(rootToClip));
            if (p.tex >= 0)
                glUniform1i(p.tex, 0);
        }
        if (d.texture)
            glBindTexture(GL_TEXTURE_2D, d.texture);
        if (d.blend != (blending == 1)) {
            blending = d.blend ? 1 : 0;
            if (d.blend) {
                glEnable(GL_BLEND);
                // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0
                // leaves 0.5, where the colour factors would leave 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        // GL wants the offset in bytes: a draw whose first index is 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(d.first * sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glBindVertexArray(0);
    // Blending is on after the loop whatever the last draw used; DrawOverlayCanvases switches it
    // off when all canvases are done.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Goes over the canvas's objects in drawing order, noting every graphic that would draw.
// groupAlpha: what the canvas groups above the object multiply to.
void GLRenderBackend::Impl::Walk(SceneObject& object, glm::vec4 clip, float groupAlpha)
{
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy())
        return;
    UI::Graphic* graphic = nullptr;
    UI::RectMask2D* mask = nullptr;
    float alpha = 1.0f;
    bool ignoreParents = false;
    for (const auto& c : object.components()) {
        if (!c->IsAlive())
            continue;
        if (auto* g = dynamic_cast<UI::Graphic*>(c.get())) {
            graphic = graphic ? graphic : g;
        } else if (auto* group = dynamic_cast<UI::CanvasGroup*>(c.get())) {
            // Groups on one object multiply in component order until one ignores its parents;
            // those after it are skipped.
            if (group->enabled() && !ignoreParents) {
                alpha *= group->alpha();
                ignoreParents = group->ignoreParentGroups;
            }
        } else if (auto* m = dynamic_cast<UI::RectMask2D*>(c.get())) {
            mask = mask ? mask : m;
        }
    }
    // With 0.5 from above and a group of 0.4 here the result is 0.2; if that group ignores its
    // parents it stays 0.4.
    if (!ignoreParents)
        alpha *= groupAlpha;
    // The clip is narrowed before Note is called, so a mask also cuts the graphic on its own
    // object.
    if (mask && mask->enabled()) {
        if (auto* rt = dynamic_cast<UI::RectTransform*>(&object.transform())) {
            Rect r = rt->rect();
            glm::mat4 m = walkToRoot * rt->localToWorldMatrix();
            // The clip is an axis-aligned box, low corner in xy and high corner in zw. All four
            // corners are taken because a rotated mask needs the box around them.
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (glm::vec2 c :
                 {r.position(), glm::vec2(r.xMax(), r.y), glm::vec2(r.x, r.yMax()), glm::vec2(r.xMax(), r.yMax())}) {
                glm::vec2 p(m * glm::vec4(c, 0, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Intersects with the masks above: 0 to 100 cut by 50 to 200 leaves 50 to 100. Masks
            // that don't meet give a low edge past the high one, which Note rejects.
            clip = glm::vec4(std::max(clip.x, lo.x), std::max(clip.y, lo.y), std::min(clip.z, hi.x),
                             std::min(clip.w, hi.y));
        }
    }
    // Noted before the children, so that they are drawn over it.
    if (graphic && graphic->isActiveAndEnabled())
        Note(*graphic, clip, alpha);
    for (SceneObject* child : object.children())
        Walk(*child, clip, alpha);
}

// Records versions instead of vertices, so that DrawCanvas can find a change by comparing lists. A
// graphic rejected here is not in the list, and its changes while hidden cause no rebuild.
void GLRenderBackend::Impl::Note(UI::Graphic& g, const glm::vec4& clip, float alpha)
{
    if (clip.x >= clip.z || clip.y >= clip.w || alpha <= 0)
        return;
    if (g.mesh().indices().empty())
        return;
    static const std::string color = "_Color";
    Found f;
    f.graphic = &g;
    f.mesh = g.meshVersion();
    f.placement = g.transform().placementVersion();
    if (const auto& m = g.material(); m && m->HasProperty(color))
        f.tint = ToVec(m->GetColor(color));
    // Group alpha travels in the tint, which AddPiece multiplies into each vertex: material 0.5,
    // groups 0.5 and vertex 0.8 give 0.2. A fading group therefore rebuilds the mesh.
    f.tint.a *= alpha;
    f.clip = clip;
    if (const auto texture = g.mainTexture())
        f.texture = TextureId(texture.get());
    found.push_back(f);
}

// The vertices of the walk's graphics in root canvas space, uploaded in drawing order: each graphic
// gets the lowest level above every earlier one it overlaps that draws differently (the same level
// as one that draws alike); draws go level by level, alike graphics of a level together. Plain
// colour is drawn without sampling, and opaque plain colour without blending.
void GLRenderBackend::Impl::Build(CanvasMesh& cm, const glm::mat4& toRoot)
{
    // Set ahead of the early return, so that a canvas with nothing to show is not built again
    // every frame.
    cm.built = true;
    cm.draws.clear();
    pieces.clear();
    pieceIndices.clear();
    quadVerts.clear();
    for (const Found& f : found)
        AddPiece(f, toRoot);
    if (pieces.empty())
        return;
    if (pieces.size() <= kReorderMax) {
        AssignLevels();
    } else {
        // Too many pieces for overlap tests: only neighbours in walk order are joined. A A B A
        // gets levels 0 0 1 2, hence three draws.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieces[i].level = i == 0 ? 0 : pieces[i - 1].level + (pieces[i].SameDraw(pieces[i - 1]) ? 0 : 1);
    }
    pieceOrder.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieceOrder[i] = static_cast<std::uint32_t>(i);
    // Must be stable: alike pieces on one level may overlap and have to keep their walk order.
    std::stable_sort(pieceOrder.begin(), pieceOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Piece &x = pieces[a], &y = pieces[b];
        return std::tie(x.level, x.texture, x.blend) < std::tie(y.level, y.texture, y.blend);
    });
    quadIndices.clear();
    for (std::size_t k = 0; k < pieceOrder.size();) {
        const Piece& head = pieces[pieceOrder[k]];
        CanvasMesh::Draw d;
        d.texture = head.texture;
        d.blend = head.blend;
        d.first = quadIndices.size();
        // A run may cross into the next level when the draw stays alike: A on level 0, then B on
        // levels 0 and 1, makes two draws.
        for (; k < pieceOrder.size() && pieces[pieceOrder[k]].SameDraw(head); ++k) {
            const Piece& p = pieces[pieceOrder[k]];
            quadIndices.insert(quadIndices.end(), pieceIndices.begin() + p.first,
                               pieceIndices.begin() + p.first + p.count);
            // One masked piece makes the whole draw use the clipping program; the clip is stored
            // per vertex, so each piece keeps its own.
            d.clipped = d.clipped || p.clipped;
        }
        d.count = quadIndices.size() - d.first;
        cm.draws.push_back(d);
    }
    glBindVertexArray(cm.vao);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so this one
    // is bound by hand.
    glBindBuffer(GL_ARRAY_BUFFER, cm.vbo);
    Stream(GL_ARRAY_BUFFER, cm.vertexCapacity, static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)),
           quadVerts.data());
    Stream(GL_ELEMENT_ARRAY_BUFFER, cm.indexCapacity, static_cast<GLsizeiptr>(quadIndices.size() * 4),
           quadIndices.data());
    glBindVertexArray(0);
    quadVerts.clear();
    quadIndices.clear();
}

void GLRenderBackend::Impl::AddPiece(const Found& f, const glm::mat4& toRoot)
{
    const UI::VertexHelper& vh = f.graphic->mesh();
    Piece piece;
    piece.texture = f.texture;
    piece.clipped = f.clip != kNoClip;
    piece.first = static_cast<std::uint32_t>(pieceIndices.size());
    // Anything textured is blended. Plain colour counts as opaque only if the tint and every
    // vertex reach 0.999 alpha.
    bool opaque = !f.texture && f.tint.a >= 0.999f, seen = false;
    const glm::mat4 m = toRoot * f.graphic->transform().localToWorldMatrix();
    auto base = static_cast<std::uint32_t>(quadVerts.size());
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const UI::UIVertex& v : vh.vertices()) {
        const glm::vec3 p(m * glm::vec4(v.position, 1.0f));
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
        opaque = opaque && v.color.a >= 0.999f;
        seen = seen || v.color.a * f.tint.a > 0.0f;
        quadVerts.push_back({p, v.uv0, ToVec(v.color) * f.tint, f.clip});
    }
    // Blended at alpha 0 everywhere (a hit area, a hidden panel) it leaves every pixel as it was.
    if (!seen) {
        quadVerts.resize(base);
        return;
    }
    // Indices count from the graphic's own first vertex: with 40 vertices already stored, 3
    // becomes 43.
    for (int i : vh.indices())
        if (i >= 0 && i < vh.currentVertCount())
            pieceIndices.push_back(base + static_cast<std::uint32_t>(i));
    piece.count = static_cast<std::uint32_t>(pieceIndices.size()) - piece.first;
    if (piece.count == 0)
        return;
    piece.blend = !opaque;
    // Bounds shrink to the visible part, so masked-off areas cause no overlaps in AssignLevels.
    piece.lo = glm::max(lo, glm::vec2(f.clip.x, f.clip.y));
    piece.hi = glm::min(hi, glm::vec2(f.clip.z, f.clip.w));
    // Written as a negation so that a NaN bound is dropped as well.
    if (!(piece.lo.x < piece.hi.x && piece.lo.y < piece.hi.y)) {
        pieceIndices.resize(piece.first); // wholly masked or of no area: nothing to draw
        return;
    }
    pieces.push_back(piece);
}

// Sorts pieces into a grid over their common bounds, so each is tested only against earlier ones
// sharing a cell. Image A gets level 0 and text B over it level 1. A second image like A gets 0 if
// it touches neither, and 2 if it overlaps B.
void GLRenderBackend::Impl::AssignLevels()
{
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const Piece& p : pieces) {
        lo = glm::min(lo, p.lo);
        hi = glm::max(hi, p.hi);
    }
    // The lower limit keeps the divisions in cell away from zero.
    const glm::vec2 size = glm::max((hi - lo) / static_cast<float>(kCells), glm::vec2(1e-6f));
    auto cell = [](float v, float from, float step) {
        const float c = (v - from) / step;
        // Limited before the cast, since converting an out-of-range float to int is undefined. The
        // far edge itself would give kCells and falls into the last cell.
        return c >= 0 ? static_cast<int>(std::min(c, static_cast<float>(kCells - 1))) : 0; // NaN: 0
    };
    for (auto& c : cells)
        c.clear();
    checked.assign(pieces.size(), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        p.level = 0;
        const int x0 = cell(p.lo.x, lo.x, size.x), x1 = cell(p.hi.x, lo.x, size.x);
        const int y0 = cell(p.lo.y, lo.y, size.y), y1 = cell(p.hi.y, lo.y, size.y);
        // Starts at 1 because 0 means not yet checked. Pieces sharing several cells are thus
        // compared once.
        const auto stamp = static_cast<std::uint32_t>(i + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& in = cells[static_cast<std::size_t>(y * kCells + x)];
                for (std::uint32_t j : in) {
                    if (checked[j] == stamp)
                        continue;
                    checked[j] = stamp;
                    if (p.Overlaps(pieces[j]))
                        p.level = std::max(p.level, pieces[j].level + (p.SameDraw(pieces[j]) ? 0 : 1));
                }
                // Added after the loop, so a cell lists only earlier pieces and none meets itself.
                in.push_back(static_cast<std::uint32_t>(i));
            }
    }
}

// A camera-space canvas without a camera counts as an overlay.
bool GLRenderBackend::Impl::IsOverlay(const UI::Canvas& canvas)
{
    return canvas.isActiveAndEnabled() &&
           (canvas.renderMode == UI::RenderMode::ScreenSpaceOverlay ||
            (canvas.renderMode == UI::RenderMode::ScreenSpaceCamera && !canvas.worldCamera));
}

void GLRenderBackend::Impl::DrawOverlayCanvases()
{
    const auto& roots = UI::Canvas::RootCanvases();
    const bool any = std::any_of(roots.begin(), roots.end(), [](UI::Canvas* c) { return IsOverlay(*c); });
    GLTarget& s = EnsureScreen();
    if (!screenStarted) {
        // No camera drew this frame: nothing reads the depth buffer, so only the colour is cleared.
        screenStarted = true;
        glBindFramebuffer(GL_FRAMEBUFFER, OverlayTarget());
        // glClear obeys the scissor, so it is set first.
        Scissor(true, 0, 0, s.width, s.height, true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Tested after the clear, so a frame with no camera and no overlay still comes out black.
    if (!any)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, OverlayTarget());
    glViewport(0, 0, s.width, s.height);
    Scissor(true, 0, 0, s.width, s.height, true);
    // Order alone decides what is on top: later roots cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    // Sizes are at least 1 because the projection divides by them.
    for (UI::Canvas* canvas : roots)
        if (IsOverlay(*canvas))
            DrawCanvas(*canvas, ScreenMatrix(*canvas, static_cast<float>(std::max(1, Screen::width())),
                                             static_cast<float>(std::max(1, Screen::height()))));
    // The depth mask also governs glClear, so a later depth clear would do nothing if it stayed
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace Engine
