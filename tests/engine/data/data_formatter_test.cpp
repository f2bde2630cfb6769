// The canonical form of authored files: the layout, what is left out as default, the folding
// into short forms and presets, and that rewriting the game's own scene loses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/data_formatter.h"
#include "engine/data/field_writer.h"
#include "engine/data/json_layout.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "tests/engine/data/data_test_components.h"

namespace {

using data_test::Everything;
using data_test::Probe;

std::string Canonical(engine::DataFormatter& formatter, std::string_view text) {
    std::string out;
    std::string error;
    EXPECT_TRUE(formatter.Format(text, out, error)) << error;
    return out;
}

struct LayoutCase {
    const char* label;
    const char* input;
    const char* expected;
};

class JsonLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(JsonLayoutTest, PrintsTheCanonicalLayout) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(engine::JsonLayout::Print(nlohmann::ordered_json::parse(c.input)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonLayoutTest,
    ::testing::Values(
        LayoutCase{
            "ShortArraysAndFlatObjectsOnOneLine",
            R"({"a": [0, 17.0, -1.50], "b": {"c": "x", "d": [true, null]}, "e": [{"f": 1}]})",
            "{\n  \"a\": [0, 17, -1.5],\n  \"b\": {\"c\": \"x\", \"d\": [true, null]},\n"
            "  \"e\": [\n    {\"f\": 1}\n  ]\n}\n"},
        LayoutCase{"NestingBeyondOneObjectLevelSpreads", R"({"a": {"b": {"c": {"d": 1}}}})",
                   "{\n  \"a\": {\n    \"b\": {\"c\": {\"d\": 1}}\n  }\n}\n"},
        LayoutCase{
            "LongArraysSpreadOnePerLine",
            R"(["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccccccccccccc"])",
            "[\n  \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\",\n  \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\",\n"
            "  \"cccccccccccccccccccccccccccccc\"\n]\n"},
        LayoutCase{"EmptyAndFractionalNumbers", R"({"a": [], "b": {}, "c": 0.1, "d": 1e300})",
                   "{\"a\": [], \"b\": {}, \"c\": 0.1, \"d\": 1e+300}\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.label; });

class DataFormatterTest : public ::testing::Test {
protected:
    DataFormatterTest() {
        registry.Register<Probe>();
        registry.Register<Everything>();
        registry.Rules().AddShortForm(
            {"tagged", {{"Probe", {"_id"}}, {"Everything", {"_label", "_speed"}}}});
        registry.Rules().AddPresets(
            {"Everything", "look", {{"fast", {{"_speed", 9}, {"_untouched", 1}}}}});
    }

    engine::ComponentRegistry registry;
    engine::DataFormatter formatter{registry};
};

// What the loaders refuse is not rewritten either: formatting must not drop a duplicate key or
// the text after a NUL without a word, nor stop on a number the JSON library cannot hold.
TEST_F(DataFormatterTest, RefusesWhatTheLoadersRefuseSayingWhere) {
    const struct {
        std::string text;
        const char* error;
    } rows[] = {
        {R"({"objects": [{"name": "A", "name": "B"}]})",
         R"(/objects/0/name: the key "name" is given twice in one object)"},
        {std::string("{\"objects\": []}\0{}", 18),
         "syntax error at line 1, column 16 (byte 16): a NUL byte"},
        {"{\"objects\": [\n  1e400]}", "number out of range at line 2, column 3 (byte 17)"},
        {R"({"objects": [{"name": "A",, }]})", "syntax error at line 1, column 27"},
        {std::string(2000, '[') + std::string(2000, ']'),
         "arrays and objects nest more than 1024 levels deep"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        std::string out;
        std::string error;
        EXPECT_FALSE(formatter.Format(row.text, out, error));
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
}

TEST_F(DataFormatterTest, LeavesOutDefaultsAndOrdersNodeKeys) {
    EXPECT_EQ(Canonical(formatter, R"({"objects": [{"children": [], "scale": [1, 1.0, 1],
        "components": [{"fields": {"_speed": 1.0, "_size": [1, 1], "_label": "x", "_target": null},
                        "enabled": true, "type": "Everything"},
                       {"type": "Everything", "enabled": false, "fields": {}}],
        "position": [0, 0, 0], "tag": "Untagged", "active": true, "layer": 2, "name": "A"}],
        "name": "S"})"),
              R"({
  "name": "S",
  "objects": [
    {
      "name": "A",
      "layer": 2,
      "components": [
        {"type": "Everything", "fields": {"_label": "x"}},
        {"type": "Everything", "enabled": false}
      ]
    }
  ]
}
)");
}

TEST_F(DataFormatterTest, FoldsLeadingComponentsIntoShortFormsAndFieldsIntoPresets) {
    // The leading Probe + Everything pair folds; a later pair stays as it is, and the preset's
    // fields become the preset.
    EXPECT_EQ(Canonical(formatter, R"({"object": {"name": "A", "components": [
        {"type": "Probe", "fields": {"_id": "a"}},
        {"type": "Everything", "fields": {"_speed": 9, "_label": "default"}},
        {"type": "Probe"}, {"type": "Everything"}]}})"),
              R"({
  "object": {
    "name": "A",
    "tagged": {"_id": "a", "_speed": 9},
    "components": [
      {"type": "Probe"},
      {"type": "Everything"}
    ]
  }
}
)");
    EXPECT_EQ(Canonical(formatter, R"({"object": {"name": "A", "components": [
        {"type": "Everything", "fields": {"_speed": 9, "_untouched": 1, "_label": "b"}}]}})"),
              R"({
  "object": {
    "name": "A",
    "components": [
      {"type": "Everything", "fields": {"look": "fast", "_label": "b"}}
    ]
  }
}
)");
    // A preset whose field is given otherwise no longer fits; what it set stays spelt out.
    EXPECT_EQ(Canonical(formatter, R"({"object": {"name": "A", "components": [
        {"type": "Everything", "fields": {"look": "fast", "_untouched": 7}}]}})"),
              R"({
  "object": {
    "name": "A",
    "components": [
      {"type": "Everything", "fields": {"_speed": 9}}
    ]
  }
}
)");
}

TEST_F(DataFormatterTest, KeepsWhatWouldChangeTheLoadedObjects) {
    // A pair after another component does not fold (it would move to the front); a disabled
    // part does not fold; instance placement stays whatever its value (the template's is the
    // default there).
    const std::string text = R"({
  "objects": [
    {
      "name": "A",
      "components": [
        {"type": "Everything", "fields": {"_label": "first"}},
        {"type": "Probe"},
        {"type": "Everything"}
      ]
    },
    {
      "name": "B",
      "components": [
        {"type": "Probe", "enabled": false},
        {"type": "Everything"}
      ]
    },
    {"template": "templates/a.json", "position": [0, 0, 0], "scale": [1, 1, 1]}
  ]
}
)";
    EXPECT_EQ(Canonical(formatter, text), text);
}

// Loads a scene file and describes every node: name, activity, layer, tag, placement and each
// component's type, enabled flag and fields as written back.
nlohmann::json Describe(engine::SceneNode& node) {
    engine::FieldWriter writer;
    nlohmann::json components = nlohmann::json::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        engine::Component& component = node.ComponentAt(i);
        components.push_back(
            {component.Type()->name, component.Enabled(), writer.WriteComponent(component)});
    }
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        children.push_back(Describe(node.Child(i)));
    }
    engine::Vec3 position = node.LocalPosition();
    engine::Quat rotation = node.LocalRotation();
    engine::Vec3 scale = node.LocalScale();
    return {node.Name(),
            node.ActiveSelf(),
            node.Layer(),
            node.Tag(),
            writer.Write(position),
            writer.Write(rotation),
            writer.Write(scale),
            components,
            children};
}

nlohmann::json LoadAndDescribe(engine::Engine& engine, const std::filesystem::path& file) {
    const engine::LoadResult result = engine.LoadScene(file);
    EXPECT_TRUE(result.ok) << result.error;
    nlohmann::json roots = nlohmann::json::array();
    for (size_t i = 0; i < engine.GetScene().RootCount(); ++i) {
        roots.push_back(Describe(engine.GetScene().Root(i)));
    }
    return roots;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The first game scene, written before templates and short forms with every node spelt out:
// its canonical form must build exactly the same tree. (The game scene itself is checked for
// canonical form by scripts/format-data.sh --check in the test script.)
TEST(DataFormatterGameTest, TheCanonicalFormOfALonghandSceneBuildsTheSameTree) {
    const std::filesystem::path assets = CARFACTORY_ASSETS_DIR;
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    data_test::AssetsFolder folder;
    engine::Engine engine(assets);
    engine::RegisterEngineComponents(engine.Registry());
    engine::DataFormatter formatter(engine.Registry());

    const std::filesystem::path longhand = here / "fixtures" / "game_longhand.json";
    const std::string canonical = Canonical(formatter, ReadFile(longhand));
    EXPECT_EQ(Canonical(formatter, canonical), canonical) << "formatting is not idempotent";
    EXPECT_LT(canonical.size() * 3, ReadFile(longhand).size() * 2) << "at least a third shorter";
    const std::filesystem::path rewritten = folder.Write("game_rewritten.json", canonical);

    const nlohmann::json expected = LoadAndDescribe(engine, longhand);
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(LoadAndDescribe(engine, rewritten), expected) << "formatting lost something";
}

}  // namespace
