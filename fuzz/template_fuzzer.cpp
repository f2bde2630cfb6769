// Template files: each input is written as assets/templates/fuzz.json of a scratch assets folder
// and instanced from a fixed scene, twice: once as written and once renamed, moved and with an
// override of its root, so that copying a prototype and applying overrides to it run too.
#include "fuzz/scene_harness.h"

namespace {

constexpr const char* SCENE = R"({
  "name": "Fuzz",
  "objects": [
    {"template": "templates/fuzz.json"},
    {
      "template": "templates/fuzz.json",
      "name": "Second",
      "position": [1, 2, 3],
      "overrides": {"": {"active": true, "scale": [2, 2, 2]}},
      "children": [{"name": "Extra"}]
    }
  ]
}
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SceneHarness& harness = fuzz::SceneHarness::Get();
    if (harness.Skip(data, size)) {
        return 0;
    }
    static const std::filesystem::path scene = [&] {
        const std::filesystem::path file = harness.Assets() / "scenes" / "instances.json";
        fuzz::WriteFile(file, SCENE);
        return file;
    }();
    fuzz::WriteFile(harness.Assets() / "templates" / "fuzz.json", data, size);
    harness.LoadAndReset(scene);
    return 0;
}
