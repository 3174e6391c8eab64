/*
 * Turns shader source into a linked GL program and hands out its uniform locations by name. Build
 * drops the old program first, compiles both stages through Compile, then links them. The program
 * id and the location cache belong together and are emptied together in Release.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint Compile(GLenum type, const std::string& source, const char* name) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A reported length of 0 or 1 still gives one zeroed byte, so the message below reads a
        // terminated string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Renderer", std::string("shader ") + name + " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The owner releases the program while the context lives; a program left at exit goes with
// the context.
GlProgram::~GlProgram() = default;

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations hold for one linked program; kept across a rebuild, they could name other
    // uniforms.
    locations_.clear();
}

bool GlProgram::Build(const std::string& header, const char* vertex, const char* fragment, const char* name) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, name);
    // Both stages have been compiled by now, so one failed build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Log::Error("Renderer", std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A missing uniform is kept as -1, which the glUniform calls ignore.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine
