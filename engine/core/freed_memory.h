// Memory the program has freed is kept by the C library for later allocations, and stays
// resident: after a load, or once a level's meshes have been uploaded and the last level's let
// go, much of the heap is free pages nobody will use soon. ReturnToSystem hands such pages back
// (glibc's malloc_trim; elsewhere it does nothing). It takes a little time (it walks the free
// lists), so callers use it after such changes, not every frame.
#pragma once

namespace engine {

class FreedMemory {
public:
    static void ReturnToSystem();
};

}  // namespace engine
