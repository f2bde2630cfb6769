// MeshHolder and MeshRenderer: authored names resolved through the current libraries when they
// wake, swapped at run time, and shared materials.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_components.h"
#include "tests/engine/render/render_log_capture.h"
#include "tests/fixtures/scene_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Material;
using engine::MeshHolder;
using engine::MeshRenderer;
using engine::SceneNode;
using engine::Vec4;

// Checks how mesh and material components turn names into shared objects. The constructor makes
// both libraries current, which is how the components reach them without being handed a reference,
// and adds a red Paint material. Tests then build nodes from a scene file or in code and compare
// the components' pointers with what the libraries return. The SceneFixture base is constructed
// before the libraries and destroyed after them.
class MeshComponentsTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    MeshComponentsTest() : meshes(folder.Path()), materials(folder.Path()) {
        meshes.MakeCurrent();
        materials.MakeCurrent();
        Material paint;
        paint.name = "Paint";
        paint.color = {1, 0, 0, 1};
        materials.Add(paint);
    }

    fixtures::TempFolder folder;
    engine::MeshLibrary meshes;
    engine::MaterialLibrary materials;
};

// The renderer is authored as disabled, and its material must be resolved all the same.
TEST_F(MeshComponentsTest, AuthoredNamesResolveWhenTheSceneLoads) {
    std::filesystem::create_directories(folder.Path() / "scenes");
    std::ofstream(folder.Path() / "scenes/s.json") << R"({"name": "S", "buildIndex": 1,
        "objects": [{"name": "Car", "components": [
            {"type": "MeshHolder", "fields": {"mesh": "cylinder"}},
            {"type": "MeshRenderer", "enabled": false,
             "fields": {"material": "Paint", "castShadows": false}}]}]})";
    engine::ComponentRegistry registry;
    // The scene names its components by type string, so the types have to be registered before the
    // loader meets them.
    engine::RegisterRenderComponents(registry);
    engine::TemplateLibrary templates(folder.Path(), registry);
    engine::SceneLoader loader(registry, templates);
    const engine::LoadResult result = loader.LoadScene(folder.Path() / "scenes/s.json", scene);
    ASSERT_TRUE(result.ok) << result.error;

    SceneNode* car = scene.FindNode("Car");
    ASSERT_NE(car, nullptr);
    // Comparing pointers, not contents, shows that the component shares the library's mesh instead
    // of holding a copy.
    EXPECT_EQ(car->GetComponent<MeshHolder>()->SharedMesh(), meshes.Get("cylinder"));
    const MeshRenderer& renderer = *car->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.SharedMaterial(), materials.Find("Paint"));
    EXPECT_FALSE(renderer.CastShadows());
    EXPECT_FALSE(renderer.Enabled());
}

TEST_F(MeshComponentsTest, MeshAndMaterialSwapAtRunTime) {
    SceneNode& node = scene.CreateNode("Car");
    auto& holder = node.AddComponent<MeshHolder>();
    auto& renderer = node.AddComponent<MeshRenderer>();
    // GetMesh returns a reference, so a holder with no mesh named must still have an empty mesh to
    // refer to.
    EXPECT_TRUE(holder.GetMesh().Empty()) << "no mesh named";
    EXPECT_EQ(renderer.SharedMaterial(), materials.Find(engine::MaterialLibrary::DEFAULT_NAME));

    holder.SetMesh("sphere");
    EXPECT_EQ(holder.SharedMesh(), meshes.Get("sphere"));
    auto custom = std::make_shared<const engine::Mesh>(engine::ProceduralMesh::Plane(3));
    holder.SetMesh(custom);
    // The address matches the mesh passed in, so it is used as it is, without a copy and without
    // being added to a library.
    EXPECT_EQ(&holder.GetMesh(), custom.get());
    {
        render_test::LogCapture log;
        // A name that cannot be loaded replaces the custom mesh with the empty one; the previous
        // mesh does not stay in use.
        holder.SetMesh("models/none.obj");
        EXPECT_TRUE(holder.GetMesh().Empty());
        EXPECT_EQ(log.Lines().size(), 1u);
    }

    renderer.SetSharedMaterial("Paint");
    EXPECT_EQ(renderer.SharedMaterial()->color, Vec4(1, 0, 0, 1));
    // This material is never added to the library, so the renderer has to keep the pointer itself;
    // a lookup of "Own" would not find it.
    auto own = std::make_shared<Material>();
    own->name = "Own";
    renderer.SetSharedMaterial(own);
    EXPECT_EQ(renderer.SharedMaterial(), own);
}

TEST_F(MeshComponentsTest, RenderersNamingAMaterialShareIt) {
    SceneNode& a = scene.CreateNode("A");
    SceneNode& b = scene.CreateNode("B");
    for (SceneNode* node : {&a, &b}) {
        node->AddComponent<MeshRenderer>().SetSharedMaterial("Paint");
    }
    // The edit goes through the library's pointer and neither renderer is told. Both show blue
    // only because they hold that same object.
    materials.Find("Paint")->color = {0, 0, 1, 1};
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->SharedMaterial()->color, Vec4(0, 0, 1, 1));
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->SharedMaterial()->color, Vec4(0, 0, 1, 1));
}

TEST_F(MeshComponentsTest, WithoutLibrariesTheComponentsFallBack) {
    {
        // Destroyed libraries stop being current.
        engine::MeshLibrary gone;
        // Making these two current displaces the fixture's libraries. When they are destroyed,
        // Current becomes null and does not return to the fixture's pair, although those are still
        // alive.
        engine::MaterialLibrary goneToo;
        gone.MakeCurrent();
        goneToo.MakeCurrent();
    }
    ASSERT_EQ(engine::MeshLibrary::Current(), nullptr);
    ASSERT_EQ(engine::MaterialLibrary::Current(), nullptr);
    render_test::LogCapture log;
    SceneNode& node = scene.CreateNode("Car");
    auto& holder = node.AddComponent<MeshHolder>();
    auto& renderer = node.AddComponent<MeshRenderer>();
    // "box" is a built-in name that a library would serve, so the empty mesh below comes from
    // having no current library, not from a bad name.
    holder.SetMesh("box");
    renderer.SetSharedMaterial("Paint");
    EXPECT_TRUE(holder.GetMesh().Empty());
    // Without a library the renderer still supplies some material, so callers can dereference the
    // result.
    EXPECT_NE(renderer.SharedMaterial(), nullptr);
    // No expectation follows; the frame just has to run with both components in their fallback
    // state.
    Frame();
}

}  // namespace
