// Reading OBJ text: the corner forms, fanning, relative indices, computed normals, and faults
// that name the file and line.
#include "engine/render/obj_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Mesh;
using engine::ObjParser;
using engine::Vec2;
using engine::Vec3;
using fixtures::ExpectNear;

// A unit square in the xy plane whose fan triangles face +z (cross(b - a, c - a) points there).
constexpr const char* SQUARE_POSITIONS =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n";

// A row pairs OBJ text with the mesh it must give; the suite runs the same checks on each row.
struct GoodFile {
    std::string label;
    std::string text;
    // Counts the vertices the faces use, not the `v` lines: the square has four positions, but a
    // face naming three of them gives 3.
    size_t vertices;
    // Zero-based and compared exactly, so the fan's order matters too: pentagon corners 1 to 5
    // must become 0 1 2, 0 2 3, 0 3 4, all starting at the first corner.
    std::vector<uint32_t> indices;
    Vec3 firstNormal;
};

// Test names carry the label; gtest prints only it on failure.
void PrintTo(const GoodFile& row, std::ostream* out) {
    *out << row.label;
}

class ObjGoodFileTest : public ::testing::TestWithParam<GoodFile> {};

TEST_P(ObjGoodFileTest, BuildsTheExpectedTriangles) {
    const GoodFile& file = GetParam();
    const ObjParser::Result result = ObjParser::Parse(file.text, "good.obj");
    // Stops here on a failed parse, because its mesh is empty and `normals[0]` below would read
    // past the end.
    ASSERT_EQ(result.error, "");
    const Mesh& mesh = result.mesh;
    EXPECT_EQ(mesh.name, "good.obj");
    EXPECT_EQ(mesh.VertexCount(), file.vertices);
    EXPECT_EQ(mesh.indices, file.indices);
    // Normals and UVs run parallel to the vertices even when the file gives none; the loop below
    // relies on it when it uses a position's index for a normal.
    ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
    ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount());
    ExpectNear(mesh.normals[0], file.firstNormal, 1e-5f, "first normal");
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        // The cross product points to the side from which the corners run counter-clockwise. For
        // the square's first triangle it is (1,0,0) x (1,1,0) = (0,0,1), and its dot with the
        // normal is 1. A reversed winding gives a negative value and a triangle without area gives
        // 0, so both fail.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[t]]), 0.0f)
            << "triangle " << t / 3 << " faces against its normal";
    }
}

// The labels become part of the test names, so each must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Files, ObjGoodFileTest,
    ::testing::Values(
        GoodFile{"QuadIsFanned",
                 std::string(SQUARE_POSITIONS) + "f 1 2 3 4\n",
                 4,
                 {0, 1, 2, 0, 2, 3},
                 {0, 0, 1}},
        GoodFile{"NegativeIndicesCountBack",
                 std::string(SQUARE_POSITIONS) + "f -4 -3 -2 -1\n",
                 4,
                 {0, 1, 2, 0, 2, 3},
                 {0, 0, 1}},
        GoodFile{"PentagonFansIntoThree",
                 "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nf 1 2 3 4 5\n",
                 5,
                 {0, 1, 2, 0, 2, 3, 0, 3, 4},
                 {0, 0, 1}},
        // The file's normals are used (made unit length), not computed ones.
        GoodFile{"FullCornersTakeTheFileNormal",
                 std::string(SQUARE_POSITIONS) +
                     "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 2\nf 1/1/1 2/2/1 3/3/1\n",
                 3,
                 {0, 1, 2},
                 {0, 0, 1}},
        GoodFile{"NormalWithoutUv",
                 std::string(SQUARE_POSITIONS) + "vn 0 0 1\nf 1//1 2//1 3//1\n",
                 3,
                 {0, 1, 2},
                 {0, 0, 1}},
        // Relative indices count back from the latest element of each list separately.
        GoodFile{"RelativeUvAndNormal",
                 std::string(SQUARE_POSITIONS) +
                     "vt 0 0\nvt 1 1\nvn 0 0 1\nf -4/-2/-1 -3/-1/-1 -2/-1/-1\n",
                 3,
                 {0, 1, 2},
                 {0, 0, 1}},
        GoodFile{"CommentsBlankLinesCrLfAndIgnoredStatements",
                 "# a square\r\nmtllib x.mtl\r\no Square\r\n\r\nv 0 0 0\r\nv 1 0 0  # corner\r\n"
                 "v 1 1 0\r\ng side\r\nusemtl Paint\r\n\tf 1 2 3\r\nl 1 2\r\n",
                 3,
                 {0, 1, 2},
                 {0, 0, 1}}),
    [](const auto& info) { return info.param.label; });

// Two triangles folded along the edge (0,0,0)-(0,1,0): one in the xy plane facing -z, one in
// the yz plane facing +x.
constexpr const char* FOLD =
    "v 0 0 0\nv 0 1 0\nv 1 0 0\nv 0 0 -1\n"
    "f 1 2 3\n"
    "f 1 4 2\n";

TEST(ObjParserTest, FacesWithoutNormalsAreFlatUnlessSmoothed) {
    const ObjParser::Result flat = ObjParser::Parse(FOLD, "fold.obj");
    ASSERT_EQ(flat.error, "");
    EXPECT_EQ(flat.mesh.VertexCount(), 6u) << "flat faces share no vertex";
    // Without sharing, the first face owns vertices 0 to 2 and the second 3 to 5, so 0 and 3 are
    // the first corners of the two faces.
    ExpectNear(flat.mesh.normals[0], {0, 0, -1});
    ExpectNear(flat.mesh.normals[3], {1, 0, 0});

    // The `s` line has to precede the faces, as it applies to those that follow it.
    const ObjParser::Result smooth = ObjParser::Parse(std::string("s 1\n") + FOLD, "fold.obj");
    ASSERT_EQ(smooth.error, "");
    EXPECT_EQ(smooth.mesh.VertexCount(), 4u) << "the fold's edge is shared";
    // Both triangles have the same area and a right angle at the origin, so weighting by area or
    // by angle would give this same average, about (0.707, 0, -0.707).
    const Vec3 average = glm::normalize(Vec3(1, 0, -1));
    ExpectNear(smooth.mesh.normals[0], average, 1e-5f, "on the fold");
    // Vertices are numbered by first use, so index 2 is (1,0,0), which the second face does not
    // touch.
    ExpectNear(smooth.mesh.normals[2], {0, 0, -1}, 1e-5f, "only on the first face");

    const ObjParser::Result off = ObjParser::Parse(std::string("s 1\ns off\n") + FOLD, "fold.obj");
    EXPECT_EQ(off.mesh.VertexCount(), 6u);
}

TEST(ObjParserTest, UvsAndBoundsComeFromTheFile) {
    // The extra numbers after a position and after a UV pair must be ignored, a lone `vt` number
    // leaves the second coordinate 0, and one face may mix corners with and without a UV.
    const ObjParser::Result result = ObjParser::Parse(
        "v -1 2 3 0.5 0.5 0.5\nv 4 -5 6\nv 0 0 -7\nvt 0.25\nvt 0.5 0.75 9\nf 1/1 2/2 3\n",
        "uv.obj");
    ASSERT_EQ(result.error, "");
    // Exact comparison works because 0.25, 0.5 and 0.75 have exact binary forms.
    EXPECT_EQ(result.mesh.uvs[0], Vec2(0.25f, 0.0f));
    EXPECT_EQ(result.mesh.uvs[1], Vec2(0.5f, 0.75f));
    EXPECT_EQ(result.mesh.uvs[2], Vec2(0.0f, 0.0f)) << "a corner without UV";
    // Each axis takes its extremes separately: y runs from -5 in the second vertex to 2 in the
    // first.
    ExpectNear(result.mesh.bounds.min, {-1, -5, -7});
    ExpectNear(result.mesh.bounds.max, {4, 2, 6});
}

struct BadFile {
    std::string label;
    std::string text;
    // The whole start of the message: file, line and the fault's own words.
    std::string message;
};

// Test names carry the label; gtest prints only it on failure.
void PrintTo(const BadFile& row, std::ostream* out) {
    *out << row.label;
}

class ObjBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(ObjBadFileTest, NamesFileAndLineAndGivesAnEmptyMesh) {
    const BadFile& file = GetParam();
    const ObjParser::Result result = ObjParser::Parse(file.text, "models/bad.obj");
    // Compares only the start, so a row may leave out the end of a message. An error shorter than
    // expected fails the comparison.
    EXPECT_EQ(result.error.substr(0, file.message.size()), file.message) << result.error;
    EXPECT_TRUE(result.mesh.Empty());
    // Positions read before the fault, such as the two in FaceBeyondPositions, must not be left
    // behind.
    EXPECT_TRUE(result.mesh.positions.empty());
    EXPECT_EQ(result.mesh.name, "models/bad.obj");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ObjBadFileTest,
    ::testing::Values(
        BadFile{"ShortVertex", "v 0 0 0\nv 1 2\n",
                "models/bad.obj:2: 'v' needs 3 numbers, found 2"},
        BadFile{"NotANumber", "v 0 0 0\nvn 0 x 1\n",
                "models/bad.obj:2: expected a number, found 'x'"},
        BadFile{"InfiniteNumber", "v 0 inf 0\n",
                "models/bad.obj:1: expected a number, found 'inf'"},
        BadFile{"FaceBeyondPositions", "v 0 0 0\nv 1 0 0\n\nf 1 2 3\n",
                "models/bad.obj:4: face corner '3' refers to position 3 but 2 positions are"},
        BadFile{"RelativeIndexBeforeTheStart", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 -2 -1\n",
                "models/bad.obj:4: face corner '-4' refers to position -4"},
        BadFile{"ZeroIndex", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n",
                "models/bad.obj:4: bad face corner '0'"},
        BadFile{"MissingUv", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2/1 3/1\n",
                "models/bad.obj:4: face corner '1/1' refers to UV 1 but 0 UVs are"},
        BadFile{"GarbledCorner", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2/x 3\n",
                "models/bad.obj:4: bad face corner '2/x'"},
        BadFile{"TwoCornerFace", "v 0 0 0\nv 1 0 0\nf 1 2\n",
                "models/bad.obj:3: a face needs at least 3 corners, found 2"},
        BadFile{"BinaryInAToken", std::string("v 0 \xff\x01\0 0\n", 11),
                "models/bad.obj:1: expected a number, found '\\xff\\x01\\x00'"},
        BadFile{"NoFaces", "v 0 0 0\n", "models/bad.obj: has no faces"},
        BadFile{"EmptyFile", "", "models/bad.obj: has no faces"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
