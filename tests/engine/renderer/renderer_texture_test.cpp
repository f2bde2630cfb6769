// Material textures on meshes: texels land where the mesh's uvs put them, upright and tinted by
// the material colour, repeating past the edge; unusable texture paths and files draw the plain
// colour with one warning; textured and untextured materials share a frame.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "tests/engine/renderer/renderer_draw_fixture.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using fixtures::Color;

constexpr float BOX = 1.5f;  // side of the boxes drawn, world units
constexpr Vec4 TINT{1.0f, 0.5f, 1.0f, 1.0f};
constexpr Vec4 RED{1, 0, 0, 1};

// A 2 x 2 PNG given top row first, as the file stores it: red, green over blue, white.
const std::vector<uint8_t> QUARTERS{255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
const std::vector<uint8_t> GREEN_TEXEL{0, 255, 0, 255};

class RendererTextureTest : public fixtures::RendererDrawFixture {
protected:
    void SetUp() override {
        RendererDrawFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::filesystem::create_directories(Root() / "textures");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(CARFACTORY_ASSETS_DIR) / "fonts", Root() / "fonts");
        WritePng(Root() / "textures" / "quarters.png", 2, 2, QUARTERS);
        WritePng(Root() / "textures" / "green.png", 1, 1, GREEN_TEXEL);
        std::string error;
        ASSERT_TRUE(own.Initialize(Root(), error)) << error;
        // Light along the view onto the faces the camera sees, white and without ambient
        // shortfall: a face shows exactly its material colour times its texture.
        own.Settings().lightDirection = {0, 0, 1};
        own.Settings().lightColor = Vec3(1.0f);
        MakeCamera({0, 0, -5}, {0, 0, 0});
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) {
                warnings.emplace_back(line);
            }
        });
    }
    void TearDown() override { engine::Log::SetSink({}); }

    std::filesystem::path Root() const { return _folder.Path() / "assets"; }

    static void WritePng(const std::filesystem::path& file, int w, int h,
                         const std::vector<uint8_t>& rgba) {
        ASSERT_NE(stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4), 0) << file;
    }

    std::shared_ptr<engine::Material> Textured(const std::string& texture, Vec4 color = TINT) {
        auto material = MakeMaterial(color);
        material->name = "paint " + texture;
        material->texture = texture;
        return material;
    }

    SceneNode& Place(std::shared_ptr<const engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material, Vec3 position) {
        SceneNode& node = Scene().CreateNode(mesh->name);
        node.SetPosition(position);
        node.AddComponent<engine::MeshHolder>().SetMesh(std::move(mesh));
        node.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
        return node;
    }

    SceneNode& PlaceBox(std::shared_ptr<engine::Material> material, Vec3 position = Vec3(0.0f)) {
        SceneNode& node = MakeMesh("box", position, material->color, Vec3(BOX));
        node.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return node;
    }

    // The world point at `uv` on the face of a box at `centre` that looks at the camera (-z);
    // the texture reads unmirrored, so that face's u runs along +x (the view's right) and its v
    // along +y.
    static Vec3 OnFrontFace(Vec2 uv, Vec3 centre = Vec3(0.0f)) {
        return centre + Vec3((uv.x - 0.5f) * BOX, (uv.y - 0.5f) * BOX, -0.5f * BOX);
    }

    void Draw() {
        engine.Loop().RunFrame(1.0f / 60.0f);
        own.Render(Scene(), width, height);
        own.ReadPixels(width, height, pixels);
    }

    int WarningsNaming(const std::string& text) const {
        int count = 0;
        for (const std::string& line : warnings) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    engine::Renderer own;  // started on the test's assets folder
    std::vector<std::string> warnings;

private:
    fixtures::TempFolder _folder;
};

// Each quarter of the image shows at its uvs ((0, 0) the image's bottom-left), its texel times
// the material colour. A flipped or mirrored upload, or the colour left out, moves or changes one.
TEST_F(RendererTextureTest, TexturedBoxShowsEachQuarterOfItsImageTintedByItsColour) {
    PlaceBox(Textured("textures/quarters.png"));
    Draw();
    struct Quarter {
        const char* name;
        Vec2 uv;
        Vec4 expected;  // texel times TINT
    } const quarters[] = {
        {"top left, red", {0.25f, 0.75f}, {1, 0, 0, 1}},
        {"top right, green", {0.75f, 0.75f}, {0, 0.5f, 0, 1}},
        {"bottom left, blue", {0.25f, 0.25f}, {0, 0, 1, 1}},
        {"bottom right, white", {0.75f, 0.25f}, TINT},
    };
    for (const Quarter& q : quarters) {
        const Color c = PixelAt(OnFrontFace(q.uv));
        EXPECT_LT(c.DistanceTo(q.expected), 0.06f) << q.name << ": " << c;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Uvs past 1 repeat the image (tiled grounds), and a mesh without uvs of its own shows one flat
// colour (all its uvs are the image's corner, where the repeating filter blends the four corner
// texels), warned once naming the mesh.
TEST_F(RendererTextureTest, UvsBeyondTheImageRepeatItAndMissingUvsShowOneFlatColour) {
    // A square facing the camera, SIDE across, its uvs running 0 to 2 across it.
    constexpr float SIDE = 1.8f;
    constexpr float H = SIDE / 2;
    engine::Mesh tiled;
    tiled.name = "tiled square";
    tiled.positions = {{-H, -H, 0}, {H, -H, 0}, {H, H, 0}, {-H, H, 0}};
    tiled.normals.assign(4, Vec3(0, 0, -1));
    tiled.uvs = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    tiled.indices = {0, 2, 1, 0, 3, 2};
    tiled.RecalculateBounds();
    engine::Mesh bare = tiled;
    bare.name = "square without uvs";
    bare.uvs.clear();

    const auto material = Textured("textures/quarters.png", Vec4(1.0f));
    const Vec3 tiledAt{0, 1, 0};
    const Vec3 bareAt{0, -1.2f, 0};
    Place(std::make_shared<const engine::Mesh>(tiled), material, tiledAt);
    Place(std::make_shared<const engine::Mesh>(bare), material, bareAt);
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    // The point of the tiled square at uv (u, v).
    const auto at = [&](float u, float v) {
        return tiledAt + Vec3((u / 2 - 0.5f) * SIDE, (v / 2 - 0.5f) * SIDE, 0);
    };
    const struct {
        const char* name;
        float u, v;
        Vec4 expected;
    } probes[] = {
        {"first image, bottom left", 0.25f, 0.25f, {0, 0, 1, 1}},
        {"repeat to the right, bottom left", 1.25f, 0.25f, {0, 0, 1, 1}},
        {"repeat above, top left", 0.25f, 1.75f, {1, 0, 0, 1}},
        {"repeat above and right, top right", 1.75f, 1.75f, {0, 1, 0, 1}},
    };
    for (const auto& p : probes) {
        const Color c = PixelAt(at(p.u, p.v));
        EXPECT_LT(c.DistanceTo(p.expected), 0.06f) << p.name << ": " << c;
    }
    const Vec4 average{0.5f, 0.5f, 0.5f, 1};
    for (const Vec3 offset : {Vec3(-0.7f, -0.7f, 0), Vec3(0.7f, 0.7f, 0)}) {
        const Color c = PixelAt(bareAt + offset);
        EXPECT_LT(c.DistanceTo(average), 0.06f) << "no uvs: " << c;
    }
    EXPECT_EQ(WarningsNaming("'square without uvs'"), 1);
    EXPECT_EQ(WarningsNaming("'tiled square'"), 0);
}

TEST_F(RendererTextureTest, UnusableTexturesDrawThePlainColourAndWarnOnce) {
    std::ofstream(Root() / "textures" / "broken.png", std::ios::binary) << "text, not an image";
    std::ofstream(Root() / "textures" / "empty.png", std::ios::binary);
    std::filesystem::create_directories(Root() / "textures" / "folder.png");
    // A good image where a path escaping the assets folder would find it.
    WritePng(Root().parent_path() / "secret.png", 2, 2, QUARTERS);
    std::filesystem::create_symlink(Root().parent_path() / "secret.png",
                                    Root() / "textures" / "linked.png");
    struct Case {
        std::string path;
        const char* why;  // part of the warning
    } const cases[] = {
        {"textures/missing.png", "does not exist"},
        {"textures/broken.png", "not a PNG file"},
        {"textures/empty.png", "empty"},
        {"textures/folder.png", "is a folder"},
        {"textures/linked.png", "leads outside"},
        {"../secret.png", "'..'"},
        {"textures/../../secret.png", "'..'"},
        {(Root().parent_path() / "secret.png").string(), "absolute"},
        {"textures\\quarters.png", "backslash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneNode& box = PlaceBox(Textured(c.path, RED));
        for (int frame = 0; frame < 3; ++frame) {
            Draw();
        }
        const Color centre = Centre();
        EXPECT_LT(centre.DistanceTo(RED), 0.03f) << "the plain colour: " << centre;
        ASSERT_EQ(WarningsNaming("'" + c.path + "'"), 1) << "one warning over three frames";
        for (const std::string& line : warnings) {
            if (line.find("'" + c.path + "'") != std::string::npos) {
                EXPECT_NE(line.find("'paint " + c.path + "'"), std::string::npos)
                    << "names the material: " << line;
                EXPECT_NE(line.find(c.why), std::string::npos) << line;
            }
        }
        Scene().DestroyImmediate(box);
    }
}

// Textured and untextured materials drawn in one frame keep their own looks whatever order the
// renderer draws them in, and steady frames with textures allocate nothing.
TEST_F(RendererTextureTest, TexturedAndUntexturedMaterialsShareAFrame) {
    struct Placed {
        Vec3 centre;
        std::shared_ptr<engine::Material> material;
        Vec4 bottomLeft;  // expected at uv (0.25, 0.25) of the front face
        Vec4 topRight;    // and at (0.75, 0.75)
    } const placed[] = {
        {{-1.8f, 1.2f, 4}, MakeMaterial(RED), RED, RED},
        {{0, 1.2f, 4}, Textured("textures/quarters.png", Vec4(1.0f)), {0, 0, 1, 1}, {0, 1, 0, 1}},
        {{1.8f, 1.2f, 4}, MakeMaterial({0, 0, 1, 1}), {0, 0, 1, 1}, {0, 0, 1, 1}},
        {{-1.8f, -1.2f, 4},
         Textured("textures/green.png", {1, 1, 1, 1}),
         {0, 1, 0, 1},
         {0, 1, 0, 1}},
        {{0, -1.2f, 4}, Textured("textures/quarters.png", TINT), {0, 0, 1, 1}, {0, 0.5f, 0, 1}},
        {{1.8f, -1.2f, 4}, MakeMaterial({1, 1, 0, 1}), {1, 1, 0, 1}, {1, 1, 0, 1}},
    };
    for (const Placed& p : placed) {
        PlaceBox(p.material, p.centre);
    }
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    EXPECT_EQ(own.Stats().meshes, 6);
    for (const Placed& p : placed) {
        SCOPED_TRACE(::testing::Message() << "box at (" << p.centre.x << ", " << p.centre.y << ")");
        const Color bottomLeft = PixelAt(OnFrontFace({0.25f, 0.25f}, p.centre));
        const Color topRight = PixelAt(OnFrontFace({0.75f, 0.75f}, p.centre));
        EXPECT_LT(bottomLeft.DistanceTo(p.bottomLeft), 0.06f) << bottomLeft;
        EXPECT_LT(topRight.DistanceTo(p.topRight), 0.06f) << topRight;
    }

    fixtures::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        own.Render(Scene(), width, height);
    }
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
