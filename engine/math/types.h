// The engine's vector and rotation types: GLM underneath. Positions in world units, angles given
// to the engine's Euler helpers in degrees. Conventions: +x right, +y up, +z forward.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 VEC3_ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 VEC3_ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 VEC3_UP{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 VEC3_RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 VEC3_FORWARD{0.0f, 0.0f, 1.0f};
inline const Quat QUAT_IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
