// Components and structs for the authored-data tests: one component with a field of every kind,
// a small one that records its wake, and a temporary assets folder to write files into.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"

namespace data_test {

enum class Paint { Red, Green, Blue };
// Read and written as numbers: no names.
enum class Gear : int8_t { Reverse = -1, Neutral = 0, Drive = 1 };

}  // namespace data_test

template <>
struct engine::EnumNames<data_test::Paint> {
    static constexpr std::array<std::string_view, 3> NAMES{"Red", "Green", "Blue"};
};

namespace data_test {

struct Waypoint {
    engine::Vec3 point{0.0f};
    float wait = 0.5f;
    engine::Ref<engine::SceneNode> marker;
    // Derived from the fields, so it shows whether OnAfterDeserialize ran after they were set.
    float waitMilliseconds = 0.0f;

    template <class V>
    void VisitFields(V& v) {
        v("point", point);
        v("wait", wait);
        v("marker", marker);
    }
    void OnAfterDeserialize() { waitMilliseconds = wait * 1000.0f; }
};

// Appends its id to `wakeLog` when it wakes.
class Probe : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Probe";
    static inline std::vector<std::string>* wakeLog = nullptr;

    std::string _id;
    engine::Ref<Probe> _partner;

    template <class V>
    void VisitFields(V& v) {
        v("_id", _id);
        v("_partner", _partner);
    }

protected:
    void Awake() override {
        if (wakeLog != nullptr) {
            wakeLog->push_back(_id);
        }
    }
};

class Everything : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Everything";

    bool _flag = false;
    int8_t _small = 0;
    uint16_t _medium = 0;
    int64_t _big = 0;
    uint64_t _huge = 0;
    float _speed = 1.0f;
    double _precise = 0.0;
    std::string _label = "default";
    Paint _paint = Paint::Red;
    Gear _gear = Gear::Neutral;
    engine::Vec2 _size{1.0f};
    engine::Vec3 _offset{0.0f};
    engine::Vec4 _color{1.0f};
    engine::Quat _turn = engine::QUAT_IDENTITY;
    std::vector<int> _counts;
    std::vector<std::string> _names;
    Waypoint _home;
    std::vector<Waypoint> _route;
    engine::Ref<engine::SceneNode> _target;
    engine::Ref<Probe> _probe;
    engine::Ref<engine::SceneNode> _prefab;
    int _untouched = 7;

    // Not authored: set by OnAfterDeserialize from the read values, copied into _label by
    // OnBeforeSerialize.
    float _speedSquared = 0.0f;
    std::string _runtimeLabel;

    template <class V>
    void VisitFields(V& v) {
        v("_flag", _flag);
        v("_small", _small);
        v("_medium", _medium);
        v("_big", _big);
        v("_huge", _huge);
        v("_speed", _speed);
        v("_precise", _precise);
        v("_label", _label);
        v("_paint", _paint);
        v("_gear", _gear);
        v("_size", _size);
        v("_offset", _offset);
        v("_color", _color);
        v("_turn", _turn);
        v("_counts", _counts);
        v("_names", _names);
        v("_home", _home);
        v("_route", _route);
        v("_target", _target);
        v("_probe", _probe);
        v("_prefab", _prefab);
        v("_untouched", _untouched);
    }
    void OnAfterDeserialize() { _speedSquared = _speed * _speed; }
    void OnBeforeSerialize() {
        if (!_runtimeLabel.empty()) {
            _label = _runtimeLabel;
        }
    }
};

// A fresh folder per test under the test binary's directory, removed when the test ends.
class AssetsFolder {
public:
    AssetsFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name) {
            c = (c == '/') ? '_' : c;
        }
        root = std::filesystem::path(CARFACTORY_TEST_BINARY_DIR) / "data_assets" / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~AssetsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path root;
};

}  // namespace data_test
