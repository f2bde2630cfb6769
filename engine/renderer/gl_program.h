// A compiled and linked GLSL ES 3.00 program. The only GL-facing helper shared by the renderer's
// passes. Compile errors come back as text naming the stage and the driver's message.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    ~GlProgram();

    // Compiles both stages (sources without the #version line; it is added) and links them.
    // Needs a current GL ES 3.0 context. On failure returns false and fills `error`.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string& error);

    unsigned Id() const { return _id; }
    bool IsValid() const { return _id != 0; }
    // The location of a uniform, looked up once by the caller and kept.
    int Uniform(const char* name) const;

private:
    void Release();
    unsigned _id = 0;
};

}  // namespace engine
