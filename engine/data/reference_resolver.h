// How a reference written in authored data finds its target. A Ref field's JSON value is a
// string: one ending in ".json" names a template file (relative to the assets folder), anything
// else is a node path whose meaning depends on the file being read (from the scene's roots in a
// scene file, from the template's root in a template file). The loader that reads a file
// implements this for that file; FieldReader calls it for every non-null reference.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SceneNode;

// True when `reference` names a template file rather than a node path.
inline bool IsTemplateReference(std::string_view reference) {
    return reference.ends_with(".json");
}

class ReferenceResolver {
public:
    // The node `reference` names: a template's root prototype, or a node of the file being read.
    // Returns null and sets `error` to the fault (without file or JSON path: the caller adds
    // them) when nothing matches or the template does not load.
    virtual SceneNode* ResolveReference(std::string_view reference, std::string& error) = 0;

protected:
    ~ReferenceResolver() = default;
};

}  // namespace engine
