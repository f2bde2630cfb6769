/*
 * Fills a registry's authoring rules with one short form and one preset key. The presets live in a
 * table of plain numbers, and registration turns each row into three field values, so another
 * preset needs only another row.
 */
#include "engine/runtime/authoring_forms.h"

#include <initializer_list>
#include <string>

#include "engine/data/authoring_rules.h"
#include "engine/data/component_registry.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct AnchorPreset {
    const char* name;
    float minX, minY, maxX, maxY, pivotX, pivotY;
};

// An axis with equal min and max is anchored to a point, and one running from 0 to 1 stretches. Y
// grows upward: "stretch-top" spans x 0 to 1 with y fixed at 1, and its pivot is (0.5, 1).
constexpr AnchorPreset ANCHOR_PRESETS[] = {
    {"stretch", 0, 0, 1, 1, 0.5f, 0.5f},   {"center", 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {"top", 0.5f, 1, 0.5f, 1, 0.5f, 1},    {"bottom", 0.5f, 0, 0.5f, 0, 0.5f, 0},
    {"left", 0, 0.5f, 0, 0.5f, 0, 0.5f},   {"right", 1, 0.5f, 1, 0.5f, 1, 0.5f},
    {"top-left", 0, 1, 0, 1, 0, 1},        {"top-right", 1, 1, 1, 1, 1, 1},
    {"bottom-left", 0, 0, 0, 0, 0, 0},     {"bottom-right", 1, 0, 1, 0, 1, 0},
    {"stretch-top", 0, 1, 1, 1, 0.5f, 1},  {"stretch-bottom", 0, 0, 1, 0, 0.5f, 0},
    {"stretch-left", 0, 0, 0, 1, 0, 0.5f}, {"stretch-right", 1, 0, 1, 1, 1, 0.5f},
};

}  // namespace

void RegisterAuthoringForms(ComponentRegistry& registry) {
    AuthoringRules& rules = registry.Rules();
    rules.AddShortForm(
        {"mesh", {{"MeshHolder", {"mesh"}}, {"MeshRenderer", {"material", "castShadows"}}}});
    AuthoringRules::PresetKey anchors{"RectTransform", "anchor", {}};
    for (const AnchorPreset& preset : ANCHOR_PRESETS) {
        anchors.presets.push_back({preset.name,
                                   {{"anchorMin", {preset.minX, preset.minY}},
                                    {"anchorMax", {preset.maxX, preset.maxY}},
                                    {"pivot", {preset.pivotX, preset.pivotY}}}});
    }
    // Handed over only after the loop has filled it, since anchors must not be relied on once
    // moved from.
    rules.AddPresets(std::move(anchors));
}

}  // namespace engine
