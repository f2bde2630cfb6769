// Draws the live particles of every effect gathered for the frame as camera-facing soft quads in
// one instanced draw call: each particle's centre, size and colour are streamed into one vertex
// buffer that is reused from frame to frame (it only grows). Drawn after the opaque meshes,
// alpha blended, depth tested without depth writes, fogged like the meshes.
//
// Needs a current GL ES 3.0 context for Initialize, Draw and destruction.
#pragma once

#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/renderer/gl_program.h"

namespace engine {

class ParticleEffect;

class ParticlePass {
public:
    // What the pass needs of the frame (world space).
    struct View {
        Mat4 viewProjection{1.0f};
        Vec3 cameraPosition{0.0f};
        Vec3 cameraRight{1.0f, 0.0f, 0.0f};
        Vec3 cameraUp{0.0f, 1.0f, 0.0f};
        Vec4 fogColor{1.0f};
        float fogStart = 0.0f;
        float fogEnd = 1.0f;
    };

    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    bool Initialize(std::string& error);

    // Draws every live particle of `effects` (local-space ones placed by their node's
    // LocalToWorld). Returns the number of particles drawn; 0 draws nothing and makes no call.
    int Draw(const std::vector<const ParticleEffect*>& effects, const View& view);

private:
    void Release();

    GlProgram _program;
    int _viewProjectionUniform = -1;
    int _cameraPositionUniform = -1;
    int _cameraRightUniform = -1;
    int _cameraUpUniform = -1;
    int _fogColorUniform = -1;
    int _fogRangeUniform = -1;
    unsigned _vertexArray = 0;
    unsigned _cornerBuffer = 0;
    unsigned _instanceBuffer = 0;
    size_t _instanceCapacity = 0;  // particles the GL buffer has room for
    // Eight floats per particle: centre xyz, size, colour rgba. Reused every frame.
    std::vector<float> _staging;
};

}  // namespace engine
