// The shader sources and the programs made of them.
#include <stdexcept>
#include <string>

#include "engine/render/gl/GLBackendImpl.h"

namespace Engine {

namespace {

// Needs four attribute slots for iModel (4 to 7), which is why iColor starts at 8. With uAmbient
// at 0.3, a surface facing the sun gets 0.3 + 0.7 * 1 = 1.0 and one facing away keeps 0.3. A mesh
// without normals passes zero vectors; these skip the light, because normalising them would be
// undefined.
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

// GRADIENT reads vUV, which is declared only under TEXTURED, so it must be defined together with
// TEXTURED. The blend runs from vColor at v = 0 to vColor2 at v = 1.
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

// vPos carries the position before uMVP, so the clip test compares it with aClip in the quad's own
// coordinates.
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

// The clip holds the low x, low y, high x and high y. The low edges are inside and the high ones
// outside: with x from 10 to 20, 10 is drawn and 20 is not, so neighbouring clips share no pixel.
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
    // The log has to be read before destroy, since it goes away with the object. Text beyond the
    // buffer is cut off.
    getLog(object, sizeof log, nullptr, log);
    destroy(object);
    throw std::runtime_error(std::string("shader ") + what + failed + log);
}

// Returns a shader the caller must delete; on failure Check has already deleted it and throws.
GLuint Compile(GLenum kind, const char* source, const char* what)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    Check(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, what, " does not compile: ");
    return s;
}

} // namespace

namespace GLInternal {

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

// An orthographic ray already carries the screen height from 0 to 1. Otherwise the height of the
// unit ray is used: 30 degrees up gives 0.5, an even mix, and everything below the horizon clamps
// to uHorizon.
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

// Shifts some of 24 horizontal bands sideways and pulls red and blue apart. The choice of bands
// changes whenever uTime * 12 passes a whole number. At intensity 1 a band moves when its hash is
// above 0.6, by 0.015 to 0.075 of the width; at 0 no hash passes 1.0 and the split is zero, so the
// image stays as it was.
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

// Both stages get the same defines, so the outputs of one match the inputs of the other. Each
// define must end in its own newline, or it would run into the source line that follows.
GLuint Link(const char* vs, const char* fs, const char* what, const char* defines)
{
    // The defines go after the version line of both stages.
    std::string vertex(vs), fragment(fs);
    // GLSL wants the version line before any other directive, so the text goes in behind the first
    // newline.
    vertex.insert(vertex.find('\n') + 1, defines);
    fragment.insert(fragment.find('\n') + 1, defines);
    GLuint v = Compile(GL_VERTEX_SHADER, vertex.c_str(), what), f = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), what);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked here and goes away with the program, so the program alone
    // is left to own.
    glDeleteShader(v);
    glDeleteShader(f);
    Check(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, what, " does not link: ");
    return p;
}

} // namespace GLInternal

void GLRenderBackend::Impl::MeshProgram::Make()
{
    id = Link(kMeshVS, kMeshFS, "mesh", defines);
    viewProj = glGetUniformLocation(id, "uViewProj");
    lit = glGetUniformLocation(id, "uLit");
    sun = glGetUniformLocation(id, "uSun");
    ambient = glGetUniformLocation(id, "uAmbient");
    // Without TEXTURED there is no uTex and this is -1, which glUniform calls silently ignore.
    tex = glGetUniformLocation(id, "uTex");
}

void GLRenderBackend::Impl::QuadProgram::Make()
{
    id = Link(kQuadVS, kQuadFS, "quad", defines);
    mvp = glGetUniformLocation(id, "uMVP");
    tex = glGetUniformLocation(id, "uTex");
}

} // namespace Engine
