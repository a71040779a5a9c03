// The passes around a camera's scene: the sky behind it and the glitch effect over it.

#include "engine/render/gl/GLBackendImpl.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

void GLRenderBackend::Impl::DrawSky(const Camera& cam, const glm::mat4& viewProj)
{
    const auto& sky = RenderSettings::skybox();
    Color horizon = sky->HasProperty("_Color") ? sky->GetColor("_Color") : cam.backgroundColor();
    Color top = sky->HasProperty("_Color2") ? sky->GetColor("_Color2") : horizon;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!skyProgram)
        MakeSky();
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

void GLRenderBackend::Impl::Glitch(const GLTarget& target, int vx, int vy, int vw, int vh, float intensity)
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
    if (!glitchProgram)
        MakeGlitch();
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

} // namespace Engine
