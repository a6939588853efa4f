/*
 * Compiles two shader stages, links them into a program and looks up its uniforms by name,
 * remembering each answer. build comes first, because loc asks the program in id.
 */
#include "platform/engine/render/GlProgram.h"

#include <epoxy/gl.h>

namespace rm {
namespace {

unsigned compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

bool GlProgram::build(const char* vs, const char* fs, std::string& error) {
    unsigned v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    unsigned f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // Detached, the stages go at once: attached, the driver keeps each one's
    // source and compiled form for as long as the program lives.
    glDetachShader(id, v);
    glDetachShader(id, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    // id stays set after a failed link, so the caller still has a program to delete; after a
    // failed compile id is left untouched.
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        return false;
    }
    return true;
}

int GlProgram::loc(std::string_view name) {
    // The map's std::less<> lets find take the view without making a string; only a miss pays for
    // the null-terminated copy GL needs. A name the program lacks is remembered as -1, which
    // glUniform calls ignore.
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    int l = glGetUniformLocation(id, std::string(name).c_str());
    m_uniforms.emplace(std::string(name), l);
    return l;
}

} // namespace rm
