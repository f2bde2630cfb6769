// Physics components from authored data: the fields a scene file gives shape the simulation, and
// copies of a template get bodies of their own.
#include "engine/physics/physics_components.h"

#include <gtest/gtest.h>

#if CARFACTORY_HAS_BULLET

#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Rigidbody;
using engine::SceneNode;
using engine::Vec3;
using engine::WheelCollider;

// The kart's wheels sit on child nodes while its Rigidbody is on the parent, so a copy of the kart
// has to bring its children along and tie their wheels to the copied body.
constexpr const char* SCENE = R"({"name": "Yard", "objects": [
  {"name": "Ground", "components": [{"type": "GroundPlane", "fields": {"friction": 0.8}}]},
  {"name": "Crate", "position": [0, 4, 0], "components": [{"type": "Rigidbody",
     "fields": {"mass": 50, "size": [2, 0.5, 1], "center": [0, 0.25, 0]}}]},
  {"name": "Kart", "position": [10, 1, 0], "components": [{"type": "Rigidbody",
     "fields": {"mass": 200, "size": [1, 0.3, 2], "centerOfMass": [0, -0.2, 0]}}],
   "children": [
     {"name": "Left", "position": [-0.5, 0, 0], "components": [{"type": "WheelCollider",
        "fields": {"radius": 0.25, "suspensionDistance": 0.2, "spring": 20000, "damper": 2000}}]},
     {"name": "Right", "position": [0.5, 0, 0], "components": [{"type": "WheelCollider",
        "fields": {"radius": 0.25, "suspensionDistance": 0.2, "spring": 20000, "damper": 2000}}]}
   ]}
]})";

class PhysicsAuthoredTest : public fixtures::PhysicsFixture {
protected:
    // Runs before the test body, so the type names used in the JSON are registered by the time a
    // scene is loaded.
    PhysicsAuthoredTest() { engine::RegisterPhysicsComponents(registry); }

    // Members are built in the order they are declared: library takes folder and registry, so it
    // has to stay below both.
    fixtures::TempFolder folder;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{folder.Path(), registry};
};

TEST_F(PhysicsAuthoredTest, AuthoredFieldsShapeTheBodiesAndCopiesSimulateOnTheirOwn) {
    const auto file = folder.Path() / "yard.json";
    // The unnamed stream closes at the end of this statement, so the whole text is written before
    // LoadScene opens the file.
    std::ofstream(file) << SCENE;
    engine::SceneLoader loader(registry, library);
    const engine::LoadResult result = loader.LoadScene(file, scene);
    // A failed load ends the test here, because the nodes looked up below are dereferenced without
    // a check.
    ASSERT_TRUE(result.ok) << result.error;
    // Crate and Kart are the two bodies; the ground plane counts as a static collider.
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_EQ(world.WheelCount(), 2u);
    EXPECT_EQ(world.StaticColliderCount(), 1u);

    SceneNode& kart = *scene.FindNode("Kart");
    SceneNode& copy = scene.Instantiate(kart);
    copy.SetPosition(Vec3(-10.0f, 1.0f, 0.0f));
    EXPECT_EQ(world.BodyCount(), 3u);
    EXPECT_EQ(world.WheelCount(), 4u);
    // Only the copy gets a velocity. If the karts shared one body, the original would leave z = 0
    // as well and fail the check at the end.
    copy.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 0.0f, 3.0f));

    Run(3.0f);
    // The box is 0.5 m high with its centre 0.25 m above the node: the node rests on the ground.
    EXPECT_NEAR(scene.FindNode("Crate")->Position().y, 0.0f, 0.03f);
    EXPECT_NEAR(scene.FindNode("Crate")->GetComponent<Rigidbody>()->Mass(), 50.0f, 0.0f);
    // Each kart stands on its two wheels; only the copy was pushed.
    for (SceneNode* node : {&kart, &copy}) {
        SCOPED_TRACE(node == &kart ? "original" : "copy");
        // Each child of a kart carries a WheelCollider, which is why the pointer is used
        // unchecked; a child of another kind in the JSON would break this loop.
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            EXPECT_TRUE(node->Child(i).GetComponent<WheelCollider>()->IsGrounded());
        }
    }
    EXPECT_NEAR(kart.Position().z, 0.0f, 0.05f);
    EXPECT_GT(copy.Position().z, 2.0f);
}

}  // namespace

#endif  // CARFACTORY_HAS_BULLET
