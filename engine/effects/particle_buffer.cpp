// Storage of the live particles of one effect; see particle_buffer.h.
#include "engine/effects/particle_buffer.h"

namespace engine {

// Refills every array, so spans handed out earlier must be fetched again.
void ParticleBuffer::Allocate(size_t capacity) {
    _capacity = capacity;
    _count = 0;
    _positions.assign(capacity, Vec3(0.0f));
    _velocities.assign(capacity, Vec3(0.0f));
    _colors.assign(capacity, Vec4(0.0f));
    _sizes.assign(capacity, 0.0f);
    _startSizes.assign(capacity, 0.0f);
    _remaining.assign(capacity, 0.0f);
    _lifetimes.assign(capacity, 0.0f);
}

// `index` must be below Count(). With five particles, RemoveAt(1) copies slot 4 into slot 1, so a
// loop that removes must visit the same index again, as ParticleEffect::Simulate does.
void ParticleBuffer::RemoveAt(size_t index) {
    const size_t last = --_count;
    if (index != last) {
        _positions[index] = _positions[last];
        _velocities[index] = _velocities[last];
        _colors[index] = _colors[last];
        _sizes[index] = _sizes[last];
        _startSizes[index] = _startSizes[last];
        _remaining[index] = _remaining[last];
        _lifetimes[index] = _lifetimes[last];
    }
}

}  // namespace engine
