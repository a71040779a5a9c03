/*
 * Records what a frame's picture depends on as a row of numbers, so that two frames can be
 * compared without drawing them. Take() fills values_ with the screen, lighting, cameras and
 * canvases, and rendererValues_ with the numbers of the renderers in view; seen_ holds each
 * renderer's range in that second list and the pixels it covers. operator== tells whether two
 * records agree, and ChangedArea() tells which part of the screen holds the difference when only
 * renderers differ. A record is comparable only after Take() has returned true.
 */
#include "engine/render/FrameSignature.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ViewVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

namespace {
// A missing texture still yields a number, so the entries after it keep their places.
template <typename T> std::uint64_t VersionOf(const T* texture)
{
    return texture ? texture->version() : 0;
}

// A camera's view, the layers it draws and where on the screen it draws (none: into a texture).
struct View
{
    glm::mat4 viewProj;
    ViewVolume volume;
    int cullingMask = 0;
    bool onScreen = true;
    PixelBox pixels;

    // The volume used for culling comes from the same matrix as the pixel boxes, so both describe
    // one view.
    View(const glm::mat4& vp, int mask, bool screen, const Rect& rect)
        : viewProj(vp), volume(vp), cullingMask(mask), onScreen(screen)
    {
        // Rounded as the backend rounds its viewport.
        pixels.x0 = static_cast<int>(std::lround(rect.x));
        pixels.y0 = static_cast<int>(std::lround(rect.y));
        // The size is rounded by itself and added to the rounded origin. With x 10.4 and width
        // 20.4 the view ends at 10 + 20 = 30, whereas rounding the right edge, 30.8, would give
        // 31.
        pixels.x1 = pixels.x0 + static_cast<int>(std::lround(rect.width));
        pixels.y1 = pixels.y0 + static_cast<int>(std::lround(rect.height));
    }
    bool Sees(int layer, const glm::vec3& centre, float radius) const
    {
        // Layers outside 0 to 31 are turned away before the shift, which is only defined for the
        // bits of an int. A mask of 5 lets layers 0 and 2 through.
        if (layer < 0 || layer > 31 || (cullingMask & (1 << layer)) == 0)
            return false;
        return volume.Sees(centre, radius);
    }
    // The pixels of the view a box may cover, with a margin for rounding and smoothed edges; the whole view when
    // some of the box lies behind the eye.
    PixelBox Covered(const Bounds& bounds) const
    {
        // Started inside out, so that the first corner sets both ends.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the signs of x, y and z: i = 5 is the corner (+, -, +).
            const glm::vec3 corner =
                bounds.center + bounds.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec4 clip = viewProj * glm::vec4(corner, 1);
            // Dividing by a w at or below zero would throw the corner to the wrong side of the
            // view. Written as a negated test, it catches NaN as well.
            if (!(clip.w > 1e-5f))
                return pixels;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        const float w = static_cast<float>(pixels.x1 - pixels.x0), h = static_cast<float>(pixels.y1 - pixels.y0);
        const auto at = [](int origin, float size, float ndc) {
            const float p = static_cast<float>(origin) + (ndc * 0.5f + 0.5f) * size;
            // Corners close to the eye can land extremely far out; the clamp keeps the later
            // conversion to int within range.
            return std::clamp(p, -1e8f, 1e8f);
        };
        constexpr int kMargin = 2;
        PixelBox box;
        // Lower ends round down and upper ends round up, then the margin widens the box and the
        // view crops it. In a view 800 wide starting at 0, ndc -0.5 to 0.5 is 200 to 600 and
        // becomes 198 to 602.
        box.x0 = std::max(pixels.x0, static_cast<int>(std::floor(at(pixels.x0, w, lo.x))) - kMargin);
        box.y0 = std::max(pixels.y0, static_cast<int>(std::floor(at(pixels.y0, h, lo.y))) - kMargin);
        box.x1 = std::min(pixels.x1, static_cast<int>(std::ceil(at(pixels.x0, w, hi.x))) + kMargin);
        box.y1 = std::min(pixels.y1, static_cast<int>(std::ceil(at(pixels.y0, h, hi.y))) + kMargin);
        return box;
    }
};

// The texels of a sprite whose drawing shows (alpha above 0 once sampled; sampling smooths over a texel's
// neighbours, wrapped as the texture wraps), as [x0, x1) x [y0, y1) from the rectangle's lower-left corner;
// empty when none does. Sprites are drawn blended: the rest leaves the screen as it is.
struct ShownTexels
{
    // Held weakly so that remembering a sprite does not keep it alive, and so that a new sprite at
    // a freed address can be told from the old one.
    std::weak_ptr<Sprite> sprite;
    const Texture2D* texture = nullptr;
    std::uint64_t version = 0;
    PixelBox texels;
};

// Walks the sprite's rectangle, rounded outwards to whole texels, and joins the surroundings of
// every texel that is not fully transparent. The cost grows with the sprite's area, which is why
// ShownBounds() keeps the result.
PixelBox FindShownTexels(const Sprite& sprite, const Texture2D& texture)
{
    const int w = texture.width(), h = texture.height();
    const Rect& r = sprite.rect();
    const int rx0 = static_cast<int>(std::floor(r.x)), ry0 = static_cast<int>(std::floor(r.y));
    const int rx1 = static_cast<int>(std::ceil(r.x + r.width)), ry1 = static_cast<int>(std::ceil(r.y + r.height));
    const std::vector<Color32>& pixels = texture.GetPixels32();
    // Without a full set of pixels to read, the whole rectangle counts as shown: too large an area
    // costs some drawing, too small a one would leave stale pixels.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return {0, 0, rx1 - rx0, ry1 - ry0};
    const bool repeat = texture.wrapMode() == TextureWrapMode::Repeat;
    const auto wrap = [repeat](int i, int size) {
        // The remainder of a negative number is negative in C++, hence the added size: -1 in a
        // texture 8 wide becomes 7. Without repeat it becomes 0.
        return repeat ? ((i % size) + size) % size : std::clamp(i, 0, size - 1);
    };
    PixelBox shown;
    // The rectangle and the ring of texels around it that sampling at its edges reaches.
    for (int y = ry0 - 1; y <= ry1; ++y) {
        const int ty = wrap(y, h);
        // A texel marks itself and its eight neighbours, the reach of smoothing: one at (4, 4) in
        // the rectangle adds 3 up to but not including 6 on both axes.
        for (int x = rx0 - 1; x <= rx1; ++x)
            if (pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(wrap(x, w))]
                    .a > 0)
                shown.Add({x - rx0 - 1, y - ry0 - 1, x - rx0 + 2, y - ry0 + 2});
    }
    // Marks made by the outer ring stick out of the rectangle and are cut back to it.
    return {std::max(shown.x0, 0), std::max(shown.y0, 0), std::min(shown.x1, rx1 - rx0), std::min(shown.y1, ry1 - ry0)};
}

// The world box of what a sprite renderer's drawing can show; empty extents and `shows` false when nothing.
Bounds ShownBounds(const SpriteRenderer& renderer, const glm::mat4& model, bool& shows)
{
    shows = true;
    const std::shared_ptr<Sprite>& sprite = renderer.sprite();
    const Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
    // With no texture to examine, the renderer's own bounds are used and it still counts as
    // showing.
    if (!texture)
        return renderer.bounds();
    // Shared by all calls and not locked, so callers must stay on one thread. The raw pointer is
    // only a key and is never followed.
    static std::unordered_map<const Sprite*, ShownTexels> known;
    ShownTexels& entry = known[sprite.get()];
    // An entry holds only for the same living sprite, the same texture and the same texture
    // version; editing the texture's pixels must raise its version to be noticed here.
    if (entry.sprite.lock() != sprite || entry.texture != texture || entry.version != texture->version()) {
        entry = {sprite, texture, texture->version(), FindShownTexels(*sprite, *texture)};
        // Entries of destroyed sprites are swept out only when something was recomputed and the
        // map is large. 4096 is the point where sweeping starts, not a limit on living sprites.
        if (known.size() > 4096)
            std::erase_if(known, [](const auto& e) { return e.second.sprite.expired(); });
    }
    const PixelBox texels = known[sprite.get()].texels;
    if (texels.empty()) {
        shows = false;
        return Bounds(glm::vec3(model[3]), glm::vec3(0));
    }
    // As the quad is drawn: the pivot at the origin, flipped texture coordinates mirror the texels.
    const float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100.0f;
    const glm::vec2 size = sprite->rect().size();
    glm::vec2 lo(static_cast<float>(texels.x0), static_cast<float>(texels.y0));
    glm::vec2 hi(static_cast<float>(texels.x1), static_cast<float>(texels.y1));
    // Mirroring also swaps the ends: with a width of 10, texels 2 to 5 become 5 to 8. The pair is
    // computed in full before either end is assigned.
    if (renderer.flipX())
        std::tie(lo.x, hi.x) = std::pair(size.x - hi.x, size.x - lo.x);
    if (renderer.flipY())
        std::tie(lo.y, hi.y) = std::pair(size.y - hi.y, size.y - lo.y);
    // The texel box was rounded outwards, so it can exceed a rectangle of fractional size.
    lo = glm::clamp(lo, glm::vec2(0), size);
    hi = glm::clamp(hi, glm::vec2(0), size);
    // From texels to local units around the pivot: texels 5 to 8 with the pivot at 5 and 100 per
    // unit give 0 to 0.03.
    lo = (lo - sprite->pivot()) / ppu;
    hi = (hi - sprite->pivot()) / ppu;
    return Bounds(glm::vec3((lo + hi) * 0.5f, 0), glm::vec3(hi - lo, 0)).Transformed(model);
}

// Folds each byte into h in turn, so the order of bytes matters. Passing an earlier result as h
// continues that hash over a second block; an empty block returns h unchanged.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}
} // namespace

// Grows this box to the smallest one holding both. Empty boxes need their own cases: joining an
// empty box at 0 with one from 50 to 60 would otherwise stretch the result from 0 to 60.
void PixelBox::Add(const PixelBox& other)
{
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

// The three lists are emptied together, because seen_ holds positions in rendererValues_.
void FrameSignature::Clear()
{
    values_.clear();
    rendererValues_.clear();
    seen_.clear();
}

// Exchanges whole records, ranges and the numbers they point to alike, so each seen_ stays with
// its own list.
void FrameSignature::Swap(FrameSignature& other)
{
    values_.swap(other.values_);
    rendererValues_.swap(other.rendererValues_);
    seen_.swap(other.seen_);
}

// The same renderer may start at different positions in the two records, so ranges are compared by
// content. The lengths come first, since std::equal reads as many numbers from the second range as
// the first one has.
bool FrameSignature::SameValues(const Seen& a, const FrameSignature& other, const Seen& b) const
{
    return a.end - a.begin == b.end - b.begin &&
           std::equal(rendererValues_.begin() + static_cast<std::ptrdiff_t>(a.begin),
                      rendererValues_.begin() + static_cast<std::ptrdiff_t>(a.end),
                      other.rendererValues_.begin() + static_cast<std::ptrdiff_t>(b.begin));
}

// The order of renderers counts too. Boxes are not compared, only the numbers.
bool FrameSignature::operator==(const FrameSignature& other) const
{
    if (values_ != other.values_ || seen_.size() != other.seen_.size())
        return false;
    for (std::size_t i = 0; i < seen_.size(); ++i)
        if (seen_[i].renderer != other.seen_[i].renderer || !SameValues(seen_[i], other, other.seen_[i]))
            return false;
    return true;
}

// Returns true when redrawing `area` is enough to turn the earlier picture into this one; equal
// records give true and an empty area. On false the change cannot be confined, and `area` may be
// half filled and must not be used.
bool FrameSignature::ChangedArea(const FrameSignature& before, PixelBox& area) const
{
    area = {};
    // Screen, lighting, camera and canvas numbers have no pixel box, so a difference in them rules
    // out a partial redraw.
    if (values_ != before.values_)
        return false;
    // Adds the pixels and tells whether they are the whole effect; they are not if a camera
    // drawing into a texture also sees the renderer.
    const auto changed = [&area](const Seen& s) {
        area.Add(s.box);
        return s.local;
    };
    const bool sameRenderers = seen_.size() == before.seen_.size() &&
                               std::equal(seen_.begin(), seen_.end(), before.seen_.begin(),
                                          [](const Seen& a, const Seen& b) { return a.renderer == b.renderer; });
    if (sameRenderers) {
        // A changed renderer adds two boxes, the one it covers now and the one it covered before,
        // because the place it left must be redrawn too.
        for (std::size_t i = 0; i < seen_.size(); ++i)
            if (!SameValues(seen_[i], before, before.seen_[i]) && !(changed(seen_[i]) && changed(before.seen_[i])))
                return false;
        return true;
    }
    // Some came into view or left it. Those seen in both frames keep their order, or the drawing order of equals
    // may change anywhere.
    std::unordered_map<const Renderer*, std::size_t> earlier;
    earlier.reserve(before.seen_.size());
    for (std::size_t j = 0; j < before.seen_.size(); ++j)
        earlier.emplace(before.seen_[j].renderer, j);
    std::vector<bool> matched(before.seen_.size(), false);
    std::size_t next = 0;
    for (const Seen& s : seen_) {
        const auto found = earlier.find(s.renderer);
        // Newly in view: there is no earlier place to redraw, only the present one.
        if (found == earlier.end()) {
            if (!changed(s))
                return false;
            continue;
        }
        const std::size_t j = found->second;
        // Matches must move forward through the earlier list. With A, B, C before and A, C, B now,
        // C sets next to 3 and B, at 1, ends the comparison.
        if (j < next)
            return false;
        next = j + 1;
        matched[j] = true;
        if (!SameValues(s, before, before.seen_[j]) && !(changed(s) && changed(before.seen_[j])))
            return false;
    }
    // Renderers left unmatched have gone out of view, and the pixels they used to cover need
    // redrawing.
    for (std::size_t j = 0; j < before.seen_.size(); ++j)
        if (!matched[j] && !changed(before.seen_[j]))
            return false;
    return true;
}

// Compares by bit pattern: a NaN equals itself, so it does not make every frame look changed,
// while 0 and -0 count as different.
void FrameSignature::AddFloat(float value)
{
    Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)});
}

void FrameSignature::AddColor(const Color& color)
{
    AddFloat(color.r);
    AddFloat(color.g);
    AddFloat(color.b);
    AddFloat(color.a);
}

void FrameSignature::AddFloats(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        AddFloat(values[i]);
}

// Starts from an empty record, so one object can be filled again frame after frame. The order of
// additions is part of the meaning, as comparison goes by position. On false the record is
// incomplete.
bool FrameSignature::Take(const std::vector<Camera*>& cameras, std::uint64_t outsideRenders)
{
    Clear();
    Add(Screen::width());
    Add(Screen::height());
    // A number from the caller; when it differs between two frames, they compare as different
    // whatever else agrees.
    Add(outsideRenders);
    const glm::vec3 sun = RenderSettings::sunDirection();
    AddFloats(glm::value_ptr(sun), 3);
    AddColor(RenderSettings::ambientLight());
    const Material* sky = RenderSettings::skybox().get();
    // The pointer reveals an exchanged material and the version one edited in place; the same
    // pairing is used for textures and meshes below.
    Add(sky);
    Add(sky ? sky->version() : std::uint64_t{0});
    Add(sky ? VersionOf(sky->mainTexture().get()) : std::uint64_t{0});

    std::vector<View> views;
    views.reserve(cameras.size());
    for (Camera* cam : cameras) {
        // An active glitch with intensity above 0 gives up on the whole record; at intensity 0 the
        // effect is ignored.
        if (auto* glitch = cam->gameObject().GetComponent<GlitchEffect>();
            glitch && glitch->isActiveAndEnabled() && glitch->intensity() > 0)
            return false;
        Add(cam);
        const glm::mat4 view = cam->worldToCameraMatrix(), projection = cam->projectionMatrix();
        AddFloats(glm::value_ptr(view), 16);
        AddFloats(glm::value_ptr(projection), 16);
        const Rect rect = cam->pixelRect();
        views.emplace_back(projection * view, cam->cullingMask(), !cam->targetTexture(), rect);
        AddFloat(rect.x);
        AddFloat(rect.y);
        AddFloat(rect.width);
        AddFloat(rect.height);
        Add(static_cast<int>(cam->clearFlags()));
        AddColor(cam->backgroundColor());
        Add(cam->cullingMask());
        Add(cam->targetTexture().get());
    }

    // What no camera sees leaves the picture as it is, wherever it moves meanwhile; placements by their values, so
    // that a placement set again to what it was changes nothing. Each renderer's numbers are kept apart, with the
    // pixels it covers.
    values_.swap(rendererValues_);
    // The lists have just been swapped, so what Add() appends to values_ in this loop ends up in
    // rendererValues_.
    for (Renderer* r : RenderSystem::Get().visibleRenderers()) {
        if (!r->isVisible())
            continue;
        const int layer = r->gameObject().layer();
        const SpriteRenderer* sprite = r->AsSpriteRenderer();
        // What Renderer::bounds() gives, with the mesh filter looked up once.
        const MeshFilter* filter = sprite ? nullptr : MeshFilter::Of(r->gameObject());
        const glm::mat4 model = r->transform().localToWorldMatrix();
        bool shows = true;
        const Bounds bounds =
            sprite ? ShownBounds(*sprite, model, shows)
                   : (filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds({}, glm::vec3(0)))
                         .Transformed(model);
        // A sprite with nothing to show leaves no entry, so moving or tinting it changes nothing
        // in the record.
        if (!shows)
            continue;
        // Half the box's diagonal, the radius of a sphere around all of it: extents (3, 4, 0) give
        // 5.
        const float radius = glm::length(bounds.extents);
        // The range opens at the current end of the list; its own end is filled in once the
        // numbers are in.
        Seen seen{r, values_.size(), 0, {}, true};
        bool inView = false;
        // Runs through all views without stopping at the first hit, since the box has to gather
        // every on-screen view and one texture view is enough to clear `local`.
        for (const View& v : views) {
            if (!v.Sees(layer, bounds.center, radius))
                continue;
            inView = true;
            if (v.onScreen)
                seen.box.Add(v.Covered(bounds));
            else
                seen.local = false;
        }
        if (!inView)
            continue;
        Add(layer);
        AddFloats(glm::value_ptr(model), 16);
        Add(r->sortingOrder());
        // A longer or shorter material list changes the length of the range, which SameValues()
        // notices.
        for (const auto& material : r->sharedMaterials()) {
            Add(material.get());
            Add(material ? material->version() : std::uint64_t{0});
            Add(material ? VersionOf(material->mainTexture().get()) : std::uint64_t{0});
        }
        if (sprite) {
            const Sprite* s = sprite->sprite().get();
            Add(s);
            Add(s ? VersionOf(s->texture().get()) : std::uint64_t{0});
            AddColor(sprite->color());
            Add(sprite->flipX());
            Add(sprite->flipY());
        } else if (filter) {
            const Mesh* mesh = filter->sharedMesh().get();
            Add(mesh);
            Add(mesh ? mesh->version() : std::uint64_t{0});
            // The low-detail mesh has its own version, so an edit to it counts even when the main
            // mesh stays as it was.
            const Mesh* low = mesh ? mesh->lowDetail().get() : nullptr;
            Add(low);
            Add(low ? low->version() : std::uint64_t{0});
        } else {
            Add(std::uint64_t{0});
        }
        seen.end = values_.size();
        seen_.push_back(seen);
    }
    // Swapped back, so the canvas numbers below join those of the cameras in values_; any change
    // in a canvas therefore makes ChangedArea() return false.
    values_.swap(rendererValues_);

    for (UI::Canvas* canvas : UI::Canvas::RootCanvases()) {
        Add(canvas);
        const bool on = canvas->isActiveAndEnabled();
        Add(on);
        // A canvas that is off leaves only its pointer and the flag, so changes beneath it go
        // unnoticed until it is switched on.
        if (!on)
            continue;
        Add(static_cast<int>(canvas->renderMode));
        Add(canvas->worldCamera.get());
        Add(canvas->sortingOrder);
        AddFloat(canvas->scaleFactor());
        AddCanvasTree(canvas->gameObject());
    }
    return true;
}

// Walks the object and its descendants depth first, in child order, so reordering siblings changes
// the record. An inactive object ends its branch after the flag.
void FrameSignature::AddCanvasTree(SceneObject& object)
{
    const bool active = object.activeInHierarchy();
    Add(&object);
    Add(active);
    if (!active)
        return;
    const glm::mat4 placement = object.transform().localToWorldMatrix();
    AddFloats(glm::value_ptr(placement), 16);
    for (const auto& c : object.components()) {
        if (!c->IsAlive())
            continue;
        // Of the components, only graphics, canvas groups and rectangle masks add numbers; the
        // rest pass without a trace.
        if (auto* g = dynamic_cast<UI::Graphic*>(c.get())) {
            const bool drawn = g->isActiveAndEnabled();
            Add(g);
            Add(drawn);
            if (!drawn)
                continue;
            // Built now if it is due, as drawing would; by its content, so that a mesh built again alike changes
            // nothing.
            const UI::VertexHelper& mesh = g->mesh();
            // The hash of the vertices seeds that of the indices, so one number stands for both.
            Add(HashBytes(mesh.indices().data(), mesh.indices().size() * sizeof(int),
                          HashBytes(mesh.vertices().data(), mesh.vertices().size() * sizeof(UI::UIVertex))));
            const Material* material = g->material().get();
            Add(material);
            Add(material ? material->version() : std::uint64_t{0});
            const auto texture = g->mainTexture();
            Add(texture.get());
            Add(VersionOf(texture.get()));
        } else if (auto* group = dynamic_cast<UI::CanvasGroup*>(c.get())) {
            Add(group);
            Add(group->enabled());
            // The group's own settings are recorded as they are, without working out their effect
            // on the graphics below it.
            AddFloat(group->alpha());
            Add(group->ignoreParentGroups);
        } else if (auto* mask = dynamic_cast<UI::RectMask2D*>(c.get())) {
            Add(mask);
            Add(mask->enabled());
            // The placement matrix does not hold the rectangle's size, so resizing the mask would
            // otherwise go unseen.
            if (auto* rt = dynamic_cast<UI::RectTransform*>(&object.transform())) {
                const Rect r = rt->rect();
                AddFloat(r.x);
                AddFloat(r.y);
                AddFloat(r.width);
                AddFloat(r.height);
            }
        }
    }
    for (Transform* child : object.transform().children())
        AddCanvasTree(child->gameObject());
}

} // namespace Engine
