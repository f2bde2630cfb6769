/*
 * Stores the rules for authored data in three vectors and finds them again by linear search on
 * exact names. Name checks are keyed by type and field, presets by type, and adding one under a
 * taken key overwrites it in place; short forms are only appended. The lookups return pointers
 * into the vectors, so a caller must not keep one across a later addition, which may move or
 * replace the elements.
 */
#include "engine/data/authoring_rules.h"

#include <algorithm>
#include <utility>

namespace engine {

const AuthoringRules::Preset* AuthoringRules::PresetKey::Find(std::string_view name) const {
    auto found = std::find_if(presets.begin(), presets.end(),
                              [name](const Preset& preset) { return preset.name == name; });
    return found == presets.end() ? nullptr : &*found;
}

std::string AuthoringRules::PresetKey::Names() const {
    std::string names;
    for (const Preset& preset : presets) {
        names.append(names.empty() ? "" : ", ").append(preset.name);
    }
    return names;
}

void AuthoringRules::AddNameCheck(std::string type, std::string field, NameCheck check) {
    for (FieldCheck& existing : _nameChecks) {
        if (existing.type == type && existing.field == field) {
            existing.check = std::move(check);
            return;
        }
    }
    _nameChecks.push_back({std::move(type), std::move(field), std::move(check)});
}

const AuthoringRules::NameCheck* AuthoringRules::FindNameCheck(std::string_view type,
                                                               std::string_view field) const {
    for (const FieldCheck& existing : _nameChecks) {
        if (existing.type == type && existing.field == field) {
            return &existing.check;
        }
    }
    return nullptr;
}

void AuthoringRules::AddShortForm(ShortForm form) {
    // Nothing looks for an earlier form with the same key: both stay in the list, and
    // FindShortForm returns the first.
    _shortForms.push_back(std::move(form));
}

const AuthoringRules::ShortForm* AuthoringRules::FindShortForm(std::string_view key) const {
    for (const ShortForm& form : _shortForms) {
        if (form.key == key) {
            return &form;
        }
    }
    return nullptr;
}

void AuthoringRules::AddPresets(PresetKey presets) {
    for (PresetKey& existing : _presets) {
        if (existing.type == presets.type) {
            // The whole entry is replaced, its key and its list of presets included; the two lists
            // are not merged.
            existing = std::move(presets);
            return;
        }
    }
    _presets.push_back(std::move(presets));
}

const AuthoringRules::PresetKey* AuthoringRules::FindPresets(std::string_view type) const {
    for (const PresetKey& existing : _presets) {
        if (existing.type == type) {
            return &existing;
        }
    }
    return nullptr;
}

}  // namespace engine
