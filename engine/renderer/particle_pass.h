// Draws the live particles of every effect gathered for the frame as camera-facing soft quads in
// one draw call: each particle's centre, size and colour go to its quad's four corners in one
// vertex buffer that is reused from frame to frame (it only grows), and the vertex shader turns
// the quad to the camera. Plain quads rather than instances: a software rasteriser runs its
// vertex pipeline once per instance, which costs more than four corners. Drawn after the opaque
// meshes, alpha blended, depth tested without depth writes, fogged like the meshes.
//
// Needs a current GL ES 3.0 context for Initialize, Draw and destruction.
#pragma once

#include <cstdint>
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
    // Draws one particle of no size (nothing shows) in the pass's state, so that the driver
    // builds what it needs for the pass now rather than in the frame the first particles
    // appear (llvmpipe compiles its pipeline on the first draw: a hitch of a frame, and
    // allocations).
    void Prime();

private:
    void Release();
    // Sends the first `total` quads of the staging buffer and draws them.
    void Submit(size_t total, const View& view);

    GlProgram _program;
    int _viewProjectionUniform = -1;
    int _cameraPositionUniform = -1;
    int _cameraRightUniform = -1;
    int _cameraUpUniform = -1;
    int _fogColorUniform = -1;
    int _fogRangeUniform = -1;
    // One corner of a particle's quad: its centre and size, and its colour in bytes.
    struct Corner {
        float x, y, z, size;
        uint8_t r, g, b, a;
    };

    // Makes the buffers hold `particles` quads, growing the index buffer's fixed pattern.
    void Reserve(size_t particles);

    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _capacity = 0;  // particles the GL buffers have room for
    // Four corners per particle, reused every frame.
    std::vector<Corner> _staging;
};

}  // namespace engine
