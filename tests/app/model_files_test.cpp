// The game's model files (assets/models/): every one builds without fault, and every one is
// used, named as a mesh by an authored file or included by another model, so that none is left
// behind when the model that used it changes. Damage states are named only inside tables the
// loader does not check, so a broken one would otherwise show only as a missing piece in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_library.h"

namespace {

// Every string of `value` that names a model file.
void CollectModelNames(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.starts_with("models/") && text.ends_with(".json")) {
            names.insert(text);
        }
    } else if (value.is_structured()) {
        for (const nlohmann::json& inner : value) {
            CollectModelNames(inner, names);
        }
    }
}

TEST(ModelFilesTest, EveryModelBuildsAndIsUsedAndEveryNamedModelExists) {
    const std::filesystem::path assets = CARFACTORY_ASSETS_DIR;
    std::set<std::string> files;
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = std::filesystem::relative(entry.path(), assets).generic_string();
        std::ifstream stream(entry.path());
        const nlohmann::json file = nlohmann::json::parse(stream, nullptr, false);
        ASSERT_FALSE(file.is_discarded()) << name << " is not JSON";
        CollectModelNames(file, named);
        if (name.starts_with("models/")) {
            files.insert(name);
        }
    }
    ASSERT_FALSE(files.empty());
    engine::MeshLibrary meshes(assets);
    for (const std::string& file : files) {
        std::string fault;
        EXPECT_TRUE(meshes.Check(file, fault)) << fault;
        EXPECT_EQ(named.count(file), 1u) << file << " is used by nothing";
    }
    for (const std::string& name : named) {
        EXPECT_EQ(files.count(name), 1u) << name << " is named but there is no such file";
    }
}

}  // namespace
