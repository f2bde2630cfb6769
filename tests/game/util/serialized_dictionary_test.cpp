/*
 * Checks how a dictionary is loaded from and stored to JSON as two lists, keyData and valueData,
 * paired by position. Loading replaces the table's contents and stops at the shorter list; storing
 * writes both lists anew from the table, so repeated or surplus entries in the data do not come
 * back. The last test keys a table by scene nodes and copies their hierarchy, after which the
 * copy's keys must refer to the copied nodes.
 */
#include "game/util/serialized_dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/data/field_reader.h"
#include "engine/data/field_writer.h"
#include "engine/scene/scene.h"

namespace {

// The JSON in these tests holds keys as these numbers, so renumbering changes what the cases mean.
enum class Body { Saucy = 0, Stonehenge = 1, Hypercar = 2 };

using Table = game::SerializedDictionary<Body, std::string>;

Table Load(const nlohmann::json& data) {
    Table table;
    engine::FieldReader reader("table.json", nullptr);
    // ASSERT cannot be used in a function that returns a value, so after a failed read the table
    // is still returned.
    EXPECT_TRUE(reader.Read(data, "", table)) << reader.Error();
    return table;
}

// Copying into an ordered map keeps the comparisons independent of the table's own iteration
// order.
std::map<Body, std::string> Entries(const Table& table) {
    return {table.begin(), table.end()};
}

TEST(SerializedDictionaryTest, RebuildsFromKeyAndValueLists) {
    struct Case {
        const char* name;
        nlohmann::json data;
        std::map<Body, std::string> expected;
    };
    const Case cases[] = {
        {"pairs",
         {{"keyData", {0, 2}}, {"valueData", {"A", "B"}}},
         {{Body::Saucy, "A"}, {Body::Hypercar, "B"}}},
        {"a repeated key keeps its last value",
         {{"keyData", {0, 0}}, {"valueData", {"A", "B"}}},
         {{Body::Saucy, "B"}}},
        {"surplus keys are ignored",
         {{"keyData", {0, 1, 2}}, {"valueData", {"A"}}},
         {{Body::Saucy, "A"}}},
        {"surplus values are ignored",
         {{"keyData", {1}}, {"valueData", {"A", "B"}}},
         {{Body::Stonehenge, "A"}}},
        {"empty lists",
         {{"keyData", nlohmann::json::array()}, {"valueData", nlohmann::json::array()}},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Entries(Load(c.data)), c.expected) << c.name;
    }
}

TEST(SerializedDictionaryTest, StoringRewritesBothListsFromTheTable) {
    // Key 0 takes A and then B, key 1 takes C, and key 2 has no value, which leaves two entries: 0
    // with B and 1 with C.
    Table table = Load({{"keyData", {0, 0, 1, 2}}, {"valueData", {"A", "B", "C"}}});
    const nlohmann::json stored = engine::FieldWriter().Write(table);
    ASSERT_EQ(stored["keyData"].size(), 2u) << "no duplicate keys, the surplus key dropped";
    ASSERT_EQ(stored["valueData"].size(), 2u);
    EXPECT_EQ(Entries(Load(stored)), Entries(table));

    // Both lists must be written even when empty, because looking up a missing key in a const json
    // object is undefined.
    Table empty;
    const nlohmann::json storedEmpty = engine::FieldWriter().Write(empty);
    EXPECT_TRUE(storedEmpty["keyData"].empty());
    EXPECT_TRUE(storedEmpty["valueData"].empty());
}

TEST(SerializedDictionaryTest, LoadingReplacesWhatTheTableHeld) {
    Table table;
    // This key is not in the data read below, so a load that merged instead of replacing would
    // leave it behind.
    table[Body::Hypercar] = "old";
    engine::FieldReader reader("table.json", nullptr);
    ASSERT_TRUE(reader.Read(nlohmann::json{{"keyData", {0}}, {"valueData", {"A"}}}, "", table));
    EXPECT_EQ(Entries(table), (std::map<Body, std::string>{{Body::Saucy, "A"}}));
}

}  // namespace

namespace {

// A component whose table is keyed by nodes of its own hierarchy.
class NodeTable : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "NodeTable";
    template <class V>
    void VisitFields(V& v) {
        v("table", table);
    }
    game::SerializedDictionary<engine::Ref<engine::SceneNode>, int> table;
};

TEST(SerializedDictionaryTest, ACopiedHierarchysTableNamesTheCopiedNodes) {
    engine::Time time;
    engine::Scene scene(time, "Copies", 0);
    engine::SceneNode& root = scene.CreateNode("Root");
    engine::SceneNode& child = scene.CreateNode("Child", &root);
    NodeTable& original = root.AddComponent<NodeTable>();
    original.table[engine::Ref<engine::SceneNode>(child)] = 7;  // set at run time, not loaded

    // Copying the key as it is would leave it referring to the original child, so the copy has to
    // redirect keys as well as fields, while the plain value 7 carries over.
    engine::SceneNode& copy = scene.Instantiate(root);
    const NodeTable& copied = *copy.GetComponent<NodeTable>();
    ASSERT_EQ(copied.table.size(), 1u);
    const engine::Ref<engine::SceneNode> key = copied.table.begin()->first;
    EXPECT_EQ(key.Get(), &copy.Child(0)) << "the copy's key is the copy's own child";
    EXPECT_EQ(copied.table.begin()->second, 7);
    EXPECT_EQ(original.table.begin()->first.Get(), &child) << "the original is untouched";
}

}  // namespace
