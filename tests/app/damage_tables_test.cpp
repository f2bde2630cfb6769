// The cars' damage tables in the authored files: the loader checks names only in plain string
// fields, so the meshes a car swaps in as it is damaged are checked here. Every table of every
// authored file names four meshes per holder (intact, dented, battered, wrecked), each one the
// game can draw, and no two states of one holder are the same mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_library.h"

namespace {

struct Table {
    std::string where;  // file and JSON pointer of the table
    nlohmann::json value;
};

void Collect(const nlohmann::json& value, const std::string& where, std::vector<Table>& tables) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string inner = where + "/" + it.key();
            if (it.key() == "_carVisualsDict") {
                tables.push_back({inner, it.value()});
            } else {
                Collect(it.value(), inner, tables);
            }
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Collect(value[i], where + "/" + std::to_string(i), tables);
        }
    }
}

std::vector<Table> AuthoredTables(const std::filesystem::path& assets) {
    std::vector<Table> tables;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream stream(entry.path());
        const nlohmann::json file = nlohmann::json::parse(stream, nullptr, false);
        const std::string name = std::filesystem::relative(entry.path(), assets).generic_string();
        EXPECT_FALSE(file.is_discarded()) << name << " is not JSON";
        Collect(file, name + ":", tables);
    }
    return tables;
}

TEST(DamageTablesTest, EveryCarTemplateHasATable) {
    const std::filesystem::path assets = CARFACTORY_ASSETS_DIR;
    std::set<std::string> files;
    for (const Table& table : AuthoredTables(assets)) {
        files.insert(table.where.substr(0, table.where.find(':')));
    }
    for (const char* car : {"templates/cars/saucy.json", "templates/cars/stonehenge.json",
                            "templates/cars/hypercar.json"}) {
        EXPECT_EQ(files.count(car), 1u) << car << " has no damage table";
    }
}

TEST(DamageTablesTest, EveryHolderHasFourDrawableDifferentMeshes) {
    const std::filesystem::path assets = CARFACTORY_ASSETS_DIR;
    engine::MeshLibrary meshes(assets);
    for (const Table& table : AuthoredTables(assets)) {
        const nlohmann::json& holders = table.value["keyData"];
        const nlohmann::json& states = table.value["valueData"];
        ASSERT_TRUE(holders.is_array() && states.is_array()) << table.where;
        EXPECT_EQ(holders.size(), states.size()) << table.where << ": a holder without meshes";
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string where = table.where + "/valueData/" + std::to_string(i);
            const nlohmann::json& list = states[i]["meshes"];
            ASSERT_TRUE(list.is_array()) << where;
            EXPECT_EQ(list.size(), 4u) << where;
            std::set<std::string> distinct;
            for (const nlohmann::json& name : list) {
                std::string fault;
                EXPECT_TRUE(meshes.Check(name.get<std::string>(), fault)) << where << ": " << fault;
                distinct.insert(name.get<std::string>());
            }
            EXPECT_EQ(distinct.size(), list.size()) << where << ": a damage state repeats a mesh";
        }
    }
}

}  // namespace
