// The short forms and presets of the engine's own component types (authoring_rules.h):
//   "mesh": {"mesh": ..., "material": ..., "castShadows": ...}  on a node: a MeshHolder with the
//           mesh, then a MeshRenderer with the material and the shadow flag;
//   "anchor": PRESET  in a RectTransform's fields: anchorMin, anchorMax and pivot at once, one of
//           "stretch", "center", "top", "bottom", "left", "right", "top-left", "top-right",
//           "bottom-left", "bottom-right", "stretch-top", "stretch-bottom", "stretch-left",
//           "stretch-right". A point preset puts the pivot on the anchor ("top": anchors and
//           pivot at (0.5, 1)); a stretching one keeps the pivot on the stretched side's middle.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAuthoringForms(ComponentRegistry& registry);

}  // namespace engine
