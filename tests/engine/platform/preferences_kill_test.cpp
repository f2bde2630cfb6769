// Preferences under a hard kill: a child process keeps saving ever newer values and is SIGKILLed
// at a random moment; the file must then hold one whole version, never a torn or empty file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/preferences.h"
#include "tests/engine/platform/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

constexpr const char* KEY = "payload";
constexpr int ROUNDS = 200;
constexpr uint32_t MAX_PAYLOAD_BYTES = 200 * 1024;

// Version `version`'s value: "<version>;" repeated up to a size that jumps around between a few
// bytes and ~200 KB, so a file mixing two versions, or cut short, never reads as a valid one.
std::string Payload(uint32_t version) {
    const std::string unit = std::to_string(version) + ";";
    const size_t size = unit.size() + (version * 2654435761u) % MAX_PAYLOAD_BYTES;
    std::string value;
    value.reserve(size + unit.size());
    while (value.size() < size) {
        value += unit;
    }
    value.resize(size);
    return value;
}

// The version a value claims to be, if it is exactly that version's payload.
std::optional<uint32_t> VersionOf(const std::string& value) {
    const std::string digits = value.substr(0, value.find(';'));
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    auto version = static_cast<uint32_t>(std::stoul(digits));
    return Payload(version) == value ? std::optional<uint32_t>(version) : std::nullopt;
}

// Runs in the forked child: saves versions first, first + 1, ... and reports each one that
// SetString finished through `reportFd`, until it is killed.
[[noreturn]] void RunWriter(const fs::path& file, uint32_t first, int reportFd) {
    Preferences prefs(file);
    for (uint32_t version = first; version < first + 100000; ++version) {
        if (!prefs.SetString(KEY, Payload(version))) {
            ::_exit(2);
        }
        if (::write(reportFd, &version, sizeof(version)) != sizeof(version)) {
            ::_exit(3);
        }
    }
    ::_exit(0);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(PreferencesKillTest, KilledWriterLeavesAWholeVersionOnDisk) {
    fixtures::TempFolder temp;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(300, 5000);

    int killedMidWrite = 0;  // rounds that left a temporary file behind
    int missingFile = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = temp.Path() / ("round-" + std::to_string(round));
        const fs::path file = folder / "preferences.json";
        // Every other round starts from an existing file (version 0), so the child also has to
        // replace a file rather than only create one.
        const bool seeded = round % 2 == 1;
        if (seeded) {
            ASSERT_TRUE(Preferences(file).SetString(KEY, Payload(0)));
        }
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(file, seeded ? 1 : 0, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // The last version the child finished saving; the one after it may have been in flight.
        std::optional<uint32_t> finished = seeded ? std::optional<uint32_t>(0) : std::nullopt;
        uint32_t reported = 0;
        while (::read(fds[0], &reported, sizeof(reported)) == sizeof(reported)) {
            finished = reported;
        }
        ::close(fds[0]);

        // Anything beside the file is a temporary file the kill interrupted.
        // (The folder itself is missing when the kill came before the first write made it.)
        auto entriesIn = [](const fs::path& path) {
            return fs::exists(path) ? std::distance(fs::directory_iterator(path), {}) : 0;
        };
        const auto entries = entriesIn(folder);
        const bool exists = fs::exists(file);
        killedMidWrite += entries > (exists ? 1 : 0);

        std::optional<std::string> onDisk;
        if (!exists) {
            EXPECT_FALSE(finished.has_value()) << "a finished write was lost";
            ++missingFile;
        } else {
            const std::string bytes = ReadBytes(file);
            nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
            ASSERT_TRUE(document.is_object()) << "torn file of " << bytes.size() << " bytes";
            ASSERT_EQ(document.size(), 1u);
            ASSERT_TRUE(document[KEY].is_string());
            onDisk = document[KEY].get<std::string>();
            std::optional<uint32_t> version = VersionOf(*onDisk);
            ASSERT_TRUE(version.has_value()) << "the value is no version's payload";
            const uint32_t lowest = finished ? *finished : 0;
            const uint32_t highest = finished ? *finished + 1 : 0;
            EXPECT_GE(*version, lowest) << "an older version came back";
            EXPECT_LE(*version, highest) << "a version the child never started";
        }

        // Reopening finds the same content without complaint and clears the dead child's
        // temporary file.
        platform_test::LogCapture log;
        Preferences reopened(file);
        EXPECT_EQ(reopened.GetString(KEY), onDisk);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(entriesIn(folder), exists ? 1 : 0);
        fs::remove_all(folder);
    }
    std::printf("[ info ] %d rounds: %d killed mid-write, %d before the first file existed\n",
                ROUNDS, killedMidWrite, missingFile);
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write; the test proved nothing";
}

}  // namespace
