// Meshes by name: primitives and their stand-ins, OBJ files under the assets folder (cached,
// checked paths), and the empty fallback with one clear message for each name that cannot be
// served.
#include "engine/render/mesh_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/data/data_limits.h"
#include "engine/render/asset_path.h"
#include "engine/render/procedural_mesh.h"
#include "tests/engine/render/render_log_capture.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/closed_surface.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::AssetPath;
using engine::MeshLibrary;

// Exercises mesh lookup by name, from primitives and OBJ files to names that must be refused, and
// the text check on authored paths. The assets folder is a subfolder of the temporary one, which
// leaves room for real files outside assets that are still removed with the test. Get answers with
// a mesh even on failure, so tests tell success from failure by Empty and by the log, while Check
// reports a fault as text. The members are declared in the order they depend on each other:
// folder, assets, library.
class MeshLibraryTest : public ::testing::Test {
protected:
    MeshLibraryTest() : assets(folder.Path() / "assets"), library(assets) {
        std::filesystem::create_directories(assets / "models");
    }

    void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    fixtures::TempFolder folder;
    std::filesystem::path assets;
    MeshLibrary library;
};

// The smallest useful OBJ file: three vertices and one face, whose indices count from 1.
constexpr const char* TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

TEST_F(MeshLibraryTest, PrimitivesAndFilesAreSharedByName) {
    for (const char* name : {"box", "bevelled_box", "cylinder", "sphere", "plane"}) {
        const auto mesh = library.Get(name);
        EXPECT_FALSE(mesh->Empty()) << name;
        EXPECT_EQ(mesh->name, name);
        EXPECT_EQ(library.Get(name), mesh) << name << " is made once";
    }
    Write(assets / "models/tri.obj", TRIANGLE);
    const auto loaded = library.Get("models/tri.obj");
    EXPECT_EQ(loaded->TriangleCount(), 1u);
    std::filesystem::remove(assets / "models/tri.obj");
    EXPECT_EQ(library.Get("models/tri.obj"), loaded) << "cached by path, not read again";
}

// Scenery files come and go with the levels that show them; models and primitives, small and
// swapped in and out while playing, stay ready for the whole run.
TEST_F(MeshLibraryTest, OnlyMeshFilesInUseAreKeptAndModelsAndPrimitivesStay) {
    Write(assets / "models/tri.obj", TRIANGLE);
    Write(assets / "models/part.json", R"({"parts": [{"shape": "Box", "size": [1, 1, 1]}]})");
    struct Case {
        const char* name;
        bool keptUnused;
    };
    for (const Case& c :
         {Case{"models/tri.obj", false}, Case{"models/part.json", true}, Case{"sphere", true}}) {
        std::weak_ptr<const engine::Mesh> served = library.Get(c.name);
        EXPECT_EQ(!served.expired(), c.keptUnused) << c.name;
        const auto held = library.Get(c.name);
        EXPECT_FALSE(held->Empty()) << c.name;
        EXPECT_EQ(library.Get(c.name), held) << c.name << " is shared while held";
    }
    // Let go, a file is read again when asked for: what changed on disk shows.
    Write(assets / "models/tri.obj", std::string(TRIANGLE) + "v 1 1 0\nf 2 4 3\n");
    EXPECT_EQ(library.Get("models/tri.obj")->TriangleCount(), 2u);
    // A checked file keeps its verdict, not its mesh: checking again reads nothing.
    Write(assets / "models/other.obj", TRIANGLE);
    std::string fault;
    EXPECT_TRUE(library.Check("models/other.obj", fault)) << fault;
    std::filesystem::remove(assets / "models/other.obj");
    EXPECT_TRUE(library.Check("models/other.obj", fault)) << fault;
}

// How far apart the outlines of two convex meshes lie, seen from any side: the largest difference
// in how far they reach along a direction (the directions across a view give its outline). The
// directions are the box's faces, edges and corners and a spiral evenly over the sphere.
float OutlineGap(const engine::Mesh& a, const engine::Mesh& b) {
    const auto reach = [](const engine::Mesh& mesh, engine::Vec3 direction) {
        float most = -1e9f;
        for (const engine::Vec3& p : mesh.positions) {
            most = std::max(most, glm::dot(p, direction));
        }
        return most;
    };
    std::vector<engine::Vec3> directions;
    for (int i = 0; i < 27; ++i) {
        const engine::Vec3 d(i % 3 - 1, i / 3 % 3 - 1, i / 9 - 1);
        if (d != engine::Vec3(0.0f)) {
            directions.push_back(glm::normalize(d));
        }
    }
    constexpr int SPIRAL = 4096;
    const float goldenAngle = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < SPIRAL; ++i) {
        const float y = 1.0f - (2.0f * static_cast<float>(i) + 1.0f) / SPIRAL;
        const float across = std::sqrt(1.0f - y * y), around = goldenAngle * static_cast<float>(i);
        directions.emplace_back(across * std::cos(around), y, across * std::sin(around));
    }
    float gap = 0.0f;
    for (const engine::Vec3& d : directions) {
        gap = std::max(gap, std::abs(reach(a, d) - reach(b, d)));
    }
    return gap;
}

// A primitive's stand-ins take its place in its shadow and where it is a few pixels across
// (Mesh::shadowProxy): each is a closed surface facing outwards whose outline stays within a third
// of a pixel of the full mesh's at the largest size it is drawn, and the first, which casts the
// shadow however large the mesh is, covers the same space.
TEST_F(MeshLibraryTest, StandInsKeepTheOutlineWithinAThirdOfAPixelWhereTheyAreDrawn) {
    for (const char* name : {"cylinder", "sphere", "bevelled_box"}) {
        const auto full = library.Get(name);
        fixtures::ExpectNear(full->bounds.Size(), engine::Vec3(1.0f), 1e-4f, name);
        EXPECT_EQ(fixtures::OpenEdges(*full), 0) << name;
        EXPECT_GT(fixtures::SignedVolume(*full), 0.0f) << name;
        const float radius = 0.5f * glm::length(full->bounds.Size());
        const engine::Mesh* mesh = full.get();
        for (int step = 1; step <= 2; ++step) {
            ASSERT_NE(mesh->shadowProxy, nullptr) << name << ", stand-in " << step;
            const engine::Mesh& standIn = *mesh->shadowProxy;
            const float drawnBelowPixels = mesh->standInBelowPixels;
            EXPECT_LE(standIn.TriangleCount(), mesh->TriangleCount())
                << name << ", stand-in " << step;
            if (step == 1) {  // casts the shadow at any size: it reaches as far as the mesh
                EXPECT_LT(glm::distance(standIn.bounds.min, full->bounds.min), 1e-4f) << name;
                EXPECT_LT(glm::distance(standIn.bounds.max, full->bounds.max), 1e-4f) << name;
            }
            EXPECT_EQ(fixtures::OpenEdges(standIn), 0) << name << ", stand-in " << step;
            EXPECT_GT(fixtures::SignedVolume(standIn), 0.0f) << name << ", stand-in " << step;
            EXPECT_LE(OutlineGap(*full, standIn) / radius * drawnBelowPixels, 1.0f / 3.0f)
                << name << ", stand-in " << step << " at " << drawnBelowPixels << " px";
            mesh = &standIn;
        }
        EXPECT_LT(mesh->TriangleCount(), full->TriangleCount()) << name << ": nothing saved";
    }
    EXPECT_EQ(library.Get("box")->shadowProxy, nullptr) << "as coarse as it gets";
}

TEST_F(MeshLibraryTest, EachFailureLogsOnceAndGivesAnEmptyMesh) {
    Write(assets / "models/bad.obj", "v 0 0 0\nv 1 0\n");
    // Outside the assets folder, so that a path escaping it would find a real file.
    Write(folder.Path() / "outside.obj", TRIANGLE);
    std::filesystem::create_symlink(folder.Path() / "outside.obj", assets / "models/linked.obj");
    // The link leads to the parent of the assets folder, so models/up/outside.obj reaches a real
    // file without any ".." in its name. Checking the text of the path cannot catch this; the
    // resolved location has to be checked.
    std::filesystem::create_directory_symlink(folder.Path(), assets / "models/up");
    std::filesystem::create_directories(assets / "models/folder.obj");
    // A plain open for reading would wait for a writer here, so the file type must be found out
    // without blocking.
    ASSERT_EQ(::mkfifo((assets / "models/fifo.obj").c_str(), 0600), 0);
    Write(assets / "models/huge.obj", "");
    std::filesystem::resize_file(assets / "models/huge.obj",
                                 engine::DataLimits::MAX_FILE_BYTES + 1);
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"models/bad.obj", "models/bad.obj:2: 'v' needs 3 numbers"},
        {"models/missing.obj", "cannot read 'models/missing.obj': cannot open the file"},
        {"../outside.obj", "'../outside.obj' leaves the assets folder"},
        {"spheer", "unknown mesh 'spheer'"},
        {"models/linked.obj", "cannot read 'models/linked.obj': leads outside the folder"},
        {"models/up/outside.obj", "cannot read 'models/up/outside.obj': leads outside the folder"},
        {"models/folder.obj", "cannot read 'models/folder.obj': is a folder, not a file"},
        {"models/fifo.obj", "cannot read 'models/fifo.obj': is not a regular file"},
        {"models/huge.obj", "cannot read 'models/huge.obj': is larger than 16 MB"},
    };
    for (const Case& c : cases) {
        render_test::LogCapture log;
        EXPECT_TRUE(library.Get(c.name)->Empty()) << c.name;
        // The second request for the same name must be silent: the capture below still holds
        // exactly one line. The library is shared by all cases, so each case needs a name of its
        // own.
        EXPECT_TRUE(library.Get(c.name)->Empty()) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name << ":\n" << log.All();
        EXPECT_NE(log.Lines()[0].find(c.message), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(MeshLibraryTest, AFileTooLargeForTheMemoryThereIsIsAMessage) {
    // The triangle is valid and the 2 MiB after it are blank lines, so the content gives no reason
    // to fail; the allocation limit of 1 MiB does.
    Write(assets / "models/big.obj", TRIANGLE + std::string(2 << 20, '\n'));
    std::string fault;
    fixtures::LimitAllocationSize(1 << 20);
    const bool served = library.Check("models/big.obj", fault);
    // Ends the limit before the expectations, which may allocate memory themselves.
    fixtures::LimitAllocationSize(0);
    EXPECT_FALSE(served);
    EXPECT_EQ(fault, "cannot read 'models/big.obj': not enough memory to load the file");
}

TEST_F(MeshLibraryTest, MeshesAddedInCodeAreFoundByName) {
    library.Add("fine sphere", engine::ProceduralMesh::Sphere(64, 32));
    // A sphere of 64 by 32 divisions has one more vertex than divisions in each direction: 65 * 33
    // = 2145.
    EXPECT_EQ(library.Get("fine sphere")->VertexCount(), 65u * 33);
    // Add files the mesh under the given key but leaves its own name alone, so the key and the
    // name can differ.
    EXPECT_EQ(library.Get("fine sphere")->name, "sphere");
}

// Problem judges the text of a path and returns an empty string when it is acceptable; none of
// these files has to exist. "a..b/c.obj" passes because its dots are inside a name and are not a
// ".." part.
TEST(AssetPathTest, AuthoredPathsStayInsideTheAssetsFolder) {
    for (const char* good :
         {"car.obj", "models/car.obj", "models/cars/red car.obj", "a..b/c.obj"}) {
        EXPECT_EQ(AssetPath::Problem(good), "") << good;
    }
    struct Case {
        const char* path;
        const char* problem;
    };
    // "models/.." would resolve to the assets folder itself and is refused all the same. "models/"
    // fails because nothing follows its last slash, which leaves an empty part.
    const Case bad[] = {
        {"", "is empty"},
        {"/etc/passwd", "is absolute"},
        {"C:/models/car.obj", "drive letter"},
        {"models\\car.obj", "backslash"},
        {"../car.obj", "leaves the assets folder"},
        {"models/../../car.obj", "leaves the assets folder"},
        {"models/..", "leaves the assets folder"},
        {"models//car.obj", "empty or '.'"},
        {"./car.obj", "empty or '.'"},
        {"models/", "empty or '.'"},
        {"models/car\n.obj", "control character"},
    };
    for (const Case& c : bad) {
        EXPECT_NE(AssetPath::Problem(c.path).find(c.problem), std::string::npos)
            << "'" << c.path << "': " << AssetPath::Problem(c.path);
    }
}

}  // namespace
