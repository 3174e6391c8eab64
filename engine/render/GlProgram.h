#pragma once
// A linked GL shader program with its uniform locations looked up by name and kept.
#include <epoxy/gl.h>

#include <map>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();
    // Deletes the program (while its context is current).
    void Release();

    // Compiles and links; header is the #version line (and precision for GLES). Logs and
    // returns false on a compile or link error.
    bool Build(const std::string& header, const char* vertex, const char* fragment, const char* name);
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);
    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, const glm::vec2& v) { glUniform2fv(Location(u), 1, &v[0]); }
    void Set(const char* u, const glm::vec3& v) { glUniform3fv(Location(u), 1, &v[0]); }
    void Set(const char* u, const glm::vec4& v) { glUniform4fv(Location(u), 1, &v[0]); }
    void Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Location(u), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace engine
