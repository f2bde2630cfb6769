// Preferences: values surviving a restart, damaged files moved aside, failed writes that leave
// the disk untouched, and where the file lives.
#include "engine/platform/preferences.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/platform/file_bytes.h"
#include "tests/engine/platform/log_capture.h"
#include "tests/engine/platform/recording_file_calls.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using fixtures::TempFolder;
using platform_test::LogCapture;
using platform_test::ReadBytes;
using platform_test::WriteBytes;
using ::testing::HasSubstr;

// Every entry under `folder`: file contents, or a marker for folders. Two equal snapshots mean
// nothing was added, removed or changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // The walk is recursive and names are relative to `folder`, so a saved store under the test's
    // folder gives two entries: "prefs" with the marker and "prefs/preferences.json" with its
    // bytes.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

// An empty prefix matches every name, which is how the tests list or count a whole folder.
// Subfolders are listed but not entered.
std::vector<fs::path> EntriesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    // directory_iterator promises no order; sorting lets two listings be compared with ==.
    std::sort(found.begin(), found.end());
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    TempFolder temp;
    // The "prefs" folder does not exist yet. A test either lets the first save create it or makes
    // it before placing something at this path.
    fs::path file = temp.Path() / "prefs" / "preferences.json";
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    const std::string large(1 << 20, 'x');
    // Covers what a JSON writer has to escape, text outside ASCII, an empty key, an empty value
    // and a value of 1 << 20 = 1048576 bytes.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"volume", "0.75"},
        {"name", "Straße ✓ 日本語 🚗"},
        {"say \"hi\" \\ /", "quote \" backslash \\ brace } bracket ]"},
        {"controls", "line\nbreak\ttab\x01"},
        {"", "empty key"},
        {"empty value", ""},
        {"large", large},
    };
    {
        // This store is destroyed at the end of the block, so the values checked below come from
        // the file and not from its memory.
        Preferences prefs(file);
        for (const auto& [key, value] : values) {
            EXPECT_TRUE(prefs.SetString(key, value)) << key;
        }
        EXPECT_TRUE(prefs.SetString("volume", "0.5")) << "overwrite";
        EXPECT_TRUE(prefs.SetString("gone", "soon"));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
    }
    LogCapture log;
    Preferences restarted(file);
    for (const auto& [key, value] : values) {
        // "volume" was first saved as "0.75" and then overwritten, so the later value is the one
        // expected.
        std::string expected = key == "volume" ? "0.5" : value;
        EXPECT_EQ(restarted.GetString(key), std::optional<std::string>(expected)) << key;
    }
    EXPECT_FALSE(restarted.HasKey("gone"));
    EXPECT_EQ(restarted.GetString("gone", "fallback"), "fallback");
    EXPECT_TRUE(log.Lines().empty());

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also carries the file type; the mask 0777 leaves just the permission bits, and 0600
    // is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "preferences are private to the player";
    EXPECT_EQ(EntriesStartingWith(file.parent_path(), "").size(), 1u)
        << "no temporary files are left beside the file";
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreAndTheFirstWriteCreatesTheFolders) {
    // Three levels of folders are missing, so the first save has to create more than the direct
    // parent.
    file = temp.Path() / "a" / "b" / "c" / "preferences.json";
    LogCapture log;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_FALSE(fs::exists(temp.Path() / "a")) << "reading alone creates nothing";

    EXPECT_TRUE(prefs.SetString("volume", "1"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Preferences(file).GetString("volume"), std::optional<std::string>("1"));
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.SetString("name", "Ada"));
    const std::string before = ReadBytes(file);
    LogCapture log;
    // The bytes 0xff and 0xfe occur nowhere in UTF-8, and 0xc3 in the next call starts a two-byte
    // sequence that a space cannot finish. One call has the bad text in the value, the other in
    // the key.
    EXPECT_FALSE(prefs.SetString("name", "bad \xff\xfe byte"));
    EXPECT_FALSE(prefs.SetString("bad \xc3 key", "fine"));
    // Refused text leaves even the value in memory alone, unlike a failed disk write, after which
    // the new value stays in memory.
    EXPECT_EQ(prefs.GetString("name"), std::optional<std::string>("Ada"));
    EXPECT_EQ(ReadBytes(file), before);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("not valid UTF-8"));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
}

struct UnreadableCase {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the log line that says what was wrong
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableFileTest : public PreferencesTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

// Builds the name the store is expected to pick for a second in UTC, so time 0 gives
// "preferences.json.unreadable-19700101T000000Z". The stamp takes 16 characters and a terminator,
// which fits `text`.
std::string AsideName(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
    return std::string("preferences.json.unreadable-") + text;
}

TEST_P(UnreadableFileTest, IsMovedAsideUnderAFreshNameAndTheStoreStartsEmpty) {
    const UnreadableCase& bad = GetParam();
    const fs::path folder = file.parent_path();
    fs::create_directories(folder);
    // Files already holding the names the first aside copy would take (this second and the next
    // two, in case the clock ticks): they must be skipped, never replaced.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 2; ++t) {
        WriteBytes(folder / AsideName(t), "earlier copy");
    }
    // Taken before the damaged file is written, so it holds the earlier copies alone and can be
    // compared at the end.
    const auto decoys = Snapshot(folder);

    // The second opening also meets the copy the first one moved aside, so two damaged files in a
    // row must get different names.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // On the second pass this replaces the good file that the first pass saved.
        WriteBytes(file, bad.bytes);
        const auto asideBefore = EntriesStartingWith(folder, "preferences.json.unreadable-");

        LogCapture log;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("volume"));
        // Some cases have a readable "language" entry ahead of the damage; it must not be loaded
        // either, as the store starts empty rather than half filled.
        EXPECT_FALSE(prefs.HasKey("language"));

        auto asideAfter = EntriesStartingWith(folder, "preferences.json.unreadable-");
        // Exactly one new name must appear; the loop below then finds it as the one that was not
        // in the earlier listing, without having to predict it.
        ASSERT_EQ(asideAfter.size(), asideBefore.size() + 1);
        fs::path moved;
        for (const auto& path : asideAfter) {
            if (std::find(asideBefore.begin(), asideBefore.end(), path) == asideBefore.end()) {
                moved = path;
            }
        }
        EXPECT_EQ(ReadBytes(moved), bad.bytes) << "the original bytes are kept";
        EXPECT_FALSE(fs::exists(file));

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(bad.reason));
        // The warning has to name the new place too, so that the player can find the old data.
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(moved.string()));

        // The store is usable, and what it writes is a clean file of its own.
        EXPECT_TRUE(prefs.SetString("volume", "3"));
        EXPECT_EQ(Preferences(file).GetString("volume"), std::optional<std::string>("3"));
    }
    for (const auto& [name, bytes] : decoys) {
        EXPECT_EQ(ReadBytes(folder / name), bytes) << name << " was replaced";
    }
}

// GarbageBytes passes its length, 16, because the literal contains a zero byte, at which a string
// built from the pointer alone would end. NumberValue is valid JSON whose fault lies in one value,
// so its reason must name the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"GarbageBytes", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe junk", 16),
                       "not valid JSON"},
        UnreadableCase{"EmptyFile", "", "not valid JSON"},
        UnreadableCase{"JsonArray", R"(["volume", "7"])", "array instead of an object"},
        UnreadableCase{"NumberValue", R"({"language": "fr", "volume": 7})",
                       "number instead of text for key \"volume\""},
        UnreadableCase{"TruncatedJson", R"({"language": "fr", "volume": "0.)", "not valid JSON"},
        UnreadableCase{"InvalidUtf8InText", "{\"language\": \"fr\xff\"}", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

bool RunningAsRoot() {
    // The effective user decides what file permissions allow, so it is asked for rather than the
    // real one.
    return ::geteuid() == 0;
}

// Each case makes the next write to the (already written) file fail in a different step, and
// returns how to undo that.
struct WriteFailureCase {
    const char* name;
    // True where the failure rests on permission bits, which root bypasses; the write would then
    // succeed, so the test is skipped.
    bool ignoredByRoot;
    const char* osError;  // strerror text the log line must carry
    // Breaks writes on the disk itself, or through the file calls the store writes with.
    std::function<std::function<void()>(const fs::path& file,
                                        platform_test::RecordingFileCalls& calls)>
        breakWrites;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteFailureTest : public PreferencesTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFailureTest, ReturnsFalseLeavesTheDiskUntouchedAndKeepsTheChangeInMemory) {
    const WriteFailureCase& failure = GetParam();
    if (failure.ignoredByRoot && RunningAsRoot()) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    // Declared before the store, which writes through it, so that it is destroyed after the store.
    platform_test::RecordingFileCalls calls;
    Preferences prefs(file, engine::AtomicFile(calls));
    ASSERT_TRUE(prefs.SetString("volume", "old"));
    ASSERT_TRUE(prefs.SetString("language", "fr"));

    // Broken only now, because the case needs a file that two saves have already written.
    std::function<void()> undo = failure.breakWrites(file, calls);
    // Taken after the break, since a case may itself change the disk: FolderInTheWay swaps the
    // file for a folder.
    const auto before = Snapshot(temp.Path());
    // 64 * 1024 = 65536 bytes, far above the 4096 that the FileSizeLimit case allows.
    const std::string newValue(64 * 1024, 'n');  // large enough to cross a file size limit
    {
        LogCapture log;
        EXPECT_FALSE(prefs.SetString("volume", newValue));
        EXPECT_EQ(prefs.GetString("volume"), std::optional<std::string>(newValue))
            << "the game goes on with the new value";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(failure.osError));
    }
    // Compared before undo(), which may change the folder again.
    EXPECT_EQ(Snapshot(temp.Path()), before) << "no temporary file left, old file intact";
    undo();

    // Once the disk accepts writes again, the next change saves everything, including the value
    // whose write failed, even when that change sets a value equal to the current one.
    EXPECT_TRUE(prefs.SetString("language", "fr"));
    Preferences restarted(file);
    EXPECT_EQ(restarted.GetString("volume"), std::optional<std::string>(newValue));
    EXPECT_EQ(restarted.GetString("language"), std::optional<std::string>("fr"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"ReadOnlyFolder", true, std::strerror(EACCES),
                         [](const fs::path& file, auto&) -> std::function<void()> {
                             // Mode 0500 still lets the owner list and enter the folder, so
                             // snapshots work, but no entry can be created or renamed in it.
                             fs::path folder = file.parent_path();
                             ::chmod(folder.c_str(), 0500);
                             // The folder is captured by value because the undo function runs
                             // after this lambda and its locals are gone.
                             return [folder] { ::chmod(folder.c_str(), 0700); };
                         }},
        // The same refusal, made through the file calls, so that it holds for root too.
        WriteFailureCase{"FolderRefusesTheTemporaryFile", false, std::strerror(EACCES),
                         [](const fs::path&, auto& calls) -> std::function<void()> {
                             // Opening the temporary file is the first step of a save, so nothing
                             // has been created when this fails.
                             calls.Fail("open", EACCES);
                             // Captured by reference, as it must reach the test's own recorder,
                             // which is still alive when undo() runs.
                             return [&calls] { calls.StopFailing(); };
                         }},
        // The file size limit makes write() stop short and then fail midway through the data.
        WriteFailureCase{"FileSizeLimit", false, std::strerror(EFBIG),
                         [](const fs::path&, auto&) -> std::function<void()> {
                             rlimit old{};
                             ::getrlimit(RLIMIT_FSIZE, &old);
                             // Only the soft limit is lowered. The hard limit stays as it was, so
                             // an ordinary user can raise the soft one again in the undo function.
                             rlimit small = old;
                             // Crossing the limit raises SIGXFSZ, which by default ends the
                             // process. With the signal ignored, write() reports EFBIG instead and
                             // the store can handle it.
                             small.rlim_cur = 4096;
                             ::signal(SIGXFSZ, SIG_IGN);
                             ::setrlimit(RLIMIT_FSIZE, &small);
                             return [old] {
                                 ::setrlimit(RLIMIT_FSIZE, &old);
                                 ::signal(SIGXFSZ, SIG_DFL);
                             };
                         }},
        // Something else put a folder where the file was: the final rename cannot replace it.
        WriteFailureCase{"FolderInTheWay", false, std::strerror(EISDIR),
                         [](const fs::path& file, auto&) -> std::function<void()> {
                             // The content has to be read before the file is removed, as the undo
                             // function writes it back.
                             std::string saved = ReadBytes(file);
                             fs::remove(file);
                             fs::create_directory(file);
                             // The file inside shows up in the snapshot, so the test would also
                             // notice a save that emptied or replaced the folder.
                             WriteBytes(file / "keep", "keep");
                             return [file, saved] {
                                 // remove_all is needed because the folder is not empty; a plain
                                 // remove would refuse it.
                                 fs::remove_all(file);
                                 WriteBytes(file, saved);
                             };
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, UnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // The move is refused through the file calls, so the case holds whoever runs the test.
    struct Case {
        const char* what;
        // EACCES stands for a folder that allows no move at all. EEXIST says that the name just
        // tried is taken, so a store that kept looking for a free one without a limit would never
        // return.
        int error;  // what every attempt to take a free name answers
    };
    const Case cases[] = {
        {"the folder refuses the move", EACCES},
        {"every free name is taken", EEXIST},
    };
    const fs::path folder = file.parent_path();
    fs::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, "not json");
        platform_test::RecordingFileCalls calls;
        calls.Fail("renameNoReplace", c.error);
        // An optional lets the store be built inside the block that captures its warning and still
        // be used after that capture has ended.
        std::optional<Preferences> prefs;
        {
            LogCapture log;
            prefs.emplace(file, engine::AtomicFile(calls));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
            EXPECT_THAT(log.Lines()[0].text, HasSubstr("could not be moved aside"));
            EXPECT_THAT(log.Lines()[0].text, HasSubstr(std::strerror(c.error)));
        }
        // Also proves that the refusal took effect at the recorder, so the empty list checked
        // further down means something.
        ASSERT_FALSE(calls.Calls().empty()) << "the move went through the file calls";
        // Clears the calls made while opening, so that any call seen from here on comes from the
        // changes below.
        calls.Forget();
        const auto before = Snapshot(temp.Path());
        // A new capture, because the one above ended with its block; it must stay empty while the
        // store refuses to save.
        LogCapture log;
        EXPECT_FALSE(prefs->SetString("volume", "1")) << "saving would destroy the only copy";
        EXPECT_FALSE(prefs->DeleteKey("language"));
        // The save was refused but the value is still held in memory, as after a failed write.
        EXPECT_EQ(prefs->GetString("volume"), std::optional<std::string>("1"));
        EXPECT_TRUE(calls.Calls().empty()) << "not even a temporary file is made";
        EXPECT_EQ(Snapshot(temp.Path()), before);
        EXPECT_EQ(ReadBytes(file), "not json");
        EXPECT_TRUE(log.Lines().empty()) << "the warning when it was found was enough";
    }
}

// Where the file should be stands something that is not a file: each case makes one, and tells
// whether what stands at the path afterwards is still that.
struct ForeignCase {
    const char* name;
    const char* reason;  // part of the warning
    std::function<void(const fs::path& file)> make;
    // Gets the st_mode of the entry itself, with links not followed.
    std::function<bool(mode_t)> isSame;
};

void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignEntryTest : public PreferencesTest,
                         public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignEntryTest, IsNeitherReadNorMovedNorWrittenOver) {
    const ForeignCase& foreign = GetParam();
    const fs::path folder = file.parent_path();
    fs::create_directories(folder);
    foreign.make(file);
    // Compares names and not contents: Snapshot would read the entries, which blocks on a FIFO and
    // never ends on /dev/zero.
    const auto before = EntriesStartingWith(folder, "");

    LogCapture log;
    // The store is opened on another thread so that a blocking read shows up as a timeout after
    // ten seconds and does not hang the whole test run.
    auto opening = std::async(std::launch::async, [this] { return Preferences(file); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let a reader stuck on a FIFO go, so that the test can end.
        const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        // The future of std::async waits for its thread when destroyed, so the reader must be
        // freed before FAIL() returns from the test.
        opening.wait();
        ::close(writer);
        FAIL() << "opening the store blocked";
    }
    Preferences prefs = opening.get();
    EXPECT_FALSE(prefs.HasKey("volume"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(foreign.reason));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("left untouched"));

    EXPECT_FALSE(prefs.SetString("volume", "1"));
    EXPECT_EQ(prefs.GetString("volume"), std::optional<std::string>("1")) << "kept in memory";
    // Still the one warning from opening; the refused save added nothing.
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once";
    EXPECT_EQ(EntriesStartingWith(folder, ""), before) << "nothing moved aside, nothing written";
    struct stat info {};
    // lstat looks at the entry itself. stat would follow the link to the device, and the check for
    // a link could not succeed.
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(foreign.isSame(info.st_mode));
}

// For LinkToADevice the reason describes what the link leads to, while the final check is about
// the link, which must still be there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignEntryTest,
    ::testing::Values(
        ForeignCase{"Fifo", "is a FIFO",
                    [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
                    [](mode_t mode) { return S_ISFIFO(mode); }},
        // Reading it would never end: it would be read up to the size limit and moved aside.
        ForeignCase{"LinkToADevice", "is a device",
                    [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
                    [](mode_t mode) { return S_ISLNK(mode); }},
        ForeignCase{"Socket", "is not a regular file",
                    [](const fs::path& file) {
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        // sun_path is a small fixed array. Strictly less leaves room for the
                        // terminator that strcpy adds, so a very long temporary path fails here
                        // and does not overrun it.
                        ASSERT_LT(file.string().size(), sizeof(address.sun_path));
                        std::strcpy(address.sun_path, file.c_str());
                        // bind is what creates the entry on disk. It stays there after the
                        // descriptor is closed, so the store finds a socket at its path.
                        ASSERT_EQ(
                            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
                        ::close(fd);
                    },
                    [](mode_t mode) { return S_ISSOCK(mode); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets or unsets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A null `value` unsets the variable, which is different from setting it to "".
    void Set(const char* name, const char* value) {
        // Only the first call for a name saves the old value. A second Set of the same name would
        // otherwise record the test's own value as the one to restore.
        if (_saved.find(name) == _saved.end()) {
            const char* old = std::getenv(name);
            // Copied into a string, because the pointer from getenv may stop being valid once the
            // variable is changed.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : _saved) {
            // An empty optional means that the variable did not exist before, so it is removed
            // again and not left as an empty string.
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(PreferencesDefaultPathTest, FollowsTheXdgDataHomeRules) {
    struct Case {
        const char* xdgDataHome;  // null: unset
        const char* home;
        fs::path expected;
    };
    // A relative or empty XDG_DATA_HOME counts as unset and HOME is used. With an absolute one
    // HOME is not needed, so the case without HOME must pass without a warning.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/CarGame/preferences.json"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/CarGame/preferences.json"},
        {"", "/home/p", "/home/p/.local/share/CarGame/preferences.json"},
        {nullptr, "/home/p", "/home/p/.local/share/CarGame/preferences.json"},
        {"/data/xdg", nullptr, "/data/xdg/CarGame/preferences.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdgDataHome ? c.xdgDataHome : "<unset>"));
        // Lives for one pass of the loop, so each case starts from the real environment.
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        LogCapture log;
        EXPECT_EQ(Preferences::DefaultPath("CarGame"), c.expected);
        EXPECT_TRUE(log.Lines().empty());
    }

    // With a relative XDG_DATA_HOME and no HOME neither variable gives a folder, which leaves the
    // current one.
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", "not/absolute");
    env.Set("HOME", nullptr);
    LogCapture log;
    EXPECT_EQ(Preferences::DefaultPath("CarGame"),
              fs::current_path() / "CarGame" / "preferences.json");
    ASSERT_EQ(log.Lines().size(), 1u) << "falling back to the current folder is reported";
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("HOME"));
}

TEST(PreferencesDefaultPathDeathTest, RejectsAppNamesThatAreNotAPlainFolderName) {
    // None of these names one new folder below the data folder: "." and ".." are existing folders,
    // a slash adds levels or climbs out, and joining "/absolute" to a path would replace that
    // path.
    for (const char* name : {"", ".", "..", "a/b", "../escape", "/absolute"}) {
        SCOPED_TRACE(name);
        // EXPECT_DEATH runs the call in a child process, so the loop goes on to the next name
        // after each one has ended its process.
        EXPECT_DEATH(Preferences::DefaultPath(name), "must be a plain folder name");
    }
}

}  // namespace
