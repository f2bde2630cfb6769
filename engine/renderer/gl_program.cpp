/*
 * Turns a pair of shader sources into a linked GL program and owns the resulting handle. Build
 * compiles each stage through CompileStage, links them, and stores the handle only when everything
 * succeeded, so a nonzero _id stands for a usable program. Release gives the handle back, and
 * Build, move assignment and the destructor go through it, which keeps one owner per program.
 * Deleting a program needs the GL context to be current.
 */
#include "engine/renderer/gl_program.h"

#include <GLES3/gl3.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

// GLSL wants #version ahead of everything else, so it cannot be left to follow other source text.
// Fragment shaders in GLSL ES have no default float precision, hence the second line.
constexpr std::string_view VERSION_HEADER = "#version 300 es\nprecision highp float;\n";

// Returns 0 on failure, with the shader object already deleted and `error` filled; otherwise the
// caller owns the shader.
GLuint CompileStage(GLenum stage, std::string_view name, std::string_view source,
                    std::string& error) {
    // The copy also supplies the terminating zero that glShaderSource needs when no length is
    // passed, which a string_view does not promise.
    const std::string full = std::string(VERSION_HEADER).append(source);
    const GLuint shader = glCreateShader(stage);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a valid string even when the driver reports
        // no log.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The source is left with 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        Release();
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (_id != 0) {
        glDeleteProgram(_id);
        _id = 0;
    }
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource, std::string& error) {
    // The old program goes first, so a failed rebuild leaves the object invalid and not still
    // holding the previous program.
    Release();
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, name, vertexSource, error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, name, fragmentSource, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps attached shaders alive, so these calls only mark them; they are freed
    // along with the program. Doing it before the link check covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + " program: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

// Gives -1 for a name that is not an active uniform, including one the compiler dropped as unused;
// glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_id, name);
}

}  // namespace engine
