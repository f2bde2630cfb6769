// The most that authored data (scenes, templates, materials, meshes) may ask of a load. Each
// limit is far above what the game's own files need; they are there so that a damaged or
// hostile asset pack or save fails with a message naming the file, the place in it and the limit
// passed, rather than exhausting memory, overflowing the stack or hanging the game.
//
//   file sizes         a scene file 64 MB; a template, material or OBJ mesh file 16 MB (images:
//                      engine/renderer/texture_file.h)
//   JSON nesting       1024 arrays and objects inside one another, in any JSON file
//   node nesting       256 levels of nodes from a root, counted through template instances
//                      (a copy of a template counts its own levels where it stands)
//   template nesting   64 templates loading inside one another, as instances or references
//   one load           1,048,576 nodes, 4,194,304 components and 256 MB of authored bytes,
//                      counting every copy a template instance makes and every template the
//                      load reads for the first time (a million roots in one scene still load)
//
// The recursion of loading (nodes inside nodes, templates inside templates) is bounded by these
// nesting limits, and the trees a load hands to the scene are as well.
#pragma once

#include <cstddef>

namespace engine {

struct DataLimits {
    static constexpr size_t MAX_SCENE_FILE_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;
    static constexpr size_t MAX_JSON_DEPTH = 1024;
    static constexpr size_t MAX_NODE_DEPTH = 256;
    static constexpr size_t MAX_TEMPLATE_DEPTH = 64;
    static constexpr size_t MAX_LOAD_NODES = size_t{1} << 20;
    static constexpr size_t MAX_LOAD_COMPONENTS = size_t{4} << 20;
    static constexpr size_t MAX_LOAD_BYTES = size_t{256} << 20;
};

}  // namespace engine
