// OBJ files the fuzzer (fuzz/obj_fuzzer.cpp) turned up, kept in fixtures/: each must be refused
// with a message or give a mesh whose normals are unit vectors, as mesh.h promises.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/obj_parser.h"

namespace {

using engine::ObjParser;

ObjParser::Result ParseFixture(const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ObjParser::Parse(text, "models/" + name);
}

void ExpectErrorOrUnitNormals(const std::string& name) {
    const ObjParser::Result result = ParseFixture(name);
    if (!result.error.empty()) {
        EXPECT_EQ(result.error.rfind("models/" + name + ":", 0), 0u) << result.error;
        EXPECT_TRUE(result.mesh.Empty());
        return;
    }
    ASSERT_EQ(result.mesh.normals.size(), result.mesh.VertexCount());
    for (size_t v = 0; v < result.mesh.normals.size(); ++v) {
        const engine::Vec3 n = result.mesh.normals[v];
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))
            << "vertex " << v << " of " << name;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << "vertex " << v << " of " << name;
    }
}

// Corners near the float limit: the cross product of two edges overflows to infinity, and the
// face normal computed from it came out NaN.
TEST(ObjParserFuzzedTest, CoordinatesNearTheFloatLimitGiveAnErrorOrUnitNormals) {
    ExpectErrorOrUnitNormals("huge_coordinates.obj");
}

// A file normal shorter than the parser's 1e-12 cut-off but not zero was kept as it is.
TEST(ObjParserFuzzedTest, AFileNormalTooShortToScaleGivesAnErrorOrAUnitNormal) {
    ExpectErrorOrUnitNormals("tiny_normal.obj");
}

}  // namespace
