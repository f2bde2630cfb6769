// StaticMeshGroup: the plain meshes of a subtree merged per kind of surface when it starts, in
// the group's space with each material's colour in the vertices; what could move, blend, carry a
// texture or is left out by name keeps its own draw.
#include "engine/render/static_mesh_group.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/material_library.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "tests/fixtures/scene_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Material;
using engine::MaterialShading;
using engine::MeshHolder;
using engine::MeshRenderer;
using engine::SceneNode;
using engine::StaticMeshGroup;
using engine::Vec3;
using engine::Vec4;

// Builds a small scene under one group node, runs a frame so that the group merges its parts, and
// then inspects the nodes left behind. The constructor fills the mesh and material libraries and
// places the group; Prop adds a part and files it by name, and Drawn asks whether that part still
// draws itself. The first test follows merged parts down to single vertices, the second checks
// what is left alone. Parts and the group's settings must be in place before Frame(), because the
// merge happens when the component starts.
class StaticMeshGroupTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    // Parts refer to meshes and materials by name, so both libraries are made current before any
    // part exists. The group is moved and turned so that vertices merged in world space instead of
    // the group's would land in the wrong place.
    StaticMeshGroupTest() : meshes(folder.Path()), materials(folder.Path()) {
        meshes.MakeCurrent();
        materials.MakeCurrent();
        AddMaterial("Red", {1, 0, 0, 1}, MaterialShading::Flat);
        AddMaterial("Blue", {0, 0, 1, 1}, MaterialShading::Flat);
        AddMaterial("Smooth", {0, 1, 0, 1}, MaterialShading::Smooth);
        AddMaterial("Glass", {1, 1, 1, 0.5f}, MaterialShading::Flat);
        Material textured;
        textured.name = "Textured";
        textured.texture = "sprites/wood.png";
        // Flat and opaque like Red, so the texture is the one thing that can keep this material's
        // part out of a merge.
        textured.shading = MaterialShading::Flat;
        materials.Add(textured);
        group = &scene.CreateNode("Props");
        group->SetLocalPosition({10, 0, -4});
        group->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
    }

    void AddMaterial(const std::string& name, Vec4 color, MaterialShading shading) {
        Material material;
        material.name = name;
        material.color = color;
        material.shading = shading;
        materials.Add(material);
    }

    // Without a parent the part hangs directly under the group. Names must differ within a test,
    // since a repeated one replaces the earlier entry in `nodes`.
    SceneNode& Prop(const std::string& name, const std::string& mesh, const std::string& material,
                    SceneNode* parent = nullptr) {
        SceneNode& node = scene.CreateNode(name, parent != nullptr ? parent : group);
        node.AddComponent<MeshHolder>().SetMesh(mesh);
        node.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        nodes[name] = &node;
        return node;
    }

    // Reads the renderer's own switch, which merging turns off. An inactive node therefore still
    // counts as drawn here, and an unknown name throws.
    bool Drawn(const std::string& name) {
        return nodes.at(name)->GetComponent<MeshRenderer>()->Enabled();
    }

    // Declared before the libraries because members are initialized in order and both constructors
    // take its path.
    fixtures::TempFolder folder;
    engine::MeshLibrary meshes;
    engine::MaterialLibrary materials;
    SceneNode* group = nullptr;
    std::map<std::string, SceneNode*> nodes;
};

// Four parts give three merged meshes: Crate and Barrel share one despite their colours, Lid is
// alone for casting no shadow and Ball for its smooth shading.
TEST_F(StaticMeshGroupTest, PlainMeshesMergeIntoOneMeshPerKindOfSurface) {
    SceneNode& crate = Prop("Crate", "box", "Red");
    crate.SetLocalPosition({1, 0.5f, 2});
    // Hangs below Crate, so its place in the group combines two transforms and it doesn't count
    // among the group's direct children.
    SceneNode& barrel = Prop("Barrel", "cylinder", "Blue", &crate);
    barrel.SetLocalPosition({0, 1, 0});
    barrel.SetLocalScale({-0.5f, 2, 0.5f});  // mirrored: its faces must stay outwards
    Prop("Lid", "box", "Red").GetComponent<MeshRenderer>()->SetCastShadows(false);
    Prop("Ball", "sphere", "Smooth");
    group->AddComponent<StaticMeshGroup>();
    Frame();

    // Counts the parts taken in, not the meshes made from them.
    EXPECT_EQ(group->GetComponent<StaticMeshGroup>()->MergedParts(), 4);
    for (const char* part : {"Crate", "Barrel", "Lid", "Ball"}) {
        EXPECT_EQ(nodes.at(part)->Name(), part) << "keeps its node";
        EXPECT_FALSE(Drawn(part)) << part << " is drawn by the merged mesh";
        const MeshHolder& holder = *nodes.at(part)->GetComponent<MeshHolder>();
        EXPECT_EQ(holder.SharedMesh(), nullptr) << part << " lets its own mesh go";
        EXPECT_FALSE(holder.MeshName().empty()) << part << " keeps its mesh's name";
    }
    // Flat casters, a flat one without a shadow, a smooth one: three merged meshes.
    ASSERT_EQ(group->ChildCount(), 6u);
    // Crate, Lid and Ball are children 0 to 2. The merged nodes follow in the order in which their
    // kinds first appear: flat casters at 3, Lid's at 4, Ball's at 5.
    const SceneNode& casters = group->Child(3);
    EXPECT_EQ(casters.Name(), "(merged) 0");
    const MeshRenderer& renderer = *casters.GetComponent<MeshRenderer>();
    EXPECT_TRUE(renderer.CastShadows());
    EXPECT_FALSE(group->Child(4).GetComponent<MeshRenderer>()->CastShadows());
    EXPECT_EQ(group->Child(5).GetComponent<MeshRenderer>()->SharedMaterial()->shading,
              MaterialShading::Smooth);

    // The colour moved into the vertices; the material is white.
    EXPECT_EQ(renderer.SharedMaterial()->color, Vec4(1, 1, 1, 1));
    EXPECT_EQ(renderer.SharedMaterial()->shading, MaterialShading::Flat);
    const engine::Mesh& merged = casters.GetComponent<MeshHolder>()->GetMesh();
    // Crate's vertices come first, so this is also where Barrel's begin in the merged arrays.
    const size_t boxVertices = meshes.Get("box")->VertexCount();
    ASSERT_EQ(merged.VertexCount(), boxVertices + meshes.Get("cylinder")->VertexCount());
    EXPECT_EQ(merged.colors.front(), Vec3(1, 0, 0));
    EXPECT_EQ(merged.colors.back(), Vec3(0, 0, 1));

    // Drawn under the group, a part's vertices land where the part put them.
    const engine::Mesh& cylinder = *meshes.Get("cylinder");
    // Looks for the vertex nearest one corner of the unit cube. It lies off the axis, so a lost
    // mirror or rotation would move it; a vertex on the axis could hide that.
    size_t corner = 0;
    for (size_t i = 0; i < cylinder.VertexCount(); ++i) {
        if (glm::length(cylinder.positions[i] - Vec3(0.5f, 0.5f, 0.5f)) <
            glm::length(cylinder.positions[corner] - Vec3(0.5f, 0.5f, 0.5f))) {
            corner = i;
        }
    }
    // Goes through Barrel, Crate and the group. In the group's space a vertex (x, 0.5, z) lands at
    // (1 - 0.5x, 2.5, 2 + 0.5z), and the merged array should hold that point.
    const Vec3 expected = Vec3(barrel.LocalToWorld() * Vec4(cylinder.positions[corner], 1));
    const Vec3 placed =
        Vec3(casters.LocalToWorld() * Vec4(merged.positions[boxVertices + corner], 1));
    EXPECT_NEAR(glm::length(placed - expected), 0.0f, 1e-4f);

    // Mirrored, the barrel's triangles are turned over so that they still face outwards.
    const uint32_t a = merged.indices[3 * meshes.Get("box")->TriangleCount()];
    const uint32_t b = merged.indices[3 * meshes.Get("box")->TriangleCount() + 1];
    const uint32_t c = merged.indices[3 * meshes.Get("box")->TriangleCount() + 2];
    // The box's indices fill the first 3 * TriangleCount() entries, so a, b and c are Barrel's
    // first triangle. A negative scale on one axis reverses the winding, and without swapped
    // corners this cross product would point against the normal.
    const Vec3 facing = glm::cross(merged.positions[b] - merged.positions[a],
                                   merged.positions[c] - merged.positions[a]);
    EXPECT_GT(glm::dot(facing, merged.normals[a]), 0.0f);
}

TEST_F(StaticMeshGroupTest, WhatCouldChangeOrWouldLookDifferentKeepsItsOwnDraw) {
    // The control: it proves that a merge took place, without which the checks on the other parts
    // would pass for nothing.
    Prop("Kept", "box", "Red");
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"Moving", "a node with a component besides its mesh (game logic, a tween) may move it"},
        {"UnderMoving", "so may an ancestor's below the group"},
        {"Textured", "a texture would be lost in the vertex colours"},
        {"Glass", "a blended mesh is drawn in the order of its distance"},
        {"Hidden", "an inactive node draws nothing, and may be shown later on its own"},
        {"Named", "a mesh the group is told to leave out"},
    };
    Prop("Moving", "box", "Red").AddComponent<fixtures::Recorder>();
    // Has nothing but a mesh and a renderer itself, so only its parent can keep it out.
    Prop("UnderMoving", "box", "Red", nodes.at("Moving"));
    Prop("Textured", "box", "Textured");
    Prop("Glass", "box", "Glass");
    Prop("Hidden", "box", "Red").SetActive(false);
    // The leave-out list below holds the mesh's name, not the node's. No other part here uses the
    // cylinder, so the entry affects this one alone.
    Prop("Named", "cylinder", "Red");
    auto& component = group->AddComponent<StaticMeshGroup>();
    // Has to precede Frame(), as the list is needed when the merge runs.
    component.SetLeaveOut({"cylinder"});
    Frame();

    EXPECT_FALSE(Drawn("Kept"));
    for (const Case& c : cases) {
        EXPECT_TRUE(Drawn(c.name)) << c.name << ": " << c.why;
    }
    // Kept alone: a single part is still merged, and none of the six cases slipped in.
    EXPECT_EQ(component.MergedParts(), 1);
}

}  // namespace
