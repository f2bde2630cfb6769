// Reading files that data names: regular files only, never blocking, never more than asked for,
// and never out of the folder they must be in.
#include "engine/core/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fixtures/temp_folder.h"

namespace engine {
namespace {

// Builds a small tree for each test: an assets folder with a good file, a secret beside that
// folder, links that stay inside or lead out, and a FIFO without a writer, on which an ordinary
// blocking open for reading would hang.
class SafeFileTest : public ::testing::Test {
protected:
    SafeFileTest() : inside(folder.Path() / "assets") {
        std::filesystem::create_directories(inside / "sub");
        Write(inside / "sub" / "good.txt", "good");
        Write(folder.Path() / "secret.txt", "secret");
        std::filesystem::create_symlink(folder.Path() / "secret.txt", inside / "out.txt");
        // A relative link target is resolved from the folder that holds the link, so this one
        // stays inside.
        std::filesystem::create_symlink("sub/good.txt", inside / "in.txt");
        // Here a folder in the middle of a path leads out, while the path text itself contains no
        // "..".
        std::filesystem::create_directory_symlink(folder.Path(), inside / "up");
        ::mkfifo((inside / "fifo").c_str(), 0600);
    }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Must stay declared before inside, whose initializer calls folder.Path(); members are
    // constructed in declaration order.
    fixtures::TempFolder folder;
    std::filesystem::path inside;
};

TEST_F(SafeFileTest, ReadsOnlyRegularFilesWithinTheirSizeLimit) {
    // The limit is inclusive: the four bytes of "good" pass with 4 and fail with 3, without any
    // partial text.
    const struct {
        std::filesystem::path path;
        size_t maxBytes;
        std::string text;   // when read
        std::string error;  // otherwise
    } rows[] = {
        {inside / "sub" / "good.txt", 4, "good", ""},
        {inside / "sub" / "good.txt", 3, "",
         "is larger than 3 bytes, the most such a file may have"},
        // Files under /proc claim to be empty; the limit still holds.
        {"/proc/self/maps", 16, "", "is larger than 16 bytes"},
        {inside / "missing.txt", 100, "", "cannot open the file: it does not exist"},
        {inside / "sub" / "good.txt" / "x", 100, "", "cannot open the file: it does not exist"},
        {inside, 100, "", "is a folder, not a file"},
        {inside / "fifo", 100, "", "is not a regular file (a device, a FIFO or a socket)"},
        {"/dev/zero", 100, "", "is not a regular file"},
        {"/dev/tty", 100, "", "is not a regular file"},
        {"/proc/self/mem", 100, "", "cannot read the file: Input/output error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const SafeFile::Result result = SafeFile::Read(row.path, row.maxBytes);
        EXPECT_EQ(result.ok, row.error.empty()) << result.error;
        EXPECT_EQ(result.text, row.text);
        // Looks for a part of the message only. An empty expected error is found in any string, so
        // for the successful rows the check of ok does the work.
        EXPECT_NE(result.error.find(row.error), std::string::npos) << result.error;
    }
    EXPECT_GT(SafeFile::Read("/proc/self/status", 1 << 20).text.size(), 0u)
        << "a file that claims to be empty is read to its end";
}

TEST_F(SafeFileTest, FilesInsideAFolderMustReallyBeThere) {
    // The verdict depends on where a path ends up, not on how it is spelled: "sub/../sub/good.txt"
    // and the link in.txt are read, while out.txt is refused although its name looks harmless. The
    // folder in the message is the resolved one, since the temporary folder may itself be reached
    // through a link.
    const struct {
        const char* relative;
        std::string text;
        std::string error;
    } rows[] = {
        {"sub/good.txt", "good", ""},
        {"in.txt", "good", ""},
        {"sub/../sub/good.txt", "good", ""},
        {"out.txt", "",
         "leads outside the folder " + std::filesystem::weakly_canonical(inside).string()},
        {"up/secret.txt", "", "leads outside the folder"},
        {"../secret.txt", "", "leads outside the folder"},
        {"/etc/hostname", "", "leads outside the folder"},
        {"fifo", "", "is not a regular file"},
        {"sub", "", "is a folder, not a file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.relative);
        const SafeFile::Result result = SafeFile::ReadInside(inside, row.relative, 100);
        EXPECT_EQ(result.ok, row.error.empty()) << result.error;
        EXPECT_EQ(result.text, row.text);
        EXPECT_NE(result.error.find(row.error), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace engine
