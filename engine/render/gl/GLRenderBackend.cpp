#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Device objects belong to the context generation that made them.
unsigned g_generation = 1;
bool g_contextAlive = true;
// Vertex arrays point at their backend's instance buffer: a mesh is set up again for a new backend.
unsigned g_nextBackend = 1;
// Stamps of mesh uploads, never repeated: a static batch knows the geometry it was built from.
std::uint64_t g_nextUpload = 1;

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

bool CreateTarget(GLTarget& t, int w, int h)
{
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return ok;
}

// Makes the target again when it has no framebuffer yet or another size.
void FitTarget(GLTarget& t, int w, int h)
{
    if (t.fbo != 0 && t.width == w && t.height == h)
        return;
    t.Free();
    t.generation = g_generation;
    CreateTarget(t, w, h);
}

const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iColor2;
uniform mat4 uViewProj;
uniform int uLit;
uniform vec3 uSun;
uniform vec3 uAmbient;
// Lit per vertex: what each pixel interpolates is one colour (and what a texture or gradient needs).
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef GRADIENT
out vec4 vColor2;
#endif
void main()
{
    gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
    vec3 light = vec3(1.0);
    vec3 n = mat3(iModel) * aNormal;
    if (uLit == 1 && dot(n, n) > 0.0001)
        light = uAmbient + (vec3(1.0) - uAmbient) * max(dot(normalize(n), -uSun), 0.0);
    vColor = aColor * iColor * vec4(light, 1.0);
#ifdef TEXTURED
    vUV = aUV;
#endif
#ifdef GRADIENT
    vColor2 = aColor * iColor2 * vec4(light, 1.0);
#endif
}
)";

const char* kMeshFS = R"(#version 330 core
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
#ifdef GRADIENT
in vec4 vColor2;
#endif
out vec4 oColor;
void main()
{
#ifdef GRADIENT
    vec4 c = mix(vColor, vColor2, clamp(vUV.y, 0.0, 1.0));
#else
    vec4 c = vColor;
#endif
#ifdef TEXTURED
    c *= texture(uTex, vUV);
#endif
    oColor = c;
}
)";

const char* kQuadVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
out vec2 vPos;
out vec4 vClip;
void main()
{
    gl_Position = uMVP * vec4(aPos, 1.0);
    vUV = aUV;
    vColor = aColor;
    vPos = aPos.xy;
    vClip = aClip;
}
)";

const char* kQuadFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec2 vPos;
in vec4 vClip;
uniform sampler2D uTex;
out vec4 oColor;
void main()
{
#ifdef CLIPPED
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x >= vClip.z || vPos.y >= vClip.w)
        discard;
#endif
#ifdef TEXTURED
    oColor = vColor * texture(uTex, vUV);
#else
    oColor = vColor;
#endif
}
)";

// A triangle covering the viewport, with its position in normalised device coordinates.
const char* kFullscreenVS = R"(#version 330 core
out vec2 vNdc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky's vertex stage: the view ray from near to far plane is linear across the screen, so it is found at the
// corners and only normalised per pixel.
const char* kSkyVS = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform int uOrtho;
out vec3 vRay;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    if (uOrtho == 1) {
        vRay = vec3(0.0, p.y * 0.5 + 0.5, 0.0);
    } else {
        vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
        vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
        vRay = b.xyz / b.w - a.xyz / a.w;
    }
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFS = R"(#version 330 core
in vec3 vRay;
uniform int uOrtho;
uniform vec4 uHorizon;
uniform vec4 uTop;
out vec4 oColor;
void main()
{
    float t = uOrtho == 1 ? vRay.y : clamp(normalize(vRay).y, 0.0, 1.0);
    oColor = mix(uHorizon, uTop, t);
}
)";

const char* kGlitchFS = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uSrc;
uniform float uIntensity;
uniform float uTime;
out vec4 oColor;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main()
{
    vec2 uv = vNdc * 0.5 + 0.5;
    float band = floor(uv.y * 24.0);
    float n = Hash(band * 12.9898 + floor(uTime * 12.0) * 78.233);
    float shift = n > 1.0 - 0.4 * uIntensity ? (n - 0.5) * 0.15 * uIntensity : 0.0;
    uv.x += shift;
    float split = 0.012 * uIntensity;
    vec4 c = texture(uSrc, uv);
    oColor = vec4(texture(uSrc, uv + vec2(split, 0.0)).r, c.g, texture(uSrc, uv - vec2(split, 0.0)).b, c.a);
}
)";

// Throws with the driver's log, having deleted the object, when a shader or program step failed.
template <typename GetStatus, typename GetLog, typename Delete>
void Check(GLuint object, GLenum step, GetStatus getStatus, GetLog getLog, Delete destroy, const char* what,
           const char* failed)
{
    GLint ok = 0;
    getStatus(object, step, &ok);
    if (ok)
        return;
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    destroy(object);
    throw std::runtime_error(std::string("shader ") + what + failed + log);
}

GLuint Compile(GLenum kind, const char* source, const char* what)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    Check(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, what, " does not compile: ");
    return s;
}

// defines go right after the version line of the fragment shader.
GLuint Link(const char* vs, const char* fs, const char* what, const char* defines = "")
{
    // The defines go after the version line of both stages.
    std::string vertex(vs), fragment(fs);
    vertex.insert(vertex.find('\n') + 1, defines);
    fragment.insert(fragment.find('\n') + 1, defines);
    GLuint v = Compile(GL_VERTEX_SHADER, vertex.c_str(), what), f = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), what);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    Check(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, what, " does not link: ");
    return p;
}

// Uploads into a buffer that only grows, so streaming data does not allocate a fresh store each draw.
void Stream(GLenum target, GLsizeiptr& capacity, GLsizeiptr size, const void* data)
{
    if (size > capacity) {
        capacity = std::max<GLsizeiptr>(size, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, size, data);
}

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
void QuadLayout()
{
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

constexpr glm::vec4 kNoClip(-1e30f, -1e30f, 1e30f, 1e30f);

glm::vec4 ToVec(const Color& c)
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
    if (m->HasProperty("_Color2"))
        look.color2 = m->GetColor("_Color2");
    else
        look.color2 = look.color;
    look.texture = m->mainTexture().get();
    look.queue = m->renderQueue();
    look.transparent = look.queue >= 2500 || look.color.a < 0.999f || (look.gradient && look.color2.a < 0.999f) ||
                       shader.rfind("Sprites/", 0) == 0 || shader.rfind("UI/", 0) == 0;
    return look;
}

// The object's mesh filter: the exact type first, which spares a cast per component.
const MeshFilter* MeshFilterOf(const SceneObject& o)
{
    for (const auto& owned : o.components()) {
        const Component& c = *owned;
        if (typeid(c) == typeid(MeshFilter))
            return c.IsAlive() ? static_cast<const MeshFilter*>(&c) : o.GetComponent<MeshFilter>();
    }
    return o.GetComponent<MeshFilter>();
}

} // namespace

struct GLRenderBackend::Impl
{
    std::function<void(unsigned, int, int)> present;
    std::function<void()> overlay;
    // The mesh shader with and without a texture, and with a gradient (sampling and interpolating nothing
    // more than a pixel needs is what software renderers are fast at).
    struct MeshProgram
    {
        GLuint id = 0;
        GLint viewProj = -1, lit = -1, sun = -1, ambient = -1, tex = -1;
        void Make(const char* defines)
        {
            id = Link(kMeshVS, kMeshFS, "mesh", defines);
            viewProj = glGetUniformLocation(id, "uViewProj");
            lit = glGetUniformLocation(id, "uLit");
            sun = glGetUniformLocation(id, "uSun");
            ambient = glGetUniformLocation(id, "uAmbient");
            tex = glGetUniformLocation(id, "uTex");
        }
    };
    MeshProgram plainMesh, texturedMesh, gradientMesh;
    // Quads with and without mask rectangles (discarding keeps software renderers off their fast paths).
    struct QuadProgram
    {
        GLuint id = 0;
        GLint mvp = -1, tex = -1;
        void Make(const char* defines)
        {
            id = Link(kQuadVS, kQuadFS, "quad", defines);
            mvp = glGetUniformLocation(id, "uMVP");
            tex = glGetUniformLocation(id, "uTex");
        }
    };
    // Textured quads, and flat ones (plain colour: no texture to sample), each with and without masks.
    QuadProgram plainQuads, clippedQuads, flatQuads, flatClippedQuads;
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
    int drawCalls = 0;
    // Whether this frame's screen image was begun (cleared, or wholly covered by a camera's clear).
    bool screenStarted = false;
    // Some batch has objects to merge in the coming frames.
    bool merging = false;

    // Quads waiting to be drawn with one texture and one transform.
    std::vector<QuadVertex> quadVerts;
    std::vector<std::uint32_t> quadIndices;
    GLuint quadTexture = 0;
    glm::mat4 quadMatrix{1.0f};
    // Where the batch's texture has a white texel (glyph atlases), plain-colour quads join it there.

    Impl()
    {
        plainMesh.Make("");
        texturedMesh.Make("#define TEXTURED 1\n");
        gradientMesh.Make("#define TEXTURED 1\n#define GRADIENT 1\n");
        plainQuads.Make("#define TEXTURED 1\n");
        clippedQuads.Make("#define TEXTURED 1\n#define CLIPPED 1\n");
        flatQuads.Make("");
        flatClippedQuads.Make("#define CLIPPED 1\n");
        skyProgram = Link(kSkyVS, kSkyFS, "skybox");
        glitchProgram = Link(kFullscreenVS, kGlitchFS, "glitch");
        skyInv = glGetUniformLocation(skyProgram, "uInvViewProj");
        skyOrtho = glGetUniformLocation(skyProgram, "uOrtho");
        skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
        skyTop = glGetUniformLocation(skyProgram, "uTop");
        glitchSrc = glGetUniformLocation(glitchProgram, "uSrc");
        glitchIntensity = glGetUniformLocation(glitchProgram, "uIntensity");
        glitchTime = glGetUniformLocation(glitchProgram, "uTime");
        glGenBuffers(1, &instanceBuffer);

        glGenVertexArrays(1, &quadVao);
        glBindVertexArray(quadVao);
        glGenBuffers(1, &quadVbo);
        glGenBuffers(1, &quadEbo);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
        QuadLayout();
        glBindVertexArray(0);
        glGenVertexArrays(1, &emptyVao);

        const std::uint32_t px = 0xffffffffu;
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }

    ~Impl()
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
    void StartScreen(bool coveredByClear)
    {
        if (screenStarted)
            return;
        screenStarted = true;
        if (coveredByClear)
            return;
        GLTarget& s = EnsureScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        // Stencil too: clearing depth alone keeps the stencil bits, a much slower masked fill.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    GLTarget& EnsureScreen()
    {
        int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
        if (screen.fbo == 0 || screen.width != w || screen.height != h)
            FreeOverlayTarget();
        FitTarget(screen, w, h);
        return screen;
    }

    // The screen image without its depth buffer, for what tests no depth (overlay canvases, the debug
    // overlay): software renderers draw flat 2D into a colour-only target on a much faster path.
    GLuint overlayFbo = 0;

    void FreeOverlayTarget()
    {
        if (overlayFbo && g_contextAlive)
            glDeleteFramebuffers(1, &overlayFbo);
        overlayFbo = 0;
    }

    GLuint OverlayTarget()
    {
        GLTarget& s = EnsureScreen();
        if (overlayFbo == 0) {
            glGenFramebuffers(1, &overlayFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                FreeOverlayTarget();
                return s.fbo;
            }
        }
        return overlayFbo;
    }

    GLTarget& EnsureTarget(RenderTexture& rt)
    {
        auto* t = dynamic_cast<GLTarget*>(rt.gpu());
        if (!t || t->generation != g_generation || t->width != rt.width() || t->height != rt.height()) {
            auto fresh = std::make_unique<GLTarget>();
            if (!CreateTarget(*fresh, rt.width(), rt.height()))
                Debug::LogError("Render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                                " cannot be drawn into");
            t = fresh.get();
            rt.SetGpu(std::move(fresh));
            rt.Create();
        }
        return *t;
    }

    GLuint TextureId(Texture* texture)
    {
        if (!texture)
            return white;
        if (auto* rt = dynamic_cast<RenderTexture*>(texture))
            return EnsureTarget(*rt).color;
        auto* t2 = dynamic_cast<Texture2D*>(texture);
        if (!t2)
            return white;
        auto* g = dynamic_cast<GLTexture*>(t2->gpu());
        if (!g || g->generation != g_generation) {
            auto fresh = std::make_unique<GLTexture>();
            glGenTextures(1, &fresh->tex);
            g = fresh.get();
            t2->SetGpu(std::move(fresh));
        }
        if (g->version != t2->version()) {
            g->version = t2->version();
            glBindTexture(GL_TEXTURE_2D, g->tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->GetPixels32().data());
            GLint filter = t2->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            GLint wrap = t2->wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                         : t2->wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                     : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return g->tex;
    }

    GLMesh* EnsureMesh(const Mesh& mesh)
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
            constexpr GLsizei stride = 36;
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const auto istride = static_cast<GLsizei>(sizeof(Instance));
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
                glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, istride,
                                      reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<std::size_t>(c)));
                glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
            }
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(offsetof(Instance, color)));
            glVertexAttribDivisor(8, 1);
            glEnableVertexAttribArray(9);
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(offsetof(Instance, color2)));
            glVertexAttribDivisor(9, 1);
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
                glm::vec3 normal = n.empty() ? glm::vec3(0.0f) : n[i];
                glm::vec2 t = uv.empty() ? glm::vec2(0.0f) : uv[i];
                Color32 c = col.empty() ? Color32{255, 255, 255, 255} : col[i];
                std::memcpy(p, &v[i], 12);
                std::memcpy(p + 12, &normal, 12);
                std::memcpy(p + 24, &t, 8);
                std::memcpy(p + 32, &c, 4);
            }
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * 4),
                         mesh.triangles().data(), GL_STATIC_DRAW);
            glBindVertexArray(0);
            g->count = static_cast<GLsizei>(mesh.triangles().size());
            g->upload = g_nextUpload++;
        }
        return g;
    }

    // Quads -----------------------------------------------------------------------------------------

    void FlushQuads()
    {
        if (quadIndices.empty())
            return;
        const QuadProgram& p = quadClipped ? clippedQuads : plainQuads;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(quadMatrix));
        glUniform1i(p.tex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, quadTexture);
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

    void UseQuadState(GLuint texture, const glm::mat4& matrix)
    {
        if (!quadIndices.empty() && (texture != quadTexture || matrix != quadMatrix))
            FlushQuads();
        quadTexture = texture;
        quadMatrix = matrix;
    }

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
    };
    const MeshProgram& ProgramFor(const Item& item) const
    {
        return item.look.gradient ? gradientMesh : item.texture == white ? plainMesh : texturedMesh;
    }

    // Reused from frame to frame.
    std::vector<Item> opaque, transparent;
    std::unordered_map<const Material*, std::pair<Look, GLuint>> looks;
    std::vector<const Item*> run, extras, single;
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

    void DrawRun(const std::vector<const Item*>& items, unsigned cullingMask, const glm::vec3& eye)
    {
        const Item& first = *items.front();
        if (items.size() < kBatchMin || first.look.gradient || !first.source ||
            first.source->vertices().size() * items.size() > kBatchMaxVertices) {
            DrawMeshes(items, instances);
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

        if (b.count > 0 && (valid || b.built == frame)) {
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
            DrawMeshes(extras, instances);
    }

    // Merges the run's settled objects, nearest to the eye first (hidden pixels then cost only their depth
    // test); the others stay in extras.
    void Rebuild(Batch& b, const std::vector<const Item*>& items, const glm::vec3& eye)
    {
        parts.clear();
        extras.clear();
        b.members.clear();
        for (const Item* it : items) {
            const Seen& s = b.seen[it->renderer];
            if (frame - s.since >= kSettle) {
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
    void SweepBatches()
    {
        for (auto i = batches.begin(); i != batches.end();)
            i = frame - i->second->used > 120 ? batches.erase(i) : std::next(i);
    }

    void DrawMeshes(const std::vector<const Item*>& run, std::vector<Instance>& instances)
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

    void AddSprite(const Item& item, const glm::mat4& viewProj)
    {
        SpriteRenderer& sr = *item.sprite;
        const Sprite& s = *sr.sprite();
        float ppu = s.pixelsPerUnit() > 0 ? s.pixelsPerUnit() : 100.0f;
        glm::vec2 lo = -s.pivot() / ppu, hi = lo + s.rect().size() / ppu;
        glm::vec2 uvLo(0.0f), uvHi(1.0f);
        if (s.texture() && s.texture()->width() > 0 && s.texture()->height() > 0) {
            glm::vec2 tex(static_cast<float>(s.texture()->width()), static_cast<float>(s.texture()->height()));
            uvLo = s.rect().position() / tex;
            uvHi = (s.rect().position() + s.rect().size()) / tex;
        }
        if (sr.flipX())
            std::swap(uvLo.x, uvHi.x);
        if (sr.flipY())
            std::swap(uvLo.y, uvHi.y);
        glm::vec4 tint = ToVec(sr.color());
        glm::vec4 bottom = tint * ToVec(item.look.color), top = tint * ToVec(item.look.color2);
        UseQuadState(item.texture, viewProj);
        auto base = static_cast<std::uint32_t>(quadVerts.size());
        auto corner = [&](float x, float y, float u, float v, const glm::vec4& c) {
            quadVerts.push_back({glm::vec3(item.model * glm::vec4(x, y, 0, 1)), {u, v}, c, kNoClip});
        };
        corner(lo.x, lo.y, uvLo.x, uvLo.y, bottom);
        corner(lo.x, hi.y, uvLo.x, uvHi.y, top);
        corner(hi.x, hi.y, uvHi.x, uvHi.y, top);
        corner(hi.x, lo.y, uvHi.x, uvLo.y, bottom);
        quadIndices.insert(quadIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }

    void DrawSky(const Camera& cam, const glm::mat4& viewProj)
    {
        const auto& sky = RenderSettings::skybox();
        Color horizon = sky->HasProperty("_Color") ? sky->GetColor("_Color") : cam.backgroundColor();
        Color top = sky->HasProperty("_Color2") ? sky->GetColor("_Color2") : horizon;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(skyInv, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform1i(skyOrtho, cam.orthographic() ? 1 : 0);
        glUniform4fv(skyHorizon, 1, glm::value_ptr(ToVec(horizon)));
        glUniform4fv(skyTop, 1, glm::value_ptr(ToVec(top)));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++drawCalls;
    }

    void Glitch(const GLTarget& target, int vx, int vy, int vw, int vh, float intensity)
    {
        FitTarget(scratch, target.width, target.height);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch.fbo);
        glBlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glEnable(GL_SCISSOR_TEST);
        glViewport(vx, vy, vw, vh);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(glitchProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scratch.color);
        // The copy sits in the scratch image's lower-left corner: sample only that part.
        glUniform1i(glitchSrc, 0);
        glUniform1f(glitchIntensity, intensity);
        glUniform1f(glitchTime, Time::time());
        glBindVertexArray(emptyVao);
        // Scale the copy's uv through the viewport: draw with a viewport the size of the scratch image.
        glViewport(vx, vy, scratch.width, scratch.height);
        glScissor(vx, vy, vw, vh);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glViewport(vx, vy, vw, vh);
        ++drawCalls;
    }

    void RenderCamera(Camera& cam)
    {
        GLTarget& target = cam.targetTexture() ? EnsureTarget(*cam.targetTexture()) : EnsureScreen();
        Rect pr = cam.pixelRect();
        int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
        int vw = static_cast<int>(std::lround(pr.width)), vh = static_cast<int>(std::lround(pr.height));
        if (vw <= 0 || vh <= 0)
            return;
        // A full-target clear without scissor takes the driver's fast path.
        const bool whole = vx == 0 && vy == 0 && vw == target.width && vh == target.height;
        if (!cam.targetTexture())
            StartScreen(whole && (cam.clearFlags() == CameraClearFlags::SolidColor ||
                                  cam.clearFlags() == CameraClearFlags::Skybox));
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(vx, vy, vw, vh);
        if (whole) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
        }
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
        Color bg = cam.backgroundColor();
        switch (cam.clearFlags()) {
        case CameraClearFlags::Skybox:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (RenderSettings::skybox())
                DrawSky(cam, viewProj);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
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
        const Mesh* lastSource = nullptr;
        GLMesh* lastMesh = nullptr;
        const Material* lastMaterial = nullptr;
        const std::pair<Look, GLuint>* lastLook = nullptr;
        for (Renderer* r : RenderSystem::Get().renderers()) {
            if (!r->isVisible())
                continue;
            int layer = r->gameObject().layer();
            if (layer < 0 || layer > 31 || (cam.cullingMask() & (1 << layer)) == 0)
                continue;
            Item item;
            item.renderer = r;
            item.placement = r->transform().placementVersion();
            item.model = r->transform().localToWorldMatrix();
            item.sortingOrder = r->sortingOrder();
            const auto& materials = r->sharedMaterials();
            const Material* material = materials.empty() ? nullptr : materials.front().get();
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
            item.look = cached->first;
            if (auto* sr = r->AsSpriteRenderer()) {
                if (!sr->sprite())
                    continue;
                item.sprite = sr;
                item.look.lit = false;
                item.texture = TextureId(sr->sprite()->texture().get());
                item.look.transparent = true;
            } else {
                const MeshFilter* filter = MeshFilterOf(r->gameObject());
                if (!filter || !filter->sharedMesh())
                    continue;
                item.source = filter->sharedMesh().get();
                if (const Mesh* low = item.source->lowDetail().get(); low && !low->vertices().empty()) {
                    const Bounds& b = item.source->bounds();
                    glm::vec3 centre(item.model * glm::vec4(b.center, 1.0f));
                    float scale =
                        std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                  glm::length(glm::vec3(item.model[2]))});
                    float depth = cam.orthographic() ? 1.0f : -(view * glm::vec4(centre, 1.0f)).z;
                    if (depth > 0 &&
                        glm::length(b.extents) * scale * pixelsPerUnit / depth < item.source->lowDetailBelow())
                        item.source = low;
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
                item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
            }
            item.distance = -(view * item.model[3]).z;
            (item.look.transparent ? transparent : opaque).push_back(item);
        }

        glm::vec3 sun = RenderSettings::sunDirection();
        Color amb = RenderSettings::ambientLight();
        for (const MeshProgram* p : {&plainMesh, &texturedMesh, &gradientMesh}) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3f(p->sun, sun.x, sun.y, sun.z);
            glUniform3f(p->ambient, amb.r, amb.g, amb.b);
            glUniform1i(p->tex, 0);
        }

        // Opaque meshes: one instanced draw per mesh, texture and shading.
        const glm::vec3 eye = cam.transform().position();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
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
                lastIndex = kindIndex.try_emplace(k, static_cast<std::uint32_t>(kindIndex.size())).first->second;
            }
            sorted.push_back({lastIndex, item.distance, static_cast<std::uint32_t>(i)});
        }
        ranks.resize(kindIndex.size());
        std::uint32_t rank = 0;
        for (const auto& [k, index] : kindIndex)
            ranks[index] = rank++;
        for (SortEntry& e : sorted)
            e.kind = ranks[e.kind];
        std::sort(sorted.begin(), sorted.end(), [](const SortEntry& a, const SortEntry& b) {
            if (a.kind != b.kind)
                return a.kind < b.kind;
            if (a.distance != b.distance)
                return a.distance < b.distance;
            return a.index < b.index;
        });
        run.clear();
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            run.push_back(&opaque[sorted[i].index]);
            if (i + 1 == sorted.size() || sorted[i + 1].kind != sorted[i].kind) {
                DrawRun(run, cam.cullingMask(), eye);
                run.clear();
            }
        }

        // Transparent meshes and sprites: back to front, blended, depth kept.
        std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
            if (a.look.queue != b.look.queue)
                return a.look.queue < b.look.queue;
            if (a.sortingOrder != b.sortingOrder)
                return a.sortingOrder < b.sortingOrder;
            return a.distance > b.distance;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) {
            if (item.sprite) {
                glDisable(GL_CULL_FACE);
                AddSprite(item, viewProj);
                continue;
            }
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
                if (layer < 0 || layer > 31 || (cam.cullingMask() & (1 << layer)) == 0)
                    continue;
                glEnable(GL_DEPTH_TEST);
                DrawCanvas(*canvas, viewProj * canvas->transform().localToWorldMatrix());
            } else if (canvas->renderMode == UI::RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() == &cam) {
                glDisable(GL_DEPTH_TEST);
                DrawCanvas(*canvas, ScreenMatrix(*canvas, pr.width, pr.height));
            }
        }

        if (auto* glitch = cam.gameObject().GetComponent<GlitchEffect>();
            glitch && glitch->isActiveAndEnabled() && glitch->intensity() > 0)
            Glitch(target, vx, vy, vw, vh, glitch->intensity());

        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    // Canvases --------------------------------------------------------------------------------------

    // Root canvas coordinates to clip space on a screen of w x h pixels.
    static glm::mat4 ScreenMatrix(const UI::Canvas& canvas, float w, float h)
    {
        glm::mat4 m = glm::ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f);
        m = glm::translate(m, glm::vec3(w * 0.5f, h * 0.5f, 0.0f));
        return glm::scale(m, glm::vec3(canvas.scaleFactor(), canvas.scaleFactor(), 1.0f));
    }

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

    // Canvases no camera drew for a while give their buffers back.
    void SweepCanvasMeshes()
    {
        for (auto i = canvasMeshes.begin(); i != canvasMeshes.end();)
            i = frame - i->second->used > 120 ? canvasMeshes.erase(i) : std::next(i);
    }

    // The canvas's graphics in one vertex upload and as few draws as keep the picture, built again only
    // when something they depend on changed.
    void DrawCanvas(UI::Canvas& root, const glm::mat4& rootToClip)
    {
        FlushQuads();
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        found.clear();
        walkToRoot = root.transform().worldToLocalMatrix();
        SceneObject& top = root.gameObject();
        Walk(top, kNoClip, top.parent() ? UI::CanvasGroup::InheritedAlpha(*top.parent()) : 1.0f);
        auto& slot = canvasMeshes[&root];
        if (!slot || slot->generation != g_generation)
            slot = std::make_unique<CanvasMesh>();
        CanvasMesh& cm = *slot;
        cm.used = frame;
        const std::uint64_t rootPlacement = root.transform().placementVersion();
        if (!cm.built || cm.rootPlacement != rootPlacement || cm.found != found) {
            Build(cm, walkToRoot);
            cm.rootPlacement = rootPlacement;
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
                d.texture ? (d.clipped ? clippedQuads : plainQuads) : (d.clipped ? flatClippedQuads : flatQuads);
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
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                } else {
                    glDisable(GL_BLEND);
                }
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(d.first * sizeof(std::uint32_t)));
            ++drawCalls;
        }
        glBindVertexArray(0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Goes over the canvas's objects in drawing order, noting every graphic that would draw.
    // groupAlpha: what the canvas groups above the object multiply to.
    void Walk(SceneObject& object, glm::vec4 clip, float groupAlpha)
    {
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
                if (group->enabled() && !ignoreParents) {
                    alpha *= group->alpha();
                    ignoreParents = group->ignoreParentGroups;
                }
            } else if (auto* m = dynamic_cast<UI::RectMask2D*>(c.get())) {
                mask = mask ? mask : m;
            }
        }
        if (!ignoreParents)
            alpha *= groupAlpha;
        if (mask && mask->enabled()) {
            if (auto* rt = dynamic_cast<UI::RectTransform*>(&object.transform())) {
                Rect r = rt->rect();
                glm::mat4 m = walkToRoot * rt->localToWorldMatrix();
                glm::vec2 lo(1e30f), hi(-1e30f);
                for (glm::vec2 c : {r.position(), glm::vec2(r.xMax(), r.y), glm::vec2(r.x, r.yMax()),
                                    glm::vec2(r.xMax(), r.yMax())}) {
                    glm::vec2 p(m * glm::vec4(c, 0, 1));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                clip = glm::vec4(std::max(clip.x, lo.x), std::max(clip.y, lo.y), std::min(clip.z, hi.x),
                                 std::min(clip.w, hi.y));
            }
        }
        if (graphic && graphic->isActiveAndEnabled())
            Note(*graphic, clip, alpha);
        for (SceneObject* child : object.children())
            Walk(*child, clip, alpha);
    }

    void Note(UI::Graphic& g, const glm::vec4& clip, float alpha)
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
    void Build(CanvasMesh& cm, const glm::mat4& toRoot)
    {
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
            for (std::size_t i = 0; i < pieces.size(); ++i)
                pieces[i].level = i == 0 ? 0 : pieces[i - 1].level + (pieces[i].SameDraw(pieces[i - 1]) ? 0 : 1);
        }
        pieceOrder.resize(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieceOrder[i] = static_cast<std::uint32_t>(i);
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
            for (; k < pieceOrder.size() && pieces[pieceOrder[k]].SameDraw(head); ++k) {
                const Piece& p = pieces[pieceOrder[k]];
                quadIndices.insert(quadIndices.end(), pieceIndices.begin() + p.first,
                                   pieceIndices.begin() + p.first + p.count);
                d.clipped = d.clipped || p.clipped;
            }
            d.count = quadIndices.size() - d.first;
            cm.draws.push_back(d);
        }
        glBindVertexArray(cm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cm.vbo);
        Stream(GL_ARRAY_BUFFER, cm.vertexCapacity, static_cast<GLsizeiptr>(quadVerts.size() * sizeof(QuadVertex)),
               quadVerts.data());
        Stream(GL_ELEMENT_ARRAY_BUFFER, cm.indexCapacity, static_cast<GLsizeiptr>(quadIndices.size() * 4),
               quadIndices.data());
        glBindVertexArray(0);
        quadVerts.clear();
        quadIndices.clear();
    }

    void AddPiece(const Found& f, const glm::mat4& toRoot)
    {
        const UI::VertexHelper& vh = f.graphic->mesh();
        Piece piece;
        piece.texture = f.texture;
        piece.clipped = f.clip != kNoClip;
        piece.first = static_cast<std::uint32_t>(pieceIndices.size());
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
        for (int i : vh.indices())
            if (i >= 0 && i < vh.currentVertCount())
                pieceIndices.push_back(base + static_cast<std::uint32_t>(i));
        piece.count = static_cast<std::uint32_t>(pieceIndices.size()) - piece.first;
        if (piece.count == 0)
            return;
        piece.blend = !opaque;
        piece.lo = glm::max(lo, glm::vec2(f.clip.x, f.clip.y));
        piece.hi = glm::min(hi, glm::vec2(f.clip.z, f.clip.w));
        if (!(piece.lo.x < piece.hi.x && piece.lo.y < piece.hi.y)) {
            pieceIndices.resize(piece.first); // wholly masked or of no area: nothing to draw
            return;
        }
        pieces.push_back(piece);
    }

    // Only pieces that share a cell of a grid over the canvas can overlap, so each piece is checked
    // against those alone.
    static constexpr int kCells = 32;
    std::vector<std::vector<std::uint32_t>> cells = std::vector<std::vector<std::uint32_t>>(kCells * kCells);
    std::vector<std::uint32_t> checked;

    void AssignLevels()
    {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const Piece& p : pieces) {
            lo = glm::min(lo, p.lo);
            hi = glm::max(hi, p.hi);
        }
        const glm::vec2 size = glm::max((hi - lo) / static_cast<float>(kCells), glm::vec2(1e-6f));
        auto cell = [](float v, float from, float step) {
            const float c = (v - from) / step;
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
                    in.push_back(static_cast<std::uint32_t>(i));
                }
        }
    }

    static bool IsOverlay(const UI::Canvas& canvas)
    {
        return canvas.isActiveAndEnabled() &&
               (canvas.renderMode == UI::RenderMode::ScreenSpaceOverlay ||
                (canvas.renderMode == UI::RenderMode::ScreenSpaceCamera && !canvas.worldCamera));
    }

    void DrawOverlayCanvases()
    {
        const auto& roots = UI::Canvas::RootCanvases();
        const bool any = std::any_of(roots.begin(), roots.end(), [](UI::Canvas* c) { return IsOverlay(*c); });
        GLTarget& s = EnsureScreen();
        if (!screenStarted) {
            // No camera drew this frame: nothing reads the depth buffer, so only the colour is cleared.
            screenStarted = true;
            glBindFramebuffer(GL_FRAMEBUFFER, OverlayTarget());
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (!any)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, OverlayTarget());
        glViewport(0, 0, s.width, s.height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        for (UI::Canvas* canvas : roots)
            if (IsOverlay(*canvas))
                DrawCanvas(*canvas, ScreenMatrix(*canvas, static_cast<float>(s.width), static_cast<float>(s.height)));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

GLRenderBackend::GLRenderBackend(std::function<void(unsigned, int, int)> present) : impl_(std::make_unique<Impl>())
{
    impl_->present = std::move(present);
}

GLRenderBackend::~GLRenderBackend() = default;

void GLRenderBackend::BeginFrame()
{
    ++impl_->frame;
    impl_->SweepBatches();
    impl_->SweepCanvasMeshes();
    impl_->drawCalls = 0;
    impl_->screenStarted = false;
    impl_->merging = false;
}

void GLRenderBackend::EndFrame()
{
    impl_->DrawOverlayCanvases();
    if (impl_->overlay) {
        GLTarget& s = impl_->EnsureScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, impl_->OverlayTarget());
        glViewport(0, 0, s.width, s.height);
        impl_->overlay();
    }
    if (impl_->present)
        impl_->present(impl_->screen.fbo, impl_->screen.width, impl_->screen.height);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        Debug::LogWarning("OpenGL error " + std::to_string(e) + " in the frame");
}

void GLRenderBackend::RenderCamera(Camera& camera)
{
    impl_->RenderCamera(camera);
}

bool GLRenderBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<Color32>& out)
{
    GLTarget& t = source ? impl_->EnsureTarget(*source) : impl_->EnsureScreen();
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height)
        return false;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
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

bool GLRenderBackend::WantsNextFrame() const
{
    return impl_->overlay || impl_->merging;
}

std::string GLRenderBackend::DeviceName()
{
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

void GLRenderBackend::ContextLost()
{
    ++g_generation;
}

} // namespace Engine
