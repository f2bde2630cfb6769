// Storage for the frames of routines (routine.h). A routine's frame is allocated when the routine
// is called and freed when it ends or is stopped; frames of a few common sizes come and go all
// the time in a running game (a citizen's emoji loop, a traffic spawner, a wave). Freed frames
// are kept, sorted by size in steps of GRANULE bytes, and handed out again to the next routine of
// that size, so starting routines in a steady game allocates nothing.
//
// Frames larger than LARGEST, and every frame in sanitizer builds (so that a use of a freed
// frame is still caught), go to the global allocator as usual.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFrames {
public:
    static constexpr std::size_t GRANULE = 64;
    static constexpr std::size_t LARGEST = 4096;

    RoutineFrames() = delete;

    static void* Allocate(std::size_t size);
    // `size` is the one the frame was allocated with.
    static void Release(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
