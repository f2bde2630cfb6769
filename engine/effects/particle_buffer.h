// The live particles of one effect as a structure of arrays, so that the renderer can stream
// each attribute straight into a vertex buffer without copying. Every array has room for
// Capacity() particles from the moment it is allocated; the first Count() entries are live, in no
// particular order (a dead particle's slot is filled by the last one). Nothing allocates after
// Allocate().
//
// Positions and velocities are in world space or in the effect node's space, as the effect's
// simulationSpace says (ParticleEffect::Space()). Colours are RGBA, sizes in world units,
// lifetimes in seconds.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class ParticleBuffer {
public:
    // Makes room for `capacity` particles and drops every live one.
    void Allocate(size_t capacity);

    size_t Capacity() const { return _capacity; }
    size_t Count() const { return _count; }
    bool Full() const { return _count >= _capacity; }

    std::span<const Vec3> Positions() const { return {_positions.data(), _count}; }
    std::span<const Vec3> Velocities() const { return {_velocities.data(), _count}; }
    std::span<const Vec4> Colors() const { return {_colors.data(), _count}; }
    std::span<const float> Sizes() const { return {_sizes.data(), _count}; }
    // Seconds each particle has left, and the lifetime it was born with.
    std::span<const float> RemainingLifetimes() const { return {_remaining.data(), _count}; }
    std::span<const float> Lifetimes() const { return {_lifetimes.data(), _count}; }

private:
    friend class ParticleEffect;

    // The index of a new particle (its fields are for the caller to fill). Only when !Full().
    size_t Add() { return _count++; }
    // Moves the last particle into `index`.
    void RemoveAt(size_t index);
    void Clear() { _count = 0; }

    size_t _capacity = 0;
    size_t _count = 0;
    std::vector<Vec3> _positions;
    std::vector<Vec3> _velocities;
    std::vector<Vec4> _colors;
    std::vector<float> _sizes;
    std::vector<float> _startSizes;
    std::vector<float> _remaining;
    std::vector<float> _lifetimes;
};

}  // namespace engine
