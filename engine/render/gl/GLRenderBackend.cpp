/*
 * Renders frames with OpenGL, from a camera's list of renderers to the finished screen image
 * handed to the present callback. BeginFrame or BeginFrameIn resets the per-frame state,
 * RenderCamera then draws one camera at a time, and EndFrame adds the overlay canvases and the
 * overlay hook before presenting. Impl holds the GL objects, the per-mask camera lists and the
 * scratch vectors that these steps share. Device objects carry a generation number, which
 * ContextLost raises so that older ones are recognised as stale.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ViewVolume.h"
#include "engine/render/gl/GLBackendImpl.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

// Reduces a material to the values drawing needs. No material gives the default look, and a
// material without a shader counts as Standard and is therefore lit.
Look LookOf(const Material* m)
{
    Look look;
    if (!m)
        return look;
    static const std::string standard = "Standard";
    const std::string& shader = m->shader() ? m->shader()->name() : standard;
    look.lit = shader == "Standard";
    look.gradient = shader == "Unlit/Gradient";
    if (m->HasProperty("_Color"))
        look.color = m->GetColor("_Color");
    // Without a second colour the first is repeated, so a gradient look comes out as one flat
    // colour.
    if (m->HasProperty("_Color2"))
        look.color2 = m->GetColor("_Color2");
    else
        look.color2 = look.color;
    look.texture = m->mainTexture().get();
    look.queue = m->renderQueue();
    // Any one of these makes a look transparent. The rfind calls at position 0 are prefix tests,
    // so a "UI/" shader is blended even with full alpha and a low queue. The second alpha counts
    // only for gradients.
    look.transparent = look.queue >= 2500 || look.color.a < 0.999f || (look.gradient && look.color2.a < 0.999f) ||
                       shader.rfind("Sprites/", 0) == 0 || shader.rfind("UI/", 0) == 0;
    return look;
}

} // namespace

// Needs a current context. The shared objects are made at once; the sky and glitch programs wait
// for their first use.
GLRenderBackend::Impl::Impl()
{
    // Made before any mesh, because EnsureMesh records this name in each vertex array. Its store
    // is allocated by the first Stream call.
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &quadEbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    QuadLayout();
    glBindVertexArray(0);
    // The full-screen passes read no attributes, but a core profile still requires a bound vertex
    // array to draw.
    glGenVertexArrays(1, &emptyVao);

    // With every bit set, the pixel is opaque white in any byte order.
    const std::uint32_t px = 0xffffffffu;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are read and written without padding: three RGB pixels take 9 bytes, where the default
    // alignment of 4 would expect 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// Locations stay fixed once a program is linked, so they are looked up here and reused by each
// DrawSky.
void GLRenderBackend::Impl::MakeSky()
{
    skyProgram = Link(kSkyVS, kSkyFS, "skybox");
    skyInv = glGetUniformLocation(skyProgram, "uInvViewProj");
    skyOrtho = glGetUniformLocation(skyProgram, "uOrtho");
    skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
    skyTop = glGetUniformLocation(skyProgram, "uTop");
}

void GLRenderBackend::Impl::MakeGlitch()
{
    glitchProgram = Link(kFullscreenVS, kGlitchFS, "glitch");
    glitchSrc = glGetUniformLocation(glitchProgram, "uSrc");
    glitchIntensity = glGetUniformLocation(glitchProgram, "uIntensity");
    glitchTime = glGetUniformLocation(glitchProgram, "uTime");
}

// Uniforms are stored in the program in use, so each mesh program needs its own copy of the
// camera's values. This leaves p as the current program.
void GLRenderBackend::Impl::CameraUniforms(const MeshProgram& p)
{
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(meshViewProj));
    glUniform3f(p.sun, meshSun.x, meshSun.y, meshSun.z);
    glUniform3f(p.ambient, meshAmbient.x, meshAmbient.y, meshAmbient.z);
    glUniform1i(p.tex, 0);
}

// Without a living context there is nothing to delete from, and its objects are gone with it.
// Programs that were not made have id 0, which the delete calls ignore.
GLRenderBackend::Impl::~Impl()
{
    if (!g_contextAlive)
        return;
    glDeleteProgram(plainMesh.id);
    glDeleteProgram(texturedMesh.id);
    glDeleteProgram(gradientMesh.id);
    glDeleteProgram(plainQuads.id);
    glDeleteProgram(clippedQuads.id);
    glDeleteProgram(flatQuads.id);
    glDeleteProgram(flatClippedQuads.id);
    glDeleteProgram(skyProgram);
    glDeleteProgram(glitchProgram);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadEbo);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &white);
    FreeOverlayTarget();
}

// Black where no camera draws; skipped when the first camera clears the whole screen anyway.
void GLRenderBackend::Impl::StartScreen(bool coveredByClear)
{
    if (screenStarted)
        return;
    // Set even when the clear is skipped, so a later camera in the frame does not wipe what the
    // first one drew.
    screenStarted = true;
    if (coveredByClear)
        return;
    GLTarget& s = EnsureScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    // Passing the whole target turns the scissor off, unless only a part of the frame is drawn;
    // then the clear stays within that part.
    Scissor(true, 0, 0, s.width, s.height, true);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Stencil too: clearing depth alone keeps the stencil bits, a much slower masked fill.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderBackend::Impl::Scissor(bool screenTarget, int x, int y, int w, int h, bool whole)
{
    // The rectangle is cut to the part being redrawn. A part at (100, 100) of size 200 by 200 and
    // a rectangle at (0, 0) of 150 by 400 leave (100, 100) with 50 by 200. Without overlap the
    // size is held at zero, as glScissor rejects negative sizes.
    if (screenTarget && inPart) {
        const int x0 = std::max(x, part[0]), y0 = std::max(y, part[1]);
        const int x1 = std::min(x + w, part[0] + part[2]), y1 = std::min(y + h, part[1] + part[3]);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
}

// The camera loop: the target cleared (and the sky drawn), what the camera sees collected, opaque runs drawn
// nearest first, transparent items back to front, then the canvases it draws and its post pass.
void GLRenderBackend::Impl::RenderCamera(Camera& cam)
{
    GLTarget& target = cam.targetTexture() ? EnsureTarget(*cam.targetTexture()) : EnsureScreen();
    Rect pr = cam.pixelRect();
    int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    int vw = static_cast<int>(std::lround(pr.width)), vh = static_cast<int>(std::lround(pr.height));
    // A camera with no pixels leaves before it changes any GL state or starts the screen.
    if (vw <= 0 || vh <= 0)
        return;
    // The camera's rectangle in its target's pixels: a draft screen is smaller than the screen.
    int tx = vx, ty = vy, tw = vw, th = vh;
    // Only the tx to th copies are scaled. The level of detail below still uses vh, so a draft
    // frame picks the same meshes as a full one.
    if (!cam.targetTexture())
        ToScreenTarget(tx, ty, tw, th);
    // A full-target clear without scissor takes the driver's fast path.
    const bool whole = tx == 0 && ty == 0 && tw == target.width && th == target.height;
    if (!cam.targetTexture()) {
        StartScreen(whole &&
                    (cam.clearFlags() == CameraClearFlags::SolidColor || cam.clearFlags() == CameraClearFlags::Skybox));
        // Drawn outside a frame, the screen no longer holds the last frame's picture.
        if (!RenderSystem::Get().inFrame())
            screenKept = false;
    }
    // Bound only now, since StartScreen may have bound the screen's framebuffer for its own clear.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(tx, ty, tw, th);
    // (A part of the frame is drawn only at full resolution: a draft screen is always drawn whole.)
    Scissor(!cam.targetTexture(), tx, ty, tw, th, whole);
    // glClear obeys the write masks, so both are opened before it.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Color bg = cam.backgroundColor();
    // Nothing draws with the stencil: clearing it with the depth keeps software renderers off a masked fill.
    switch (cam.clearFlags()) {
    case CameraClearFlags::Skybox:
        if (RenderSettings::skybox()) {
            // The sky writes every pixel of the viewport: the colour needs no clear of its own.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawSky(cam, viewProj);
        } else {
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // What this camera sees.
    const glm::mat4 view = cam.worldToCameraMatrix();
    opaque.clear();
    transparent.clear();
    looks.clear();
    // Screen pixels per world unit at distance 1 (orthographic: at any distance).
    const float pixelsPerUnit =
        cam.orthographic() ? static_cast<float>(vh) / (2.0f * std::max(cam.orthographicSize(), 1e-6f))
                           : static_cast<float>(vh) / (2.0f * std::tan(glm::radians(cam.fieldOfView()) * 0.5f));
    // Neighbours in the list often share a mesh or material; remembering the last one saves
    // repeated lookups.
    const Mesh* lastSource = nullptr;
    GLMesh* lastMesh = nullptr;
    const Material* lastMaterial = nullptr;
    const std::pair<Look, GLuint>* lastLook = nullptr;
    const ViewVolume volume(viewProj);
    for (Listed& entry : ListFor(static_cast<unsigned>(cam.cullingMask())).entries) {
        Renderer* r = entry.renderer;
        if (!r->isVisible())
            continue;
        // The list outlives the frame, so the matrix and what follows from it are worked out again
        // only after the transform has moved. A new entry carries an all-ones version to force the
        // first computation.
        if (const std::uint64_t placement = r->transform().placementVersion(); placement != entry.placement) {
            entry.placement = placement;
            entry.model = r->transform().localToWorldMatrix();
            // A negative determinant means an odd number of mirrored axes, which reverses the
            // triangles' winding.
            entry.mirrored = glm::determinant(glm::mat3(entry.model)) < 0;
            entry.placed = true;
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 4; ++k)
                    entry.placed = entry.placed && std::isfinite(entry.model[c][k]);
        }
        Item item;
        item.renderer = r;
        item.placement = entry.placement;
        item.model = entry.model;
        item.placed = entry.placed;
        item.sortingOrder = r->sortingOrder();
        const auto& materials = r->sharedMaterials();
        const Material* material = materials.empty() ? nullptr : materials.front().get();
        // lastLook is tested as well because a renderer without a material has the same null key
        // that lastMaterial starts with.
        if (!lastLook || material != lastMaterial) {
            auto [cached, fresh] = looks.try_emplace(material);
            if (fresh) {
                cached->second.first = LookOf(material);
                cached->second.second = TextureId(cached->second.first.texture);
            }
            lastMaterial = material;
            lastLook = &cached->second;
        }
        const auto* cached = lastLook;
        // Copied and not referenced, because the sprite branch below overrides some of its values
        // for this item alone.
        item.look = cached->first;
        if (auto* sr = r->AsSpriteRenderer()) {
            if (!sr->sprite())
                continue;
            const Bounds b = sr->bounds();
            // Visibility is tested on a sphere around the bounds: their centre, with the length of
            // the half extents as radius.
            if (!entry.placed || !volume.Sees(b.center, glm::length(b.extents)))
                continue;
            item.sprite = sr;
            item.look.lit = false;
            item.texture = TextureId(sr->sprite()->texture().get());
            item.look.transparent = true;
        } else {
            const MeshFilter* filter = MeshFilter::Of(r->gameObject());
            if (!filter || !filter->sharedMesh())
                continue;
            item.source = filter->sharedMesh().get();
            const Bounds world = item.source->bounds().Transformed(item.model);
            // Scaled down to a point (an object shrunk away) or placed nowhere, it covers no pixel either.
            item.culled = !entry.placed || !volume.Sees(world.center, glm::length(world.extents)) ||
                          glm::mat3(item.model) == glm::mat3(0.0f);
            // Only merged runs keep what is out of view.
            if (item.culled && item.look.transparent)
                continue;
            const Mesh* low = item.source->lowDetail().get();
            const Mesh* middle = item.source->middleDetail().get();
            // Levels without vertices are passed over, so an empty one cannot replace a mesh that
            // has something to draw.
            if ((low && !low->vertices().empty()) || (middle && !middle->vertices().empty())) {
                const Bounds& b = item.source->bounds();
                glm::vec3 centre(item.model * glm::vec4(b.center, 1.0f));
                // The largest axis scale is used, so uneven scaling does not make the object count
                // as smaller than it is.
                float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                        glm::length(glm::vec3(item.model[2]))});
                // The view looks along negative z, hence the sign. Orthographic size does not
                // shrink with distance, so the depth is 1.
                float depth = cam.orthographic() ? 1.0f : -(view * glm::vec4(centre, 1.0f)).z;
                // With its centre level with or behind the eye, the projected size means nothing
                // and full detail stays.
                if (depth > 0) {
                    // With a 90 degree field of view and 1000 pixels of height, a unit at distance
                    // 1 covers 500 pixels; a radius of 1 at depth 10 then covers 50. The low level
                    // is asked first, so it wins when both limits are met.
                    const float radius = glm::length(b.extents) * scale * pixelsPerUnit / depth;
                    if (low && !low->vertices().empty() && radius < item.source->lowDetailBelow())
                        item.source = low;
                    else if (middle && !middle->vertices().empty() && radius < item.source->middleDetailBelow())
                        item.source = middle;
                }
            }
            // Runs of renderers share a mesh: its upload is looked at once per run.
            if (item.source != lastSource) {
                lastSource = item.source;
                lastMesh = EnsureMesh(*item.source);
            }
            item.mesh = lastMesh;
            if (!item.mesh)
                continue;
            item.texture = cached->second;
            item.mirrored = entry.mirrored;
        }
        // Distance is measured along the view direction to the object's origin, not to its nearest
        // point.
        item.distance = -(view * item.model[3]).z;
        (item.look.transparent ? transparent : opaque).push_back(item);
    }

    // Kept in Impl for programs that ProgramFor makes later in this camera; those already made get
    // the values in the loop below.
    meshViewProj = viewProj;
    meshSun = RenderSettings::sunDirection();
    const Color amb = RenderSettings::ambientLight();
    meshAmbient = glm::vec3(amb.r, amb.g, amb.b);
    for (const MeshProgram* p : {&plainMesh, &texturedMesh, &gradientMesh})
        if (p->id)
            CameraUniforms(*p);

    // Opaque meshes: one instanced draw per mesh, texture and shading.
    const glm::vec3 eye = cam.transform().position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The key holds what DrawMeshes takes from a run's first item, so items with equal keys can be
    // drawn together.
    auto key = [](const Item& i) {
        return std::make_tuple(i.mesh, i.texture, i.look.lit, i.look.gradient, i.mirrored);
    };
    // Runs of one kind in key order, each nearest first: an item finds its kind by the previous item's (most
    // often the same) or in a map of the frame's kinds, and the sort compares plain numbers.
    kindIndex.clear();
    ranks.clear();
    sorted.clear();
    Kind lastKind{};
    std::uint32_t lastIndex = 0;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const Item& item = opaque[i];
        Kind k = key(item);
        if (i == 0 || k != lastKind) {
            lastKind = k;
            // A new kind gets the map's size before insertion as its number: 0, 1, 2 in the order
            // met.
            lastIndex = kindIndex.try_emplace(k, static_cast<std::uint32_t>(kindIndex.size())).first->second;
        }
        sorted.push_back({lastIndex, item.distance, static_cast<std::uint32_t>(i)});
    }
    ranks.resize(kindIndex.size());
    std::uint32_t rank = 0;
    // Turns numbers in order of meeting into places in the map's order. If B is met first and A
    // second they hold 0 and 1; a walk that gives A, then B sets their ranks to 0 and 1, and the
    // sort entries are rewritten to match.
    for (const auto& [k, index] : kindIndex)
        ranks[index] = rank++;
    for (SortEntry& e : sorted)
        e.kind = ranks[e.kind];
    std::sort(sorted.begin(), sorted.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        // std::sort does not keep equal elements in place; the index makes the order the same each
        // time.
        return a.index < b.index;
    });
    run.clear();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // These point into the opaque list, which must not grow until the runs are drawn.
        run.push_back(&opaque[sorted[i].index]);
        if (i + 1 == sorted.size() || sorted[i + 1].kind != sorted[i].kind) {
            DrawRun(run, cam.cullingMask(), eye);
            run.clear();
        }
    }

    // Transparent meshes and sprites: back to front, blended, depth kept.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        // Queue outranks sorting order, and both outrank distance: an item of order 1 is drawn
        // after one of order 0 in the same queue, even when it is farther away. Full ties keep
        // their list order.
        if (a.look.queue != b.look.queue)
            return a.look.queue < b.look.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, and over an
    // opaque target it stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent) {
        if (item.sprite) {
            glDisable(GL_CULL_FACE);
            AddSprite(item, viewProj);
            continue;
        }
        // Waiting sprites come before this mesh in the order, so they are drawn first, while
        // culling is still off for them.
        FlushQuads();
        glEnable(GL_CULL_FACE);
        single.assign(1, &item);
        DrawMeshes(single, instances);
    }
    FlushQuads();
    glDisable(GL_CULL_FACE);

    // Canvases drawn by this camera.
    for (UI::Canvas* canvas : UI::Canvas::RootCanvases()) {
        if (!canvas->isActiveAndEnabled())
            continue;
        int layer = canvas->gameObject().layer();
        if (canvas->renderMode == UI::RenderMode::WorldSpace) {
            // The range is checked before the shift, as shifting by a negative or too large layer
            // is undefined.
            if (layer < 0 || layer > 31 || (cam.cullingMask() & (1 << layer)) == 0)
                continue;
            glEnable(GL_DEPTH_TEST);
            DrawCanvas(*canvas, viewProj * canvas->transform().localToWorldMatrix());
        } else if (canvas->renderMode == UI::RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() == &cam) {
            // This canvas belongs to one camera and lies over its scene, so depth is not tested,
            // unlike for canvases placed in the world.
            glDisable(GL_DEPTH_TEST);
            DrawCanvas(*canvas, ScreenMatrix(*canvas, pr.width, pr.height));
        }
    }

    if (auto* glitch = cam.gameObject().GetComponent<GlitchEffect>();
        glitch && glitch->isActiveAndEnabled() && glitch->intensity() > 0)
        Glitch(target, tx, ty, tw, th, glitch->intensity());

    // The transparent pass closed the depth mask; left that way, later depth clears would have no
    // effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Returns the renderers on the layers of this mask, kept between frames. It is rebuilt only when
// the visible set's version changes; otherwise the entries keep their cached matrices.
GLRenderBackend::Impl::CameraList& GLRenderBackend::Impl::ListFor(unsigned cullingMask)
{
    CameraList& list = cameraLists[cullingMask];
    list.used = frame;
    const std::vector<Renderer*>& visible = RenderSystem::Get().visibleRenderers();
    const std::uint64_t version = RenderSystem::Get().visibleVersion();
    if (list.visible == version)
        return list;
    list.visible = version;
    list.entries.clear();
    for (Renderer* r : visible) {
        const int layer = r->gameObject().layer();
        // A layer is one bit of the mask: layer 5 passes when bit value 32 is set. Layers outside
        // 0 to 31 are left out.
        if (layer >= 0 && layer <= 31 && (cullingMask & (1u << layer)) != 0)
            list.entries.push_back({r, ~std::uint64_t{0}, glm::mat4(1.0f), false});
    }
    return list;
}

// Lists no camera used for a while are dropped.
void GLRenderBackend::Impl::SweepCameraLists()
{
    // A list last used in frame 100 survives frame 220 and goes in frame 221. Erasing gives the
    // next position, so the loop has no step of its own.
    for (auto i = cameraLists.begin(); i != cameraLists.end();)
        i = frame - i->second.used > 120 ? cameraLists.erase(i) : std::next(i);
}

GLRenderBackend::GLRenderBackend(std::function<void(unsigned, int, int)> present) : impl_(std::make_unique<Impl>())
{
    impl_->present = std::move(present);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to destroy it.
GLRenderBackend::~GLRenderBackend() = default;

void GLRenderBackend::BeginFrame()
{
    // Counted up before the sweeps, which measure age against the current frame.
    ++impl_->frame;
    impl_->SweepBatches();
    impl_->SweepCameraLists();
    impl_->SweepCanvasMeshes();
    impl_->drawCalls = 0;
    impl_->screenStarted = false;
    impl_->merging = false;
    impl_->resolutionChanged = false;
    impl_->inPart = false;
}

// Starts a frame that redraws one rectangle and keeps the rest. That needs a kept picture from the
// same context at the full screen size; otherwise it returns false with nothing begun.
bool GLRenderBackend::BeginFrameIn(int x, int y, int width, int height)
{
    const GLTarget& s = impl_->screen;
    if (!impl_->screenKept || s.fbo == 0 || s.generation != g_generation || s.width != std::max(1, Screen::width()) ||
        s.height != std::max(1, Screen::height()) || width <= 0 || height <= 0)
        return false;
    BeginFrame();
    // Set after BeginFrame, which resets it.
    impl_->inPart = true;
    impl_->part[0] = x;
    impl_->part[1] = y;
    impl_->part[2] = width;
    impl_->part[3] = height;
    return true;
}

void GLRenderBackend::EndFrame()
{
    // Overlay canvases come after the cameras, and the hook draws over them, so both end up on top
    // of the scene.
    impl_->DrawOverlayCanvases();
    if (impl_->overlay) {
        GLTarget& s = impl_->EnsureScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, impl_->OverlayTarget());
        glViewport(0, 0, s.width, s.height);
        impl_->overlay();
    }
    if (impl_->present)
        impl_->present(impl_->screen.fbo, impl_->screen.width, impl_->screen.height);
    impl_->inPart = false;
    // The finished picture is now in the screen target, which lets BeginFrameIn build on it.
    impl_->screenKept = impl_->screen.fbo != 0;
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        Debug::LogWarning("OpenGL error " + std::to_string(e) + " in the frame");
}

void GLRenderBackend::RenderCamera(Camera& camera)
{
    impl_->RenderCamera(camera);
}

bool GLRenderBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<Color32>& out)
{
    GLTarget* t = source ? &impl_->EnsureTarget(*source) : &impl_->EnsureScreen();
    if (!source && impl_->ScreenDivisor() > 1) {
        // A draft screen is read as the screen shows it: scaled up to the screen's size.
        GLTarget& s = *t;
        GLTarget& up = impl_->upscaled;
        FitTarget(up, std::max(1, Screen::width()), std::max(1, Screen::height()));
        // A blit is cut by the scissor of the framebuffer it draws to, so a leftover rectangle
        // would copy only a part.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, up.fbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, up.width, up.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        t = &up;
    }
    // The rectangle must lie fully inside the image: in 20 pixels of width, x 10 with width 10
    // passes and x 11 does not. On failure out is left as it was.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width || y + height > t->height)
        return false;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

void GLRenderBackend::Finish()
{
    glFinish();
}

int GLRenderBackend::drawCalls() const
{
    return impl_->drawCalls;
}

void GLRenderBackend::SetOverlayHook(std::function<void()> hook)
{
    impl_->overlay = std::move(hook);
}

// An overlay hook asks for frames as long as it is set; the other two flags hold only until the
// next BeginFrame clears them.
bool GLRenderBackend::WantsNextFrame() const
{
    return impl_->overlay || impl_->merging || impl_->resolutionChanged;
}

void GLRenderBackend::SetDraftFrames(bool on)
{
    if (impl_->draftAsked == on)
        return;
    impl_->draftAsked = on;
    impl_->resolutionChanged = true;
    // The enlarged copy serves only reads of a draft screen, so its memory is given back when
    // drafts end.
    if (!on)
        impl_->upscaled.Free();
}

std::string GLRenderBackend::DeviceName()
{
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, for instance without a current context, and a string cannot be
    // built from that.
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

void GLRenderBackend::ContextLost()
{
    // Nothing is deleted here. Objects marked with the old number fail the comparison at their
    // next use, as in EnsureMesh, and are made anew.
    ++g_generation;
}

} // namespace Engine
