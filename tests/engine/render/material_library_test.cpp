// Materials by name and from material files: defaults, all-or-nothing loading with messages that
// name the file and the place in it.
#include "engine/render/material_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/data_limits.h"
#include "tests/engine/render/render_log_capture.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Material;
using engine::MaterialLibrary;
using engine::MaterialShading;
using engine::Vec3;
using engine::Vec4;

// Runs a material library against real files in a temporary assets folder that is new for each
// test. A test writes JSON under materials/, calls LoadFolder or LoadFile, then checks both sides
// of the result: what Find and Get return, and which lines the log capture collected. Rejected
// files must leave no material behind and must log where the fault is. The members build on one
// another, so their declaration order matters: assets copies the path of folder, and library is
// constructed from assets.
class MaterialLibraryTest : public ::testing::Test {
protected:
    MaterialLibraryTest() : assets(folder.Path()), library(assets) {
        std::filesystem::create_directories(assets / "materials");
    }

    void Write(const std::string& path, const std::string& text) {
        std::ofstream(assets / path) << text;
    }

    fixtures::TempFolder folder;
    std::filesystem::path assets;
    MaterialLibrary library;
};

// Paint appears in both files and Sign only in a.json, so one load shows replacement and defaults
// together: Sign names no color and ends up with (1, 1, 1, 1).
TEST_F(MaterialLibraryTest, FolderFilesAddMaterialsOverTheDefaults) {
    Write("materials/a.json", R"({"materials": [
        {"name": "Paint", "color": [1, 0, 0, 1], "shading": "Flat"},
        {"name": "Sign", "texture": "textures/sign.png", "emission": [1, 1, 0]}]})");
    Write("materials/b.json", R"({"materials": [{"name": "Paint", "color": [0, 0, 1, 0.5]}]})");
    // A file that is not JSON sits beside the material files; the load must still return 2.
    Write("materials/notes.txt", "not a material file");
    // The standard library leaves directory iteration order unspecified, so the result for Paint
    // below holds only if LoadFolder puts the files in name order itself.
    EXPECT_EQ(library.LoadFolder(), 2);

    const auto paint = library.Find("Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->color, Vec4(0, 0, 1, 0.5f)) << "b.json loads after a.json";
    // b.json gives Paint no shading. Merging the two entries would keep Flat from a.json; Smooth
    // shows that the later entry starts again from the defaults.
    EXPECT_EQ(paint->shading, MaterialShading::Smooth) << "a later file replaces all values";
    const auto sign = library.Find("Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->texture, "textures/sign.png");
    EXPECT_EQ(sign->emission, Vec3(1, 1, 0));
    EXPECT_EQ(sign->color, Vec4(1, 1, 1, 1));
}

// Every text puts a valid "Good" entry ahead of the fault, so a loader that added materials while
// still reading would leave Good behind and fail the Find check.
TEST_F(MaterialLibraryTest, AFaultyFileAddsNothingAndSaysWhere) {
    struct Case {
        // A std::string rather than a char pointer, because one case contains a NUL byte and a C
        // string would end there, hiding the "rest" after it.
        std::string text;
        // Searched for as a part of the logged line, so a case may give just the file and the
        // place, as the shading and color cases do.
        const char* message;
    };
    const Case cases[] = {
        {R"({"materials": [{"name": "Good"}, {"name": "Bad", "colour": [1, 0, 0, 1]}]})",
         "materials/m.json: /materials/1/colour: unknown field"},
        {R"({"materials": [{"name": "Good"}, {"color": [1, 0, 0, 1]}]})",
         "materials/m.json: /materials/1/name: a material needs a name"},
        {R"({"materials": [{"name": "Good"}, {"name": "Bad", "texture": "../x.png"}]})",
         "materials/m.json: /materials/1/texture: texture path '../x.png' leaves the assets"},
        {R"({"materials": [{"name": "Good"}, {"name": "Bad", "shading": "Shiny"}]})",
         "materials/m.json: /materials/1/shading"},
        {R"({"materials": [{"name": "Good"}, {"name": "Bad", "color": [1, 0]}]})",
         "materials/m.json: /materials/1/color"},
        {R"({"materials": [{"name": "Good"}, {"name": "Bad", "name": "Worse"}]})",
         "materials/m.json: /materials/1/name: the key \"name\" is given twice in one object"},
        {std::string(R"({"materials": [{"name": "Good"}]})") + '\0' + "rest",
         "materials/m.json: syntax error at line 1, column 34 (byte 34): a NUL byte"},
        {"{\"materials\": [{\"name\": \"Good\"},\n  {\"name\": \"Bad\", \"color\": [1, 0, 0, "
         "1e400]}]}",
         "materials/m.json: number out of range at line 2, column 38 (byte 71): number overflow"},
        {R"({"materials": [{"name": "Good"},)",
         "materials/m.json: syntax error at line 1, column 33 (byte 33): while parsing value - "
         "unexpected end of input"},
    };
    for (const Case& c : cases) {
        Write("materials/m.json", c.text);
        // A new capture for each case keeps the count at one line per failed load.
        render_test::LogCapture log;
        EXPECT_FALSE(library.LoadFile("materials/m.json")) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << log.All();
        EXPECT_NE(log.Lines()[0].find(c.message), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(library.Find("Good"), nullptr) << c.text;
    }
    render_test::LogCapture log;
    EXPECT_FALSE(library.LoadFile("materials/none.json"));
    // m.json still exists from the last case, but the leading slash makes the path absolute, so it
    // is refused even though the same name without the slash would find a file.
    EXPECT_FALSE(library.LoadFile("/materials/m.json"));
    EXPECT_EQ(log.Lines().size(), 2u) << log.All();
}

TEST_F(MaterialLibraryTest, OnlyRegularFilesReallyInsideTheAssetsFolderAreRead) {
    Write("materials/good.json", R"({"materials": [{"name": "Good"}]})");
    std::filesystem::create_directories(assets / "materials/folder.json");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it without checking its type would hang here instead of failing.
    ASSERT_EQ(::mkfifo((assets / "materials/fifo.json").c_str(), 0600), 0);
    // The link target is a real, valid material file in a second folder. The refusal therefore
    // comes from where the link leads, not from a broken link or bad content.
    const fixtures::TempFolder outside;
    std::ofstream(outside.Path() / "outside.json") << R"({"materials": [{"name": "Outside"}]})";
    std::filesystem::create_symlink(outside.Path() / "outside.json",
                                    assets / "materials/linked.json");
    // resize_file needs an existing file, so an empty one is created first and then grown to one
    // byte over the limit.
    std::ofstream(assets / "materials/huge.json");
    std::filesystem::resize_file(assets / "materials/huge.json",
                                 engine::DataLimits::MAX_FILE_BYTES + 1);
    render_test::LogCapture log;
    EXPECT_EQ(library.LoadFolder(), 1);
    EXPECT_NE(library.Find("Good"), nullptr);
    EXPECT_EQ(library.Find("Outside"), nullptr);
    const std::string all = log.All();
    for (const char* message :
         {"materials/fifo.json: is not a regular file", "materials/folder.json: is a folder",
          "materials/huge.json: is larger than 16 MB", "materials/linked.json: leads outside"}) {
        EXPECT_NE(all.find(message), std::string::npos) << message << " in:\n" << all;
    }
}

TEST_F(MaterialLibraryTest, AFileTooLargeForTheMemoryThereIsIsAMessage) {
    // Valid JSON followed by 2 MiB of spaces: the content is fine and the size is below the 16 MB
    // file limit, so only the 1 MiB allocation limit can make the load fail.
    Write("materials/big.json", R"({"materials": [{"name": "Big"}]})" + std::string(2 << 20, ' '));
    render_test::LogCapture log;
    fixtures::LimitAllocationSize(1 << 20);
    const bool loaded = library.LoadFile("materials/big.json");
    // Lifted before the first expectation, so that neither the checks nor later tests run under
    // the limit.
    fixtures::LimitAllocationSize(0);
    EXPECT_FALSE(loaded);
    EXPECT_NE(
        log.All().find("MaterialLibrary: materials/big.json: not enough memory to load the file"),
        std::string::npos)
        << log.All();
    EXPECT_TRUE(library.LoadFile("materials/big.json")) << "with the memory it needs";
}

TEST_F(MaterialLibraryTest, UnknownNamesGetTheDefaultWithOneWarning) {
    render_test::LogCapture log;
    // Get falls back to the default material where Find returns null. The same unknown name is
    // asked for twice, yet one line is logged.
    EXPECT_EQ(library.Get("Chrome"), library.Find(MaterialLibrary::DEFAULT_NAME));
    EXPECT_EQ(library.Get("Chrome"), library.Find(MaterialLibrary::DEFAULT_NAME));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'Chrome'"), std::string::npos);
}

TEST_F(MaterialLibraryTest, AddingAKnownNameUpdatesTheSharedMaterialInPlace) {
    Material paint;
    paint.name = "Paint";
    const auto first = library.Add(paint);
    paint.color = {0, 1, 0, 1};
    const auto second = library.Add(paint);
    // The same pointer comes back, so whoever already holds the material sees the new color
    // without asking the library again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->color, Vec4(0, 1, 0, 1));
}

}  // namespace
