// A hash dictionary that authored data can hold although authored data only stores lists: before
// it is written it mirrors itself into a list of keys and a list of values, and after it has been
// read it rebuilds itself from the two lists. Pair i is keyData[i] -> valueData[i]; a key given
// twice keeps its last value; surplus keys or values (lists of unequal length) are ignored until
// the next write rebuilds both lists from the table.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/field_traits.h"

// Checked references as dictionary keys: hashed by the identity they name.
template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept {
        const engine::ObjectId id = ref.Id();
        // 64 bits whatever the width of size_t (32 bits in the browser build).
        return std::hash<uint64_t>{}((static_cast<uint64_t>(id.generation) << 32) ^ id.index);
    }
};

namespace game {

template <class TKey, class TValue>
class SerializedDictionary : public std::unordered_map<TKey, TValue> {
public:
    SerializedDictionary() = default;

    template <class V>
    void VisitFields(V& v) {
        v("keyData", keyData);
        v("valueData", valueData);
    }

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    void OnAfterDeserialize() {
        this->clear();
        const size_t pairs = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < pairs; ++i) {
            if constexpr (engine::IsRef<TKey>::value) {
                // A reference key that names nothing cannot be looked up; leave it out.
                if (!keyData[i]) {
                    continue;
                }
            }
            this->insert_or_assign(keyData[i], valueData[i]);
        }
    }

    const std::vector<TKey>& KeyData() const { return keyData; }
    const std::vector<TValue>& ValueData() const { return valueData; }

private:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;
};

}  // namespace game
