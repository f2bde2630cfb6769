// Crash-safe replacement through recorded system calls: the temporary file reaches the disk
// before it takes the file's name, and the name before the write returns; a failed step never
// lets the temporary file replace the old one.
#include "engine/platform/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/platform/file_bytes.h"
#include "tests/engine/platform/recording_file_calls.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform_test::ReadBytes;
using ::testing::HasSubstr;

// Checks engine::AtomicFile by handing it a RecordingFileCalls and comparing the calls it made, in
// order, with fixed lists. Recorded turns each call into a line of text through Label, which hides
// the random part of the temporary name so that the lists can be constant. The success test reuses
// the fixture's `calls` and must clear it between cases, while the failure test makes a new
// recorder for each case. Both also read the file back, so the result on disk is checked as well
// as the order.
class AtomicFileTest : public ::testing::Test {
protected:
    // "<call> <path>[ -> <path>][ failed]", paths relative to the test's folder, with the
    // temporary file's random name shown as <temp>.
    std::vector<std::string> Recorded(const platform_test::RecordingFileCalls& made) const {
        std::vector<std::string> lines;
        for (const auto& call : made.Calls()) {
            std::string line = call.name + " " + Label(call.path);
            if (!call.to.empty()) {
                line += " -> " + Label(call.to);
            }
            lines.push_back(call.failed ? line + " failed" : line);
        }
        return lines;
    }

    std::string Label(const fs::path& path) const {
        // Labels are made after the write, when the temporary file is gone; fs::relative accepts
        // paths that do not exist. The test's folder itself comes out as ".", as in "open .".
        const fs::path relative = fs::relative(path, temp.Path());
        const std::string name = relative.filename().string();
        // rfind with position 0 only matches at the start, so this asks whether the name begins
        // with the prefix.
        if (name.rfind(engine::AtomicFile::TemporaryPrefix(file), 0) == 0) {
            return (relative.parent_path() / "<temp>").string();
        }
        return relative.string();
    }

    fixtures::TempFolder temp;
    // Members are built in this order: `file` needs `temp`, and `atomic` needs `calls`.
    fs::path file = temp.Path() / "a" / "b" / "preferences.json";
    platform_test::RecordingFileCalls calls;
    engine::AtomicFile atomic{calls};
};

TEST_F(AtomicFileTest, FlushesTheTemporaryFileBeforeTheRenameAndTheFolderAfterIt) {
    struct Case {
        const char* what;
        bool folderExists;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> replace = {
        "open a/b/<temp>",
        "write a/b/<temp>",
        "fsync a/b/<temp>",
        "close a/b/<temp>",
        "rename a/b/<temp> -> a/b/preferences.json",
        "open a/b",
        "fsync a/b",
        "close a/b",
    };
    // The folders are made on demand: the first open fails, then so does mkdir of a/b because a is
    // missing too, so a is made and synced into its parent before a/b is.
    std::vector<std::string> makeFolders = {
        "open a/b/<temp> failed",
        "mkdir a/b failed",
        "mkdir a",
        "open .",
        "fsync .",
        "close .",
        "mkdir a/b",
        "open a",
        "fsync a",
        "close a",
    };
    // After the folders exist the write starts again from its open, giving 10 + 8 = 18 expected
    // lines.
    makeFolders.insert(makeFolders.end(), replace.begin(), replace.end());
    const Case cases[] = {
        {"replacing a file in its folder", true, replace},
        {"making the missing folders first, each synced into its parent", false, makeFolders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp.Path() / "a");
        if (c.folderExists) {
            fs::create_directories(file.parent_path());
            platform_test::WriteBytes(file, "old");
        }
        // Drops the calls of the case before, which would otherwise head this case's list.
        calls.Forget();
        std::string error;
        EXPECT_TRUE(atomic.Write(file, "new bytes", error)) << error;
        EXPECT_EQ(Recorded(calls), c.expected);
        EXPECT_EQ(ReadBytes(file), "new bytes");
    }
}

TEST_F(AtomicFileTest, AFailedStepRemovesTheTemporaryFileAndLeavesTheOldOneInPlace) {
    struct Case {
        const char* failing;
        int error;
        const char* reason;
        std::vector<std::string> expected;
    };
    // The temporary file is closed before it is unlinked when write or fsync fails; by the time
    // rename fails it is closed already, so only the unlink follows.
    const Case cases[] = {
        {"write",
         ENOSPC,
         "writing",
         {"open a/b/<temp>", "write a/b/<temp> failed", "close a/b/<temp>", "unlink a/b/<temp>"}},
        {"fsync",
         EIO,
         "flushing",
         {"open a/b/<temp>", "write a/b/<temp>", "fsync a/b/<temp> failed", "close a/b/<temp>",
          "unlink a/b/<temp>"}},
        {"rename",
         EXDEV,
         "replacing",
         {"open a/b/<temp>", "write a/b/<temp>", "fsync a/b/<temp>", "close a/b/<temp>",
          "rename a/b/<temp> -> a/b/preferences.json failed", "unlink a/b/<temp>"}},
    };
    fs::create_directories(file.parent_path());
    platform_test::WriteBytes(file, "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        platform_test::RecordingFileCalls failing;
        failing.Fail(c.failing, c.error);
        std::string error;
        EXPECT_FALSE(engine::AtomicFile(failing).Write(file, "new bytes", error));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_THAT(error, HasSubstr(std::strerror(c.error)));
        EXPECT_EQ(Recorded(failing), c.expected);
        EXPECT_EQ(ReadBytes(file), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
            << "no temporary file is left";
    }
}

}  // namespace
