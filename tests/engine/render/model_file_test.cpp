// Model files served by the mesh library: parts merged with their colours and transforms,
// included models, and a message naming the file and the field for each kind of bad input.
#include "engine/render/model_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/mesh_library.h"
#include "engine/render/mesh_merger.h"
#include "engine/render/shape_builder.h"
#include "tests/engine/render/render_log_capture.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Mesh;
using engine::MeshLibrary;
using engine::Vec3;

// Each test gets its own temporary folder and its own library, so no cached mesh or remembered
// verdict passes from one test to the next. The members are built in the order they are declared:
// `assets` needs `folder`, and `library` needs `assets`. They are destroyed in reverse, so the
// library is gone before its files are removed.
class ModelFileTest : public ::testing::Test {
protected:
    ModelFileTest() : assets(folder.Path() / "assets"), library(assets) {
        std::filesystem::create_directories(assets / "models");
    }

    // `path` is relative to the assets folder and its parent must exist; the constructor makes
    // only `models`. An existing file is replaced. The stream is a temporary, closed at the end of
    // the statement, so the text is on disk before the library reads it.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(assets / path) << text;
    }

    fixtures::TempFolder folder;
    std::filesystem::path assets;
    MeshLibrary library;
};

// The distinct vertex colours of a mesh, each as "r,g,b" from 0 to 255. Rounding to whole steps
// lets float channels be compared exactly with the hex in a model: "#E8463C" gives "232,70,60". A
// set drops the repeats, so vertex count and part order do not matter.
std::set<std::string> ColorsOf(const Mesh& mesh) {
    std::set<std::string> colors;
    for (const Vec3 c : mesh.colors) {
        colors.insert(std::to_string(std::lround(c.x * 255)) + "," +
                      std::to_string(std::lround(c.y * 255)) + "," +
                      std::to_string(std::lround(c.z * 255)));
    }
    return colors;
}

TEST_F(ModelFileTest, PartsAreMergedWithTheirColoursTransformsAndMirrorImages) {
    Write("models/car.json", R"({"parts": [
        {"shape": "Box", "size": [2, 1, 4], "bevel": 0.1, "position": [0, 0.5, 0], "color": "#E8463C"},
        {"shape": "Cylinder", "size": [0.6, 0.2, 0.6], "rotation": [0, 0, 90],
         "position": [1.2, 0.3, 1], "color": "#2a2c31", "mirror": true}
    ]})");
    const auto mesh = library.Get("models/car.json");
    ASSERT_FALSE(mesh->Empty());
    EXPECT_EQ(mesh->name, "models/car.json");
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
    EXPECT_EQ(ColorsOf(*mesh), (std::set<std::string>{"232,70,60", "42,44,49"}));
    // The wheels stand out 0.1 beyond the body on both sides: the mirror image is there.
    fixtures::ExpectNear(mesh->bounds.min, Vec3(-1.3f, 0.0f, -2.0f), 1e-4f, "min");
    // The quarter turn about z lays the cylinder's 0.2 height along x, so it spans 1.2 ± 0.1 and
    // reaches 1.3, where the body ends at 1. Its mirror image reaches -1.3. The body alone sets
    // the other limits: y from 0 to 1 and z from -2 to 2.
    fixtures::ExpectNear(mesh->bounds.max, Vec3(1.3f, 1.0f, 2.0f), 1e-4f, "max");
    EXPECT_EQ(library.Get("models/car.json"), mesh) << "built once, then cached";
}

TEST_F(ModelFileTest, AModelCastsItsShadowWithABoxPerPartOverTheSameSpace) {
    Write("models/wheel.json", R"({"parts": [{"shape": "Cylinder", "segments": 16}]})");
    Write("models/cart.json", R"({"parts": [
        {"shape": "Sphere", "size": [2, 1, 3], "segments": 16},
        {"shape": "Model", "model": "models/wheel.json", "position": [1.5, 0, 0], "mirror": true}
    ]})");
    const auto mesh = library.Get("models/cart.json");
    ASSERT_NE(mesh->shadowProxy, nullptr);
    // The mirrored include counts twice, so there are three boxes of 12 triangles, 36 in all,
    // however finely the round shapes are divided.
    EXPECT_EQ(mesh->shadowProxy->TriangleCount(), 3 * 12u) << "the sphere's box and two wheels'";
    fixtures::ExpectNear(mesh->shadowProxy->bounds.min, mesh->bounds.min, 1e-4f, "min");
    fixtures::ExpectNear(mesh->shadowProxy->bounds.max, mesh->bounds.max, 1e-4f, "max");
    // A model of one box is its own best shadow.
    Write("models/crate.json", R"({"parts": [{"shape": "Box"}]})");
    EXPECT_EQ(library.Get("models/crate.json")->shadowProxy, nullptr);
}

// Scaling x by -1 turns the winding of every triangle round, so the merger has to swap corners to
// keep the faces outwards. Normals and winding are checked separately, since either could be wrong
// alone.
TEST_F(ModelFileTest, AMirroredPartStillFacesOutwards) {
    engine::MeshMerger merger("mirrored");
    const Mesh box = engine::ShapeBuilder::BevelledBox({1, 1, 1}, 0.1f);
    merger.Add(box, glm::scale(engine::Mat4(1.0f), Vec3(-1, 1, 1)), {});
    const Mesh merged = merger.Take();
    // `t + 2 < size` rather than `t < size - 2`, which would wrap round to a huge number for an
    // empty index list.
    for (size_t t = 0; t + 2 < merged.indices.size(); t += 3) {
        const Vec3 a = merged.positions[merged.indices[t]];
        const Vec3 face = glm::cross(merged.positions[merged.indices[t + 1]] - a,
                                     merged.positions[merged.indices[t + 2]] - a);
        // The cross product follows the winding, so a positive dot product means that winding and
        // stored normal agree. A triangle without area gives 0 and fails too.
        ASSERT_GT(glm::dot(face, merged.normals[merged.indices[t]]), 0.0f) << "triangle " << t / 3;
        // The box is convex and centred on the origin, so a corner's position points to the outer
        // side of each face it belongs to.
        ASSERT_GT(glm::dot(face, a), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
}

TEST_F(ModelFileTest, IncludedModelsArePlacedTintedAndFaded) {
    Write("models/wheel.json", R"({"parts": [{"shape": "Sphere", "color": "#FFFFFF"}]})");
    Write("models/pair.json", R"({"parts": [
        {"shape": "Model", "model": "models/wheel.json", "position": [2, 0, 0], "color": "#FF0000"},
        {"shape": "Model", "model": "models/wheel.json", "position": [-2, 0, 0], "fade": 1,
         "fadeColor": "#000080"}
    ]})");
    const auto mesh = library.Get("models/pair.json");
    // White tinted with red is red, and a fade of 1 leaves nothing of the white, only the fade
    // colour, whose 0x80 is 128.
    EXPECT_EQ(ColorsOf(*mesh), (std::set<std::string>{"255,0,0", "0,0,128"}));
    // Spheres 1 across, centred at x = 2 and x = -2, reach from -2.5 to 2.5.
    fixtures::ExpectNear(mesh->bounds.Size(), Vec3(5, 1, 1), 1e-4f, "size");
    EXPECT_EQ(mesh->TriangleCount(), 2 * library.Get("models/wheel.json")->TriangleCount());
}

TEST_F(ModelFileTest, AnEmptyListOfPartsIsAnEmptyModelWithoutFault) {
    Write("models/none.json", R"({"parts": []})");
    std::string fault;
    // A model that fails is also served as an empty mesh, so only Check tells an empty model from
    // a broken one.
    EXPECT_TRUE(library.Check("models/none.json", fault)) << fault;
    EXPECT_TRUE(library.Get("models/none.json")->Empty());
}

// A model of `parts` copies of `part`.
std::string Repeated(const std::string& part, size_t parts) {
    std::string text = R"({"parts": [)";
    for (size_t i = 0; i < parts; ++i) {
        text += (i > 0 ? ", " : "") + part;
    }
    return text + "]}";
}

TEST_F(ModelFileTest, ModelsPastTheLimitsFailNamingWhere) {
    // A zigzag of `count` points.
    const auto points = [](size_t count) {
        // The points run [1, 0], [2, 1], [1, 2] and so on. No radius is 0, so no band of a lathe
        // shrinks to a point and loses triangles.
        std::string list = "[";
        for (size_t i = 0; i < count; ++i) {
            list +=
                (i > 0 ? ", [" : "[") + std::to_string(1 + i % 2) + ", " + std::to_string(i) + "]";
        }
        return list + "]";
    };
    const size_t most = engine::ModelFile::MAX_OUTLINE_POINTS;
    const std::string lathe =
        R"({"shape": "Lathe", "segments": 64, "profile": )" + points(most) + "}";
    // Each lathe has 63 bands of 128 triangles: the 33rd passes the limit.
    const size_t perLathe = 63 * 128;
    // 32 lathes make 258048 triangles and 33 make 266112, either side of 262144. Parts count from
    // 0, so the fault names /parts/32, although 40 are listed. If a limit changes, these two lines
    // fail first and show why.
    ASSERT_LT(32 * perLathe, engine::ModelFile::MAX_TRIANGLES);
    ASSERT_GT(33 * perLathe, engine::ModelFile::MAX_TRIANGLES);
    struct Case {
        std::string text;
        const char* fault;
    };
    for (const Case& c : {
             Case{Repeated(lathe, 40),
                  "models/big.json: /parts/32: the model passes 262144 triangles"},
             Case{Repeated("{}", engine::ModelFile::MAX_PARTS + 1),
                  "models/big.json: /parts: a model has at most 1024 parts"},
             Case{R"({"parts": [{"shape": "Extrusion", "outline": )" + points(most + 1) + "}]}",
                  "models/big.json: /parts/0/outline: an outline has 3 to 64 points"},
         }) {
        Write("models/big.json", c.text);
        // Every case rewrites the same path, and a library keeps its verdict on a path it has
        // checked, so each case needs a new one.
        MeshLibrary fresh(assets);
        std::string fault;
        EXPECT_FALSE(fresh.Check("models/big.json", fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

// `text` is the whole file. `label` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct BadModel {
    const char* label;
    const char* text;
    // What the message must hold after "models/bad.json: ".
    const char* fault;
};

// GoogleTest finds this by argument lookup and prints the label in place of the struct's raw
// bytes.
void PrintTo(const BadModel& bad, std::ostream* out) {
    *out << bad.label;
}

class BadModelTest : public ModelFileTest, public ::testing::WithParamInterface<BadModel> {};

TEST_P(BadModelTest, FailsTheWholeModelNamingTheFileAndTheField) {
    const BadModel& bad = GetParam();
    Write("models/bad.json", bad.text);
    // Only IncludeCycle uses this file: bad.json includes loop.json, which includes bad.json
    // again. The fault then carries both steps, each with its file and field.
    Write("models/loop.json", R"({"parts": [{"shape": "Model", "model": "models/bad.json"}]})");
    std::string fault;
    EXPECT_FALSE(library.Check("models/bad.json", fault));
    EXPECT_NE(fault.find(std::string("models/bad.json: ") + bad.fault), std::string::npos) << fault;
    render_test::LogCapture log;
    // One bad part empties the whole model, even when a good part stands before it, as in
    // KeyOfAnotherShape.
    EXPECT_TRUE(library.Get("models/bad.json")->Empty());
}

// Each fault is matched as a piece of the message, so an entry with only a field path leaves the
// wording free. In CrossingOutline, the edges (0, 0)-(1, 1) and (1, 0)-(0, 1) meet at (0.5, 0.5).
// In BevelPastTheMiddle, a side of 1 allows 0.5, so 0.6 is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadModelTest,
    ::testing::Values(
        BadModel{"Syntax", R"({"parts": [)", "syntax error at line 1"},
        BadModel{"NoPartsList", R"({"part": []})", "/part: unknown key \"part\""},
        BadModel{"UnknownShape", R"({"parts": [{"shape": "Torus"}]})", "/parts/0/shape"},
        BadModel{"UnknownKey", R"({"parts": [{"shape": "Box", "colour": "#FFFFFF"}]})",
                 "/parts/0/colour: unknown key \"colour\""},
        BadModel{"KeyOfAnotherShape",
                 R"({"parts": [{}, {"shape": "Box", "outline": [[0, 0], [1, 0], [0, 1]]}]})",
                 "/parts/1/outline: a Box part has no \"outline\""},
        BadModel{"WrongType", R"({"parts": [{"size": "big"}]})", "/parts/0/size"},
        BadModel{"FlatSize", R"({"parts": [{"size": [1, 0, 1]}]})",
                 "/parts/0/size: must be more than 0"},
        BadModel{"BevelPastTheMiddle", R"({"parts": [{"size": [1, 1, 1], "bevel": 0.6}]})",
                 "/parts/0/bevel: must be from 0 to 0.5"},
        BadModel{"TooFewSegments", R"({"parts": [{"shape": "Cylinder", "segments": 2}]})",
                 "/parts/0/segments"},
        BadModel{"BadColour", R"({"parts": [{"color": "red"}]})",
                 "/parts/0/color: a colour is written \"#RRGGBB\""},
        BadModel{"BadHexDigit", R"({"parts": [{"color": "#12345G"}]})", "/parts/0/color"},
        BadModel{"FadePastOne", R"({"parts": [{"fade": 1.5}]})", "/parts/0/fade"},
        BadModel{
            "CrossingOutline",
            R"({"parts": [{"shape": "Extrusion", "outline": [[0, 0], [1, 1], [1, 0], [0, 1]]}]})",
            "/parts/0/outline: the outline crosses itself"},
        BadModel{"ShortProfile", R"({"parts": [{"shape": "Lathe", "profile": [[1, 0]]}]})",
                 "/parts/0/profile"},
        BadModel{"NegativeRadius",
                 R"({"parts": [{"shape": "Lathe", "profile": [[-1, 0], [1, 1]]}]})",
                 "/parts/0/profile: a profile's radii are 0 or more"},
        BadModel{"ModelWithoutPath", R"({"parts": [{"shape": "Model"}]})", "/parts/0/model"},
        BadModel{"MissingInclude",
                 R"({"parts": [{"shape": "Model", "model": "models/gone.json"}]})",
                 "/parts/0/model: cannot read 'models/gone.json'"},
        BadModel{"IncludeOfAnObj", R"({"parts": [{"shape": "Model", "model": "models/a.obj"}]})",
                 "/parts/0/model: 'models/a.obj' is not a model .json file"},
        BadModel{"IncludeCycle", R"({"parts": [{"shape": "Model", "model": "models/loop.json"}]})",
                 "/parts/0/model: models/loop.json: /parts/0/model: model 'models/bad.json' "
                 "includes itself"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
