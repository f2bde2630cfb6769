// The small choices a tween is configured with: how it loops, how a rotation travels, what shape
// a path has and whether a path turns the node. Authored data names them by their enumerators.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"

namespace engine {

// What happens at the end of each loop of a tween with more than one loop.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards, then forwards again, ...
    Incremental,  // play again from where the previous loop ended (start and end move on by
                  // end - start each loop): endless spins and conveyor steps
};

// How a tween to Euler angles travels.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the target orientation (slerp of quaternions)
    FastBeyond360,  // from the current Euler angles to the given ones, component by component,
                    // so 0 -> 720 turns twice
    LocalAxisAdd,   // adds the given Euler delta about the node's own axes (wheel spins)
};

enum class PathType : uint8_t {
    Linear,      // straight segments between the points
    CatmullRom,  // a smooth curve through every point
};

enum class PathMode : uint8_t {
    Full3D,  // the node may be turned to face along the path (SetOrientToPath / SetLookAhead)
    Ignore,  // the path never touches the node's rotation
};

template <>
struct EnumNames<LoopType> {
    static constexpr std::array<std::string_view, 3> NAMES{"Restart", "Yoyo", "Incremental"};
};

template <>
struct EnumNames<RotateMode> {
    static constexpr std::array<std::string_view, 3> NAMES{"Fast", "FastBeyond360", "LocalAxisAdd"};
};

template <>
struct EnumNames<PathType> {
    static constexpr std::array<std::string_view, 2> NAMES{"Linear", "CatmullRom"};
};

template <>
struct EnumNames<PathMode> {
    static constexpr std::array<std::string_view, 2> NAMES{"Full3D", "Ignore"};
};

}  // namespace engine
