#pragma once
// What the OpenGL backend's files share: the device objects, the vertex layouts, and the backend's state
// with its functions, each defined in the file of its job:
//   GLRenderBackend.cpp  setup, the frame, the camera loop (RenderCamera)
//   GLTargets.cpp        render targets, the screen image and textures
//   GLShaders.cpp        the shader sources and programs
//   GLMeshes.cpp         mesh uploads, instanced meshes, sprites and streamed quads
//   GLBatches.cpp        static batches of opaque meshes
//   GLCanvases.cpp       canvases: their graphics (text among them), masks and draws
//   GLPasses.cpp         the sky and the post passes
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuResource.h"
#include "engine/render/Material.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {

class Camera;
class Mesh;
class Renderer;
class RenderTexture;
class SceneObject;
class SpriteRenderer;
class Texture;
namespace UI {
class Canvas;
class Graphic;
} // namespace UI

namespace GLInternal {

// Device objects belong to the context generation that made them.
inline unsigned g_generation = 1;
inline bool g_contextAlive = true;
// Vertex arrays point at their backend's instance buffer: a mesh is set up again for a new backend.
inline unsigned g_nextBackend = 1;
// Stamps of mesh uploads, never repeated: a static batch knows the geometry it was built from.
inline std::uint64_t g_nextUpload = 1;

struct GLMesh : GpuResource
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    std::uint64_t version = ~0ull;
    std::uint64_t upload = 0;
    unsigned generation = g_generation;
    unsigned backend = 0;
    ~GLMesh() override
    {
        if (g_contextAlive && generation == g_generation) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ebo);
        }
    }
};

struct GLTexture : GpuResource
{
    GLuint tex = 0;
    std::uint64_t version = 0;
    // The size of the storage uploaded (0: none yet).
    int width = 0, height = 0;
    unsigned generation = g_generation;
    ~GLTexture() override
    {
        if (g_contextAlive && generation == g_generation)
            glDeleteTextures(1, &tex);
    }
};

struct GLTarget : GpuResource
{
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    unsigned generation = g_generation;
    void Free()
    {
        if (g_contextAlive && generation == g_generation) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        fbo = color = depth = 0;
    }
    ~GLTarget() override { Free(); }
};

bool CreateTarget(GLTarget& t, int w, int h);
// Makes the target again when it has no framebuffer yet or another size.
void FitTarget(GLTarget& t, int w, int h);

// The shader sources the backend links itself (the mesh and quad ones are linked by their programs).
extern const char* kFullscreenVS;
extern const char* kSkyVS;
extern const char* kSkyFS;
extern const char* kGlitchFS;
// defines go right after the version line of the fragment shader.
GLuint Link(const char* vs, const char* fs, const char* what, const char* defines = "");

// Uploads into a buffer that only grows, so streaming data does not allocate a fresh store each draw.
void Stream(GLenum target, GLsizeiptr& capacity, GLsizeiptr size, const void* data);

struct QuadVertex
{
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 clip;
};

struct Instance
{
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 color2;
};

// The quad vertex attributes of the bound vertex array, in the bound array buffer.
void QuadLayout();

constexpr glm::vec4 kNoClip(-1e30f, -1e30f, 1e30f, 1e30f);

inline glm::vec4 ToVec(const Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

// What a material asks of the draw.
struct Look
{
    bool lit = true;
    bool gradient = false;
    Color color = Color::white();
    Color color2 = Color::white();
    Texture* texture = nullptr;
    bool transparent = false;
    int queue = 2000;
};

} // namespace GLInternal

// Only the backend's own files include this header.
using namespace GLInternal;

struct GLRenderBackend::Impl
{
    std::function<void(unsigned, int, int)> present;
    std::function<void()> overlay;
    // The mesh shader with and without a texture, and with a gradient (sampling and interpolating nothing
    // more than a pixel needs is what software renderers are fast at).
    // Each program is linked on its first use (0 until then): a start-up screen needs few of them.
    struct MeshProgram
    {
        const char* defines = "";
        GLuint id = 0;
        GLint viewProj = -1, lit = -1, sun = -1, ambient = -1, tex = -1;
        void Make();
    };
    MeshProgram plainMesh{""}, texturedMesh{"#define TEXTURED 1\n"},
        gradientMesh{"#define TEXTURED 1\n#define GRADIENT 1\n"};
    // The camera's uniforms of the mesh programs, kept for a program linked while the camera draws.
    glm::mat4 meshViewProj{1.0f};
    glm::vec3 meshSun{0.0f}, meshAmbient{0.0f};
    void CameraUniforms(const MeshProgram& p);
    // Quads with and without mask rectangles (discarding keeps software renderers off their fast paths).
    struct QuadProgram
    {
        const char* defines = "";
        GLuint id = 0;
        GLint mvp = -1, tex = -1;
        void Make();
    };
    // Textured quads, and flat ones (plain colour: no texture to sample), each with and without masks.
    QuadProgram plainQuads{"#define TEXTURED 1\n"}, clippedQuads{"#define TEXTURED 1\n#define CLIPPED 1\n"},
        flatQuads{""}, flatClippedQuads{"#define CLIPPED 1\n"};
    static QuadProgram& Ready(QuadProgram& p)
    {
        if (!p.id)
            p.Make();
        return p;
    }
    void MakeSky();
    void MakeGlitch();
    bool quadClipped = false;
    GLuint skyProgram = 0, glitchProgram = 0;
    GLint skyInv = -1, skyOrtho = -1, skyHorizon = -1, skyTop = -1;
    GLint glitchSrc = -1, glitchIntensity = -1, glitchTime = -1;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0, quadVertexCapacity = 0, quadIndexCapacity = 0;
    unsigned id = g_nextBackend++;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint emptyVao = 0;
    GLuint white = 0;
    GLTarget screen;
    GLTarget scratch; // copy of a camera's picture for the glitch pass
    // Draft frames: asked for, whether the device rasterises in software (known once the screen is made),
    // and whether the next frame is to be drawn because the screen's resolution changed.
    bool draftAsked = false;
    int software = -1;
    bool resolutionChanged = false;
    GLTarget upscaled; // a draft screen at full size, for reading its pixels
    int drawCalls = 0;
    // Whether this frame's screen image was begun (cleared, or wholly covered by a camera's clear).
    bool screenStarted = false;
    // Some batch has objects to merge in the coming frames.
    bool merging = false;
    // The screen image holds the whole picture of the last frame; this frame draws only the screen's pixels of
    // `part` (x, y, width, height) and keeps the rest.
    bool screenKept = false;
    bool inPart = false;
    int part[4] = {0, 0, 0, 0};

    // Quads waiting to be drawn with one texture and one transform.
    std::vector<QuadVertex> quadVerts;
    std::vector<std::uint32_t> quadIndices;
    GLuint quadTexture = 0;
    glm::mat4 quadMatrix{1.0f};
    // Where the batch's texture has a white texel (glyph atlases), plain-colour quads join it there.

    // Setup, the screen's start and the camera loop: GLRenderBackend.cpp.
    Impl();
    ~Impl();
    void StartScreen(bool coveredByClear);
    // Drawing into the rectangle (x, y, w, h) of a target (`whole`: all of it); into the screen, only into the
    // frame's part of it when it draws a part.
    void Scissor(bool screenTarget, int x, int y, int w, int h, bool whole);
    void RenderCamera(Camera& cam);

    // Targets and textures: GLTargets.cpp.
    // The screen's pixels per target pixel: 2 for draft frames on a software rasteriser, else 1.
    int ScreenDivisor();
    // A rectangle of screen pixels in the screen target's pixels.
    void ToScreenTarget(int& x, int& y, int& w, int& h);
    GLTarget& EnsureScreen();
    void FreeOverlayTarget();
    GLuint OverlayTarget();
    GLTarget& EnsureTarget(RenderTexture& rt);
    GLuint TextureId(Texture* texture);

    // The screen image without its depth buffer, for what tests no depth (overlay canvases, the debug
    // overlay): software renderers draw flat 2D into a colour-only target on a much faster path.
    GLuint overlayFbo = 0;

    // Quads -----------------------------------------------------------------------------------------

    // Cameras ---------------------------------------------------------------------------------------

    struct Item
    {
        const Renderer* renderer = nullptr;
        std::uint64_t placement = 0;
        const Mesh* source = nullptr;
        GLMesh* mesh = nullptr;
        SpriteRenderer* sprite = nullptr;
        glm::mat4 model{1.0f};
        Look look;
        GLuint texture = 0;
        bool mirrored = false;
        int sortingOrder = 0;
        float distance = 0;
        // Drawing no pixel (wholly outside the view, shrunk to a point or placed nowhere): kept only so that a
        // merged run it belongs to stays as it is.
        bool culled = false;
        // Its matrix is finite (see Listed::placed): only such items give a merged run their triangles.
        bool placed = true;
    };

    // The visible renderers a culling mask lets through, in the order of all renderers, with each one's world
    // matrix as of its placement: made again only when the visible renderers are.
    struct Listed
    {
        Renderer* renderer = nullptr;
        std::uint64_t placement = 0;
        glm::mat4 model{1.0f};
        bool mirrored = false;
        // Every number of the matrix finite: one placed under a parent of no size can hold none, and such a
        // renderer has no pixel to draw.
        bool placed = true;
    };
    struct CameraList
    {
        std::uint64_t visible = 0; // the visible renderers' list version it was made from
        std::uint64_t used = 0;
        std::vector<Listed> entries;
    };
    std::unordered_map<unsigned, CameraList> cameraLists; // by culling mask
    CameraList& ListFor(unsigned cullingMask);
    void SweepCameraLists();

    // Meshes, instancing, sprites and quads: GLMeshes.cpp.
    GLMesh* EnsureMesh(const Mesh& mesh);
    // The item's program, linked (with the camera's uniforms) if this is its first use.
    const MeshProgram& ProgramFor(const Item& item);
    void DrawMeshes(const std::vector<const Item*>& run, std::vector<Instance>& instances);
    void FlushQuads();
    void UseQuadState(GLuint texture, const glm::mat4& matrix);
    void AddSprite(const Item& item, const glm::mat4& viewProj);

    // The sky and the post passes: GLPasses.cpp.
    void DrawSky(const Camera& cam, const glm::mat4& viewProj);
    void Glitch(const GLTarget& target, int vx, int vy, int vw, int vh, float intensity);

    // Reused from frame to frame.
    std::vector<Item> opaque, transparent;
    std::unordered_map<const Material*, std::pair<Look, GLuint>> looks;
    std::vector<const Item*> run, extras, single, inView;
    using Kind = std::tuple<const GLMesh*, GLuint, bool, bool, bool>;
    struct SortEntry
    {
        std::uint32_t kind;
        float distance;
        std::uint32_t index;
    };
    std::map<Kind, std::uint32_t> kindIndex; // the frame's kinds, in the order first seen
    std::vector<std::uint32_t> ranks;        // the rank of each kind in key order
    std::vector<SortEntry> sorted;
    std::vector<Instance> instances;
    std::vector<StaticBatchPart> parts;
    std::vector<StaticBatchVertex> batchVertices;
    std::vector<std::uint32_t> batchIndices;

    // Static batches ------------------------------------------------------------------------------

    // What an opaque mesh draw depends on, as last seen.
    struct Seen
    {
        std::uint64_t placement = 0;
        std::uint64_t upload = 0;
        glm::vec4 color{1.0f};
        std::uint64_t since = 0; // frame the values were first seen
        std::uint64_t frame = 0; // frame they were last seen
        bool Same(const Seen& o) const { return placement == o.placement && upload == o.upload && color == o.color; }
    };

    // One run of an opaque mesh as drawn by cameras of one culling mask: the objects that stayed put
    // are merged into one buffer; the rest are drawn instanced beside it.
    struct Batch
    {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        unsigned generation = g_generation;
        std::unordered_map<const Renderer*, Seen> seen;
        std::unordered_map<const Renderer*, Seen> members; // what the buffer holds
        std::uint64_t built = 0, used = 0;
        void Free()
        {
            if (vao && g_contextAlive && generation == g_generation) {
                glDeleteVertexArrays(1, &vao);
                glDeleteBuffers(1, &vbo);
                glDeleteBuffers(1, &ebo);
            }
            vao = vbo = ebo = 0;
            count = 0;
            members.clear();
        }
        ~Batch() { Free(); }
    };
    using BatchKey = std::tuple<const GLMesh*, GLuint, bool, bool, unsigned>;
    std::map<BatchKey, std::unique_ptr<Batch>> batches;
    std::uint64_t frame = 1;
    // Runs shorter than this are drawn instanced only.
    static constexpr std::size_t kBatchMin = 32;
    // Frames an object keeps still before it joins a batch, and frames between two rebuilds of one.
    static constexpr std::uint64_t kSettle = 2, kRebuildGap = 10;
    static constexpr std::size_t kBatchMaxVertices = std::size_t(1) << 22;

    // Static batches: GLBatches.cpp.
    void DrawRun(const std::vector<const Item*>& items, unsigned cullingMask, const glm::vec3& eye);
    void Rebuild(Batch& b, const std::vector<const Item*>& items, const glm::vec3& eye);
    void SweepBatches();

    // Canvases --------------------------------------------------------------------------------------

    // A graphic as this frame's walk of a canvas found it: everything its vertices depend on.
    struct Found
    {
        UI::Graphic* graphic = nullptr;
        std::uint64_t mesh = 0, placement = 0;
        glm::vec4 tint{1.0f};
        glm::vec4 clip{0.0f};
        GLuint texture = 0; // 0: plain colour
        bool operator==(const Found& o) const
        {
            return graphic == o.graphic && mesh == o.mesh && placement == o.placement && tint == o.tint &&
                   clip == o.clip && texture == o.texture;
        }
    };

    // A graphic's triangles in the canvas's vertex list, with what its draw needs.
    struct Piece
    {
        std::uint32_t first = 0, count = 0; // in pieceIndices
        GLuint texture = 0;                 // 0: plain colour
        bool blend = true;                  // false: every vertex opaque and nothing sampled
        bool clipped = false;
        glm::vec2 lo{0.0f}, hi{0.0f}; // bounds in root canvas space
        int level = 0;
        bool SameDraw(const Piece& o) const { return texture == o.texture && blend == o.blend; }
        bool Overlaps(const Piece& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    };

    // A root canvas's vertices in buffers of its own and its draws, as last built: drawn again as they
    // are while the walk finds the same graphics with the same meshes, placements, tints and masks.
    struct CanvasMesh
    {
        struct Draw
        {
            GLuint texture = 0;
            bool blend = true, clipped = false;
            std::size_t first = 0, count = 0; // in the index buffer
        };
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizeiptr vertexCapacity = 0, indexCapacity = 0;
        unsigned generation = g_generation;
        bool built = false;
        std::uint64_t rootPlacement = 0;
        std::uint64_t used = 0;
        std::vector<Found> found;
        std::vector<Draw> draws;
        CanvasMesh()
        {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ebo);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
            QuadLayout();
            glBindVertexArray(0);
        }
        CanvasMesh(const CanvasMesh&) = delete;
        CanvasMesh& operator=(const CanvasMesh&) = delete;
        ~CanvasMesh()
        {
            if (g_contextAlive && generation == g_generation) {
                glDeleteVertexArrays(1, &vao);
                glDeleteBuffers(1, &vbo);
                glDeleteBuffers(1, &ebo);
            }
        }
    };
    std::unordered_map<const UI::Canvas*, std::unique_ptr<CanvasMesh>> canvasMeshes;
    std::vector<Found> found;
    glm::mat4 walkToRoot{1.0f}; // world to the walked canvas's root space
    std::vector<Piece> pieces;
    std::vector<std::uint32_t> pieceIndices;
    std::vector<std::uint32_t> pieceOrder;
    // Past this many graphics in one canvas only neighbours in hierarchy order share draws.
    static constexpr std::size_t kReorderMax = 2048;

    // Only pieces that share a cell of a grid over the canvas can overlap, so each piece is checked
    // against those alone.
    static constexpr int kCells = 32;
    std::vector<std::vector<std::uint32_t>> cells = std::vector<std::vector<std::uint32_t>>(kCells * kCells);
    std::vector<std::uint32_t> checked;

    // Canvases: GLCanvases.cpp.
    static glm::mat4 ScreenMatrix(const UI::Canvas& canvas, float w, float h);
    void SweepCanvasMeshes();
    void DrawCanvas(UI::Canvas& root, const glm::mat4& rootToClip);
    void Walk(SceneObject& object, glm::vec4 clip, float groupAlpha);
    void Note(UI::Graphic& g, const glm::vec4& clip, float alpha);
    void Build(CanvasMesh& cm, const glm::mat4& toRoot);
    void AddPiece(const Found& f, const glm::mat4& toRoot);
    void AssignLevels();
    static bool IsOverlay(const UI::Canvas& canvas);
    void DrawOverlayCanvases();
};

} // namespace Engine
