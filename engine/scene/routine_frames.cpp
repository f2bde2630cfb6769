/*
 * Both calls turn a byte size into the same class index, so a frame passed to Release is found
 * again by Allocate. The lists belong to a thread: a frame released on another thread joins that
 * thread's list.
 */
#include "engine/scene/routine_frames.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLE = false;
#else
constexpr bool RECYCLE = true;
#endif

constexpr std::size_t CLASSES = RoutineFrames::LARGEST / RoutineFrames::GRANULE;

using SpareFrames = std::array<std::vector<void*>, CLASSES>;

// Per thread, and never destroyed: a routine may end in a static's destructor.
SpareFrames& Spares() {
    thread_local auto* spares = new SpareFrames();
    return *spares;
}

bool Recycled(std::size_t size) {
    return RECYCLE && size > 0 && size <= RoutineFrames::LARGEST;
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63, the last. Size 0 would wrap around, so
// Recycled must be asked first.
std::size_t ClassOf(std::size_t size) {
    return (size - 1) / RoutineFrames::GRANULE;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    if (!Recycled(size)) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    std::vector<void*>& spare = Spares()[sizeClass];
    if (!spare.empty()) {
        void* frame = spare.back();
        spare.pop_back();
        return frame;
    }
    // The full class size, since the block may later serve a larger frame of its class: 70 bytes
    // get 128.
    return ::operator new((sizeClass + 1) * GRANULE);
}

void RoutineFrames::Release(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (!Recycled(size)) {
        ::operator delete(frame);
        return;
    }
    try {
        Spares()[ClassOf(size)].push_back(frame);
    } catch (const std::bad_alloc&) {
        ::operator delete(frame);
    }
}

}  // namespace engine
