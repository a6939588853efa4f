/*
 * Draws one mesh, lit by a single sun, straight into framebuffer 0. The constructor builds the
 * program first and then expands the mesh into a vertex buffer, so the mesh is not needed
 * afterwards. If a stage does not compile or the program does not link, m_program stays 0, no
 * buffers are made and draw returns at once. draw sets the viewport, depth, culling and mask state
 * it relies on each time, so it can follow other GL code.
 */
#include "platform/engine/render/GlBareLoop.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Mesh.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <vector>

namespace rm {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vColor;
void main() {
    vNormal = aNormal;
    vColor = aColor.rgb;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uSun points the way the light travels, hence the minus sign. A face turned straight at the sun
// gets 0.3 + 0.7 = 1.0 of its colour; one edge-on or turned away is clamped to 0.3.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uSun;
out vec4 oColor;
void main() {
    float d = max(dot(normalize(vNormal), -uSun), 0.0);
    oColor = vec4(vColor * (0.3 + 0.7 * d), 1.0);
}
)";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::warningf("bare loop shader: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlBareLoop::GlBareLoop(const Mesh& mesh) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (vs && fs) {
        m_program = glCreateProgram();
        glAttachShader(m_program, vs);
        glAttachShader(m_program, fs);
        glLinkProgram(m_program);
        GLint ok = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(m_program);
            m_program = 0;
        }
    }
    // A linked program holds on to its attached shaders, so this only marks them to go with it.
    // When one stage failed, it frees the other.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!m_program) return;
    m_viewProjection = glGetUniformLocation(m_program, "uViewProjection");
    m_sun = glGetUniformLocation(m_program, "uSun");

    // Unindexed, so the draw is one glDrawArrays over one buffer.
    std::vector<Vertex> flat;
    flat.reserve(mesh.indices.size());
    // Shared vertices are repeated: a quad of 4 vertices and 6 indices becomes 6 vertices, or 2
    // triangles. Every index must be below the vertex count; nothing here checks it.
    for (uint32_t i : mesh.indices) flat.push_back(mesh.vertices[i]);
    m_vertexCount = int(flat.size());
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flat.size() * sizeof(Vertex)), flat.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlBareLoop::~GlBareLoop() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_program) glDeleteProgram(m_program);
}

int GlBareLoop::windowDepthBits() {
    GLint bits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window's own framebuffer is asked for GL_DEPTH; GL_DEPTH_ATTACHMENT names a framebuffer
    // object's attachment and would raise an error here.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    return glGetError() == GL_NO_ERROR ? int(bits) : 0;
}

void GlBareLoop::draw(int width, int height, const Mat4& viewProjection, const Vec3& sunDirection) {
    if (!ok()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    // glClear obeys the scissor and the depth and colour masks, so all three must be reset before
    // it or parts of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // as the game's meshes wind (left-handed space)
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.6f, 0.7f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_sun, 1, glm::value_ptr(sunDirection));
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, m_vertexCount);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace rm
