/*
 * Trims the heap where __GLIBC__ is defined, otherwise does nothing.
 */
#include "engine/core/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void FreedMemory::ReturnToSystem() {
#if defined(__GLIBC__)
    // 0 asks for no extra slack at the heap's top.
    malloc_trim(0);
#endif
}

}  // namespace engine
