#include "game/factory/assembly_line_stage_path.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

const std::vector<engine::Vec3>& AssemblyLineStagePath::Path() {
    std::abort();
}

}  // namespace game
