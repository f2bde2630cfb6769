// Whole frames drawn by the Renderer and read back: the sky, lit meshes, fog, ground shadows,
// particles, and what is left out of a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/effects/particle_effect.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/scene_lighting.h"
#include "engine/renderer/mesh_pass.h"
#include "tests/engine/renderer/renderer_draw_fixture.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::MaterialShading;
using engine::SceneNode;
using engine::Vec3;
using engine::Vec4;
using fixtures::Color;

constexpr Vec4 RED{1, 0, 0, 1};
constexpr Vec4 GREY{0.8f, 0.8f, 0.8f, 1};
constexpr float CHANNEL = 2.5f / 255.0f;  // what 8-bit rounding may move a channel

class RendererSceneTest : public fixtures::RendererDrawFixture {};

TEST_F(RendererSceneTest, WithoutACameraTheBackgroundRunsFromBottomColourToTopColour) {
    renderer.Settings().skyTopColor = {0.1f, 0.2f, 0.9f, 1.0f};
    renderer.Settings().skyBottomColor = {0.9f, 0.8f, 0.1f, 1.0f};
    DrawFrame();
    const Color top = Pixel(width / 2, height - 1);
    const Color bottom = Pixel(width / 2, 0);
    EXPECT_LT(top.DistanceTo(renderer.Settings().skyTopColor), 0.03f) << top;
    EXPECT_LT(bottom.DistanceTo(renderer.Settings().skyBottomColor), 0.03f) << bottom;
    // Halfway up the screen is halfway between the two.
    EXPECT_LT(Centre().DistanceTo({0.5f, 0.5f, 0.5f, 1.0f}), 0.03f) << Centre();
    EXPECT_EQ(Pixel(0, height / 3).r, Pixel(width - 1, height / 3).r) << "rows are uniform";
}

// Seen through a camera the sky follows the view's elevation: the horizon colour at and below
// the horizon (where nothing is drawn), the top colour high up, whatever the camera's pitch.
TEST_F(RendererSceneTest, SkyIsTheHorizonColourBelowTheHorizonAndTheTopColourHighUp) {
    const Vec4 topColor{0.1f, 0.2f, 0.9f, 1.0f};
    const Vec4 horizonColor{0.9f, 0.8f, 0.1f, 1.0f};
    renderer.Settings().skyTopColor = topColor;
    renderer.Settings().skyBottomColor = horizonColor;
    engine::Camera& camera = MakeCamera({0, 1, -5}, {0, 1, 0});
    SceneNode& node = camera.Node();

    // Level: the lower half is the horizon colour; the top row, 30 degrees up, is part way.
    DrawFrame();
    EXPECT_LT(Pixel(width / 2, height / 4).DistanceTo(horizonColor), 0.03f);
    EXPECT_LT(Pixel(width / 2, 0).DistanceTo(horizonColor), 0.03f);
    const Color levelTop = Pixel(width / 2, height - 1);
    EXPECT_GT(levelTop.b, 0.3f) << levelTop;
    EXPECT_LT(levelTop.DistanceTo(topColor), 0.5f) << levelTop;
    EXPECT_EQ(renderer.Stats().drawCalls, 1) << "the sky above the horizon";

    // Looking far up: the top colour fills the screen's upper part.
    node.LookAt(node.Position() + Vec3(0, 3, 1));
    DrawFrame();
    EXPECT_LT(Centre().DistanceTo(topColor), 0.03f) << Centre();

    // Looking down steeply: the horizon is above the screen, no sky is shaded, all is horizon.
    node.LookAt(node.Position() + Vec3(0, -3, 1));
    DrawFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    for (const Color& c : {Pixel(0, 0), Centre(), Pixel(width - 1, height - 1)}) {
        EXPECT_LT(c.DistanceTo(horizonColor), 0.03f) << c;
    }
}

struct LitCase {
    const char* name;
    MaterialShading shading;
    Vec3 scale;
};

TEST_F(RendererSceneTest, BoxInFrontOfTheCameraIsItsColourAndLitOnTheSideFacingTheLight) {
    const LitCase cases[] = {
        {"smooth", MaterialShading::Smooth, {1.5f, 1.5f, 1.5f}},
        {"flat", MaterialShading::Flat, {1.5f, 1.5f, 1.5f}},
        // A mirrored transform turns the triangles' winding over; faces must still show.
        {"mirrored", MaterialShading::Smooth, {-1.5f, 1.5f, 1.5f}},
    };
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // The light comes from +x (and above), so of the two faces the camera sees on a box turned
    // 45 degrees, the one on the right of the screen faces it and the left one faces away.
    renderer.Settings().lightDirection = {-1.0f, -0.5f, 0.0f};
    for (const LitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& box = MakeMesh("box", {0, 0, 0}, RED, c.scale, c.shading);
        box.SetEulerAngles({0, 45, 0});
        DrawFrame();

        const Color centre = Centre();
        EXPECT_GT(centre.r, 0.3f) << centre;
        EXPECT_LT(centre.g, 0.05f) << centre;
        EXPECT_LT(centre.b, 0.05f) << centre;
        const Color right = PixelAt({0.5f, 0, -0.5f});
        const Color left = PixelAt({-0.5f, 0, -0.5f});
        EXPECT_GT(right.r, left.r + 0.25f) << "lit " << right << " shadowed " << left;
        EXPECT_NEAR(left.r, renderer.Settings().ambient, 0.02f) << "ambient light only";
        EXPECT_EQ(renderer.Stats().meshes, 1);
        Scene().DestroyImmediate(box);
    }
}

TEST_F(RendererSceneTest, DistantMeshesFadeIntoTheFogColour) {
    renderer.Settings().fogColor = {0, 1, 0, 1};
    renderer.Settings().fogStart = 10.0f;
    renderer.Settings().fogEnd = 50.0f;
    // Light along the view: the face towards the camera is fully lit, whatever its distance.
    renderer.Settings().lightDirection = {0, 0, 1};
    MakeCamera({0, 0, 0}, {0, 0, 1});
    SceneNode& near = MakeMesh("box", {0, 0, 5}, RED);
    DrawFrame();
    const Color clear = Centre();

    near.SetPosition({0, 0, 33});  // its near face halfway into the fog
    near.SetLocalScale(Vec3(6.0f));
    DrawFrame();
    const Color halfway = Centre();

    near.SetPosition({0, 0, 80});  // past its end
    near.SetLocalScale(Vec3(16.0f));
    DrawFrame();
    const Color beyond = Centre();

    EXPECT_LT(clear.g, CHANNEL) << "no fog before fogStart " << clear;
    EXPECT_NEAR(halfway.g, 0.5f, 0.05f) << halfway;
    EXPECT_NEAR(halfway.r, clear.r * 0.5f, 0.05f) << halfway << " unfogged " << clear;
    EXPECT_LT(beyond.DistanceTo(renderer.Settings().fogColor), 0.02f) << beyond;
    EXPECT_EQ(renderer.Stats().meshes, 1) << "the fogged box is still drawn";
}

// Where the fog has the horizon's colour, a mesh wholly past the fog's end and below the horizon
// cannot be told from the background, and is left out; one reaching above the horizon is drawn.
TEST_F(RendererSceneTest, MeshesHiddenByTheFogAreLeftOutAndThePictureStaysTheSame) {
    renderer.Settings().fogStart = 10.0f;
    renderer.Settings().fogEnd = 50.0f;
    renderer.Settings().fogColor = renderer.Settings().skyBottomColor;
    MakeCamera({0, 5, 0}, {0, 5, 1});
    SceneNode& low = MakeMesh("box", {0, 1, 120}, RED, Vec3(2.0f));
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 0) << "past the fog and below the horizon";
    const Color lowSeen = PixelAt({0, 1, 120});
    EXPECT_LT(lowSeen.DistanceTo(renderer.Settings().skyBottomColor), 0.02f) << lowSeen;

    low.SetPosition({0, 6, 120});  // its top above the camera's height
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 1) << "reaches above the horizon";

    // A fog of another colour shows against the horizon: the far box is drawn in it.
    renderer.Settings().fogColor = {0, 1, 0, 1};
    low.SetPosition({0, 1, 120});
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 1);
    EXPECT_LT(PixelAt({0, 1, 120}).DistanceTo(renderer.Settings().fogColor), 0.02f);
}

// A large mesh is drawn by chunks, only those in view: the picture is the one its two-triangle
// equivalent gives.
TEST_F(RendererSceneTest, ALargeMeshDrawnByChunksLooksLikeItsSimpleEquivalent) {
    // The plane primitive again, in 48 x 48 squares: 4,608 triangles.
    engine::Mesh grid = engine::ProceduralMesh::Plane(48);
    MakeCamera({0, 4, -2}, {0, 0, 6});
    SceneNode& ground = MakeMesh("plane", {0, 0, 0}, GREY, Vec3(200.0f));
    // A ground's shadow fades with the fog at its vertices, which the two do not share.
    ground.GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
    DrawFrame();
    const std::vector<uint8_t> simple = pixels;

    ground.GetComponent<engine::MeshHolder>()->SetMesh(
        std::make_shared<const engine::Mesh>(std::move(grid)));
    DrawFrame();
    EXPECT_GT(renderer.Stats().drawCalls, 1) << "the sky and the chunks in view";
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        differing += std::abs(pixels[i] - simple[i]) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

// A scene's own lighting replaces the renderer's sky, light and fog while it is enabled.
// Disabled, the renderer's settings apply again.
TEST_F(RendererSceneTest, AnEnabledSceneLightingIsDrawnWithInsteadOfTheSettings) {
    renderer.Settings().skyTopColor = {0.1f, 0.2f, 0.9f, 1.0f};
    renderer.Settings().skyBottomColor = {0.9f, 0.8f, 0.1f, 1.0f};
    SceneNode& holder = Scene().CreateNode("lighting");
    engine::RenderSettings& look = holder.AddComponent<engine::SceneLighting>().Settings();
    look.skyTopColor = {0.2f, 0.9f, 0.3f, 1.0f};
    look.skyBottomColor = {0.95f, 0.3f, 0.6f, 1.0f};
    look.fogColor = {0.3f, 0.3f, 0.95f, 1.0f};
    look.fogStart = 10.0f;
    look.fogEnd = 50.0f;
    look.lightDirection = {0, 0, 1};
    DrawFrame();
    EXPECT_LT(Pixel(width / 2, height - 1).DistanceTo(look.skyTopColor), 0.03f);
    EXPECT_LT(Pixel(width / 2, 0).DistanceTo(look.skyBottomColor), 0.03f);

    MakeCamera({0, 0, 0}, {0, 0, 1});
    SceneNode& box = MakeMesh("box", {0, 0, 80}, RED, Vec3(16.0f));
    DrawFrame();
    EXPECT_LT(Centre().DistanceTo(look.fogColor), 0.02f) << "fogged";
    box.SetPosition({0, 0, 5});
    box.SetLocalScale(Vec3(1.0f));
    DrawFrame();
    EXPECT_LT(Centre().DistanceTo(RED), 0.03f) << "lit along the view, before the fog " << Centre();

    holder.SetActive(false);
    EXPECT_EQ(engine::SceneLighting::Current(), nullptr);
    DrawFrame();
    EXPECT_LT(Pixel(width / 2, 0).DistanceTo(renderer.Settings().skyBottomColor), 0.03f);
}

class RendererShadowTest : public RendererSceneTest {
protected:
    void SetUp() override {
        RendererSceneTest::SetUp();
        // Light travelling towards +x and down: a box at the origin throws its shadow onto the
        // ground from x = -0.5 to x = 1.5.
        renderer.Settings().lightDirection = {1, -1, 0};
        MakeCamera({0, 6, -6}, {0, 0, 0});
        SceneNode& ground = MakeMesh("plane", {0, 0, 0}, GREY, Vec3(30.0f));
        ground.GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
        box = &MakeMesh("box", {0, 0.5f, 0}, RED);
    }

    SceneNode* box = nullptr;
};

TEST_F(RendererShadowTest, CasterDarkensTheGroundBesideItOnce) {
    DrawFrame();
    const Color shadowed = PixelAt({1.2f, 0, 0});
    const Color open = PixelAt({-1.2f, 0, 0});  // as far from the camera, in the light
    EXPECT_NEAR(shadowed.Brightness(),
                open.Brightness() * (1.0f - engine::MeshPass::SHADOW_OPACITY), 0.02f)
        << "darkened exactly once although two faces of the box cover it: " << shadowed
        << " open ground " << open;
    EXPECT_NEAR(PixelAt({2.5f, 0, 0}).Brightness(), open.Brightness(), 0.02f)
        << "the shadow ends where the box's top edge projects";

    // A second caster whose shadow overlaps the first does not darken the overlap further.
    MakeMesh("box", {0.5f, 0.5f, 0}, RED);
    DrawFrame();
    EXPECT_NEAR(PixelAt({1.7f, 0, 0}).Brightness(), shadowed.Brightness(), 0.02f);
}

TEST_F(RendererShadowTest, NoShadowWhenTurnedOffOrTheCasterOptsOut) {
    // Ground where the shadow would fall against open ground as far from the camera.
    const auto check = [&](const char* why) {
        DrawFrame();
        EXPECT_NEAR(PixelAt({1.2f, 0, 0}).Brightness(), PixelAt({-1.2f, 0, 0}).Brightness(), 0.02f)
            << why;
    };
    renderer.Settings().shadows = false;
    check("shadows off");
    renderer.Settings().shadows = true;
    box->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
    check("caster opts out");
    box->GetComponent<engine::MeshRenderer>()->SetCastShadows(true);
    renderer.Settings().minShadowPixelRadius = 1000.0f;
    check("caster smaller on screen than the smallest given a shadow");
    EXPECT_EQ(renderer.Stats().meshes, 2) << "the caster itself is still drawn";
    renderer.Settings().minShadowPixelRadius = 0.0f;
    renderer.Settings().lightDirection = {0, 1, 0};
    check("light from below the ground");
}

TEST_F(RendererSceneTest, ParticleBurstShowsWhileItPlaysAndIsGoneAfter) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    SceneNode& node = Scene().CreateNode("sparks");
    auto& effect = node.AddComponent<engine::ParticleEffect>();
    engine::ParticleEffectSettings& settings = effect.Settings();
    settings.playOnAwake = false;
    settings.looping = false;
    settings.duration = 0.5f;
    settings.emissionRate = 0.0f;
    settings.bursts = {{0.0f, 40}};
    settings.startLifetimeMin = settings.startLifetimeMax = 0.5f;
    settings.startSpeedMin = settings.startSpeedMax = 0.0f;
    settings.startSizeMin = settings.startSizeMax = 1.0f;
    settings.shape = engine::ParticleShape::Point;
    settings.startColor = {1, 1, 0, 1};
    settings.seed = 7;
    effect.Play();

    DrawFrame();
    const Color during = Centre();
    EXPECT_GT(during.r, 0.9f) << during;
    EXPECT_GT(during.g, 0.9f) << during;
    EXPECT_LT(during.b, 0.1f) << during;
    EXPECT_EQ(renderer.Stats().particles, 40);

    for (int i = 0; i < 60; ++i) {
        engine.Loop().RunFrame(1.0f / 60.0f);
    }
    DrawFrame();
    // The camera looks level at the particles: the horizon runs through the centre.
    EXPECT_LT(Centre().DistanceTo(renderer.Settings().skyBottomColor), 0.03f)
        << "only sky left: " << Centre();
    EXPECT_EQ(renderer.Stats().particles, 0);
}

// Meshes sharing a mesh and a material are drawn together: each must still land where its own
// node is, in its own material, mirrored ones included, and behind nearer ones.
TEST_F(RendererSceneTest, MeshesDrawnTogetherEachKeepTheirPlaceAndMaterial) {
    MakeCamera({0, 0, -8}, {0, 0, 0});
    renderer.Settings().shadows = false;
    const auto red = MakeMaterial(RED, MaterialShading::Flat);
    const auto blue = MakeMaterial({0, 0, 1, 1}, MaterialShading::Flat);
    struct Placed {
        Vec3 position;
        bool isRed;
        bool mirrored;
    };
    const Placed placed[] = {{{-2, 1, 0}, true, false},  {{-1, 1, 0}, false, false},
                             {{0, 1, 0}, true, true},    {{1, 1, 0}, false, true},
                             {{2, 1, 0}, true, false},   {{-2, -1, 0}, false, false},
                             {{0, -1, 0}, true, false},  {{2, -1, 0}, false, false},
                             {{0, -1, -2}, false, false}};  // in front of the red one at (0, -1)
    for (const Placed& p : placed) {
        SceneNode& node = Scene().CreateNode("box");
        node.SetPosition(p.position);
        node.SetLocalScale(Vec3(p.mirrored ? -0.6f : 0.6f, 0.6f, 0.6f));
        node.AddComponent<engine::MeshHolder>().SetMesh("box");
        node.AddComponent<engine::MeshRenderer>().SetSharedMaterial(p.isRed ? red : blue);
    }

    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 9);
    // The sky, and one call per material and handedness.
    EXPECT_EQ(renderer.Stats().drawCalls, 1 + 4);
    for (const Placed& p : placed) {
        const Color c = PixelAt(p.position);
        const bool covered = p.position == Vec3(0, -1, 0);
        const bool showsRed = p.isRed && !covered;
        SCOPED_TRACE(::testing::Message() << "box at (" << p.position.x << ", " << p.position.y
                                          << ", " << p.position.z << ")");
        EXPECT_EQ(c.r > 0.3f && c.b < 0.1f, showsRed) << c;
        EXPECT_EQ(c.b > 0.3f && c.r < 0.1f, !showsRed) << c;
    }
}

// A mesh's vertex colours multiply its material's colour; a mesh without them shows the
// material's own, also when drawn after one that has them (the two are stored differently).
TEST_F(RendererSceneTest, VertexColoursTintTheMaterialAndAMeshWithoutThemShowsItsOwn) {
    MakeCamera({0, 0, -8}, {0, 0, 0});
    renderer.Settings().shadows = false;
    const Vec3 tint{0.25f, 0.5f, 1.0f};
    engine::Mesh tinted = engine::ProceduralMesh::Box();
    tinted.colors.assign(tinted.positions.size(), tint);
    const auto tintedMesh = std::make_shared<const engine::Mesh>(tinted);
    const auto plainMesh = std::make_shared<const engine::Mesh>(engine::ProceduralMesh::Box());
    struct Case {
        const char* name;
        Vec3 position;
        std::shared_ptr<const engine::Mesh> mesh;
        Vec4 material;
    };
    const Case cases[] = {
        {"tinted, white material", {-2, 0, 0}, tintedMesh, {1, 1, 1, 1}},
        {"tinted, red material", {0, 0, 0}, tintedMesh, RED},
        {"plain, the tint as its material", {2, 0, 0}, plainMesh, Vec4(tint, 1.0f)},
    };
    for (const Case& c : cases) {
        SceneNode& node = Scene().CreateNode(c.name);
        node.SetPosition(c.position);
        node.AddComponent<engine::MeshHolder>().SetMesh(c.mesh);
        node.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
            MakeMaterial(c.material, MaterialShading::Flat));
    }
    DrawFrame();
    const Color tintedWhite = PixelAt(cases[0].position);
    const Color tintedRed = PixelAt(cases[1].position);
    const Color plain = PixelAt(cases[2].position);
    EXPECT_LT(tintedWhite.DistanceTo(Vec4(plain.r, plain.g, plain.b, 1.0f)), 0.02f)
        << tintedWhite << " against " << plain;
    EXPECT_GT(plain.b, 0.3f) << plain;
    EXPECT_NEAR(plain.r * 2.0f, plain.g, 0.03f) << plain;
    EXPECT_NEAR(tintedRed.r, plain.r, 0.02f) << tintedRed;
    EXPECT_LT(tintedRed.g + tintedRed.b, 0.02f) << tintedRed;
}

// Translucent meshes blend over what is behind them, far ones first, and hide behind nearer
// opaque ones.
TEST_F(RendererSceneTest, TranslucentMeshesBlendFarToNearAndHideBehindOpaqueOnes) {
    MakeCamera({0, 0, -8}, {0, 0, 0});
    renderer.Settings().shadows = false;
    const Vec3 pane{1.2f, 1.2f, 0.05f};
    MakeMesh("box", {0, 0, 2}, RED);
    MakeMesh("box", {0, 0, 0}, {0, 0, 1, 0.5f}, pane);       // in front of the red box
    MakeMesh("box", {0, 0, 4}, {0, 1, 0, 0.5f}, pane);       // behind it
    MakeMesh("box", {-1.6f, 0, 0}, {1, 1, 0, 0.5f}, pane);   // far one of an overlapping pair
    MakeMesh("box", {-1.6f, 0, -1}, {0, 0, 1, 0.5f}, pane);  // near one

    DrawFrame();
    const Color overRed = PixelAt({0, 0, 0});
    EXPECT_GT(overRed.r, 0.2f) << "red shows through: " << overRed;
    EXPECT_GT(overRed.b, 0.25f) << "blue tints it: " << overRed;
    EXPECT_LT(overRed.g, 0.05f) << "the green pane behind the box is hidden: " << overRed;
    // The near blue pane drawn last leaves more blue than yellow; the other order the reverse.
    const Color pair = PixelAt({-1.6f, 0, -1});
    EXPECT_GT(pair.b, pair.r + 0.1f) << pair;
}

TEST_F(RendererSceneTest, LeavesOutWhatShouldNotShow) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    SceneNode& shown = MakeMesh("box", {0, 0, 0}, RED);
    SceneNode& behind = MakeMesh("box", {0, 0, -10}, RED);
    SceneNode& inactive = MakeMesh("box", {1, 0, 0}, RED);
    SceneNode& disabled = MakeMesh("box", {-1, 0, 0}, RED);
    SceneNode& childOfInactive = MakeMesh("box", {0, 1, 0}, RED);
    childOfInactive.SetParent(&inactive);
    SceneNode& empty = Scene().CreateNode("no mesh");
    empty.AddComponent<engine::MeshRenderer>();
    inactive.SetActive(false);
    disabled.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    (void)shown;
    (void)behind;

    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 1) << "only the box in view";
    EXPECT_GT(renderer.Stats().drawCalls, 1);
    EXPECT_GT(renderer.Stats().cpuMilliseconds, 0.0);

    // The main camera goes away: the box is no longer drawn, the sky still is.
    Scene().DestroyImmediate(*Scene().FindNode("camera"));
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 0);
    EXPECT_GT(Centre().b, Centre().r) << "sky where the box was";
}

TEST_F(RendererSceneTest, MeshesSmallerThanTheMinimumOnScreenAreLeftOut) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // A box of 0.05 units at 15 units from the camera spans about a pixel or two on this screen.
    SceneNode& speck = MakeMesh("box", {0.5f, 0, 10}, RED, Vec3(0.05f));
    MakeMesh("box", {0, 0, 0}, RED);
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 2) << "everything is drawn by default";

    renderer.Settings().minPixelRadius = 4.0f;
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 1) << "the far speck is left out, the near box drawn";
    EXPECT_GT(Centre().r, 0.3f) << Centre();

    // Brought close it is large on screen again.
    speck.SetPosition({0.5f, 0, -3});
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 2);
}

TEST_F(RendererSceneTest, SmallRoundMeshesAreDrawnWithTheirCoarserStandIn) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    renderer.Settings().shadows = false;
    // Close by it is large on screen: the full mesh.
    SceneNode& ball = MakeMesh("sphere", {0, 0, -3}, RED, Vec3(0.2f));
    DrawFrame();
    const int64_t full = renderer.Stats().triangles;
    ASSERT_GT(full, 0);

    // A few pixels across: fewer triangles, still drawn where it is.
    ball.SetPosition({0, 0, 10});
    DrawFrame();
    EXPECT_EQ(renderer.Stats().meshes, 1);
    EXPECT_LT(renderer.Stats().triangles * 2, full);
    EXPECT_GT(PixelAt({0, 0, 10}).r, 0.3f) << PixelAt({0, 0, 10});

    // A box has no stand-in: drawn as it is however small.
    ball.GetComponent<engine::MeshHolder>()->SetMesh("box");
    DrawFrame();
    EXPECT_EQ(renderer.Stats().triangles, 12);
}

TEST_F(RendererSceneTest, SteadyFramesAllocateNothing) {
    MakeCamera({0, 3, -8}, {0, 0, 0});
    MakeMesh("plane", {0, 0, 0}, GREY, Vec3(20.0f));
    // Every primitive up close, and a far sphere drawn with its stand-in.
    const char* shapes[] = {"box", "cylinder", "sphere", "bevelled_box"};
    for (int i = 0; i < 12; ++i) {
        MakeMesh(shapes[i % 4], {(i - 5.5f) * 0.45f, 0.5f, 0}, RED, Vec3(0.4f));
    }
    MakeMesh("sphere", {0, 0.5f, 30}, RED, Vec3(0.4f));
    auto& effect = Scene().CreateNode("smoke").AddComponent<engine::ParticleEffect>();
    effect.Settings().emissionRate = 200.0f;
    effect.Settings().maxParticles = 300;
    for (int i = 0; i < 30; ++i) {  // buffers grow to the frame's size
        DrawFrame();
    }
    fixtures::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        renderer.Render(Scene(), width, height);
    }
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_GT(renderer.Stats().particles, 0);
    EXPECT_EQ(renderer.Stats().meshes, 14);
}

// The lists a frame is drawn from are reused: a frame with a few more meshes than any before
// grows them now and then (by doubling), not at every new largest frame.
TEST_F(RendererSceneTest, GrowingFramesAllocateNowAndThenNotEveryFrame) {
    MakeCamera({0, 3, -8}, {0, 0, 0});
    const auto addBox = [this](int i) {
        MakeMesh("box", {(i % 10 - 4.5f) * 0.45f, 0.3f * static_cast<float>(i / 10), 0}, RED,
                 Vec3(0.3f));
    };
    int boxes = 0;
    for (; boxes < 40; ++boxes) {
        addBox(boxes);
    }
    for (int i = 0; i < 10; ++i) {
        DrawFrame();
    }
    uint64_t allocations = 0;
    constexpr int GROWING_FRAMES = 32;
    for (int i = 0; i < GROWING_FRAMES; ++i) {
        addBox(boxes++);
        fixtures::AllocationCounter counter;
        renderer.Render(Scene(), width, height);
        allocations += counter.Allocations();
    }
    EXPECT_EQ(renderer.Stats().meshes, boxes);
    // Each list doubles at most once from 40 to 72 items.
    EXPECT_LE(allocations, 8u) << "over " << GROWING_FRAMES << " frames";
}

}  // namespace
