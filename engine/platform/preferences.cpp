// Preferences store: loading (with the unreadable file moved aside, and anything that is not a
// file left alone), saving through AtomicFile, and the XDG location of the file.
#include "engine/platform/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* FILE_NAME = "preferences.json";
// Preferences are small; a file far larger than any real one is damage (or not ours), and
// reading it whole could exhaust memory on a phone.
constexpr off_t MAX_FILE_BYTES = off_t{64} * 1024 * 1024;
constexpr int MAX_ASIDE_ATTEMPTS = 1000;

// Keeps a log line on one line whatever bytes a broken file (or a caller) fed into a message.
// `asciiOnly` also masks bytes past ASCII, for text quoted from a file that may not be UTF-8.
std::string Printable(std::string_view text, bool asciiOnly = false) {
    std::string out(text);
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || (asciiOnly && byte > 0x7f)) {
            c = '?';
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// What reading the file found.
using ReadOutcome = PreferencesStorage::ReadOutcome;

// What a path that is not a regular file or a folder holds, for the log.
std::string ForeignKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something other than a file";
}

// Opens without blocking: a FIFO with no writer, or a device, must not stall the game's start.
ReadOutcome OpenForReading(const fs::path& path, int& fd, struct stat& info, std::string& problem) {
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadOutcome::Missing;
        }
        if (errno == ENXIO) {
            // What open() answers for a socket (or a device with nothing behind it).
            problem = "is not a regular file (" + std::string(std::strerror(errno)) + ")";
            return ReadOutcome::Foreign;
        }
        problem = std::string("cannot be opened: ") + std::strerror(errno);
        return ReadOutcome::Damaged;
    }
    if (::fstat(fd, &info) != 0) {
        problem = std::string("cannot be examined: ") + std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        problem = "is " + ForeignKind(info.st_mode) + ", not a regular file";
        ::close(fd);
        return ReadOutcome::Foreign;
    } else if (info.st_size > MAX_FILE_BYTES) {
        problem = "is " + std::to_string(info.st_size) + " bytes, far larger than any preferences";
    }
    if (!problem.empty()) {
        ::close(fd);
        return ReadOutcome::Damaged;
    }
    return ReadOutcome::Read;
}

// Reads the whole file into `bytes`.
ReadOutcome ReadWhole(const fs::path& path, std::string& bytes, std::string& problem) {
    int fd = -1;
    struct stat info {};
    if (const ReadOutcome opened = OpenForReading(path, fd, info, problem);
        opened != ReadOutcome::Read) {
        return opened;
    }
    bytes.clear();
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Damaged;
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(MAX_FILE_BYTES)) {
            problem = "grew past " + std::to_string(MAX_FILE_BYTES) + " bytes while being read";
            ::close(fd);
            return ReadOutcome::Damaged;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Turns the file's bytes into values. Returns false with `problem` set when they are not a JSON
// object of text values; `values` is then left empty.
bool Parse(const std::string& bytes, std::map<std::string, std::string, std::less<>>& values,
           std::string& problem) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number too large for a double is out_of_range, and any other
        // complaint of the parser means the same to the player, a file we cannot read.
        problem = "is not valid JSON (" + Printable(e.what(), true) + ")";
        return false;
    }
    if (!document.is_object()) {
        problem = std::string("holds a JSON ") + document.type_name() + " instead of an object";
        return false;
    }
    for (auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            problem = "has a " + std::string(value.type_name()) + " instead of text for key \"" +
                      Printable(key) + "\"";
            values.clear();
            return false;
        }
        values.emplace(key, value.get_ref<const std::string&>());
    }
    return true;
}

// The store's own file, replaced through AtomicFile.
class FileStorage final : public PreferencesStorage {
public:
    FileStorage(fs::path path, AtomicFile files) : _path(std::move(path)), _files(files) {}

    std::string Name() const override { return _path.string(); }
    void RemoveLeftovers() override { _files.RemoveStaleTemporaries(_path); }
    ReadOutcome Read(std::string& bytes, std::string& problem) override {
        return ReadWhole(_path, bytes, problem);
    }
    bool Write(std::string_view bytes, std::string& error) override {
        return _files.Write(_path, bytes, error);
    }
    int SetAside(const std::string& suffix, std::string& asideName) override {
        asideName = _path.string() + suffix;
        return _files.RenameWithoutReplacing(_path, asideName);
    }

private:
    fs::path _path;
    AtomicFile _files;
};

}  // namespace

fs::path Preferences::DefaultPath(std::string_view appName) {
    if (appName.empty() || appName == "." || appName == ".." ||
        appName.find('/') != std::string_view::npos ||
        appName.find('\0') != std::string_view::npos) {
        Log::Error("Preferences::DefaultPath: the app name \"" + Printable(appName) +
                   "\" must be a plain folder name (not empty, not \".\" or \"..\", no '/')");
        std::abort();
    }
    // XDG base directories: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] != '\0' && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / appName / FILE_NAME;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local" / "share" / appName / FILE_NAME;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (ec) {
        here = ".";
    }
    fs::path path = here / appName / FILE_NAME;
    Log::Warning("Preferences: neither XDG_DATA_HOME nor HOME is set; keeping preferences in " +
                 path.string());
    return path;
}

Preferences::Preferences(fs::path file) : Preferences(std::move(file), AtomicFile()) {}

Preferences::Preferences(fs::path file, AtomicFile files)
    : _path(std::move(file)), _storage(std::make_unique<FileStorage>(_path, files)) {
    Load();
}

Preferences::Preferences(std::unique_ptr<PreferencesStorage> storage)
    : _storage(std::move(storage)) {
    Load();
}

std::optional<std::string> Preferences::GetString(std::string_view key) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto found = _values.find(key);
    return found == _values.end() ? std::string(fallback) : found->second;
}

bool Preferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        Log::Error("Preferences: refused to set key \"" + Printable(key) + "\" in " +
                   _storage->Name() + ": the key or value is not valid UTF-8 text");
        return false;
    }
    auto found = _values.find(key);
    if (found != _values.end()) {
        if (found->second == value && _onDisk) {
            return true;
        }
        found->second.assign(value);
    } else {
        _values.emplace(std::string(key), std::string(value));
    }
    return Save();
}

bool Preferences::DeleteKey(std::string_view key) {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return _onDisk || Save();
    }
    _values.erase(found);
    return Save();
}

void Preferences::Load() {
    _storage->RemoveLeftovers();

    std::string bytes;
    std::string problem;
    switch (_storage->Read(bytes, problem)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Read:
            if (Parse(bytes, _values, problem)) {
                return;
            }
            break;
        case ReadOutcome::Damaged:
            break;
        case ReadOutcome::Foreign:
            // Not a file the game made, and renaming it could break whatever made it.
            BlockWrites(problem, "it is left untouched");
            return;
    }
    MoveAside(problem);
}

void Preferences::MoveAside(const std::string& problem) {
    // Keep the damaged file for the player (or support) to recover from, under a name that is
    // free: an earlier aside copy is never replaced.
    const std::string name = _storage->Name();
    const std::string base = ".unreadable-" + UtcTimestamp();
    std::string aside;
    int moveError = EEXIST;
    for (int attempt = 0; attempt < MAX_ASIDE_ATTEMPTS && moveError == EEXIST; ++attempt) {
        moveError =
            _storage->SetAside(attempt == 0 ? base : base + "-" + std::to_string(attempt), aside);
    }
    if (moveError == 0) {
        Log::Warning("Preferences: " + name + " " + problem + "; moved it to " + aside +
                     " and starting with empty preferences");
        return;
    }
    if (moveError == ENOENT) {
        // Gone since it was read (another program removed it): nothing left to protect.
        Log::Warning("Preferences: " + name + " " + problem +
                     "; it has since disappeared, starting with empty preferences");
        return;
    }
    // Writing now would replace the only copy of whatever the player had.
    BlockWrites(problem, std::string("it could not be moved aside (") + std::strerror(moveError) +
                             "), so it is left untouched");
}

void Preferences::BlockWrites(const std::string& problem, const std::string& what) {
    _writeBlocked = true;
    Log::Warning("Preferences: " + _storage->Name() + " " + problem + "; " + what +
                 ", starting with empty preferences; changes will not be saved this session");
}

bool Preferences::Save() {
    if (_writeBlocked) {
        _onDisk = false;
        return false;  // said once, when the file was found
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        document[key] = value;
    }
    std::string bytes = document.dump(2);
    bytes += '\n';
    std::string error;
    _onDisk = _storage->Write(bytes, error);
    if (!_onDisk) {
        Log::Error("Preferences: could not save " + _storage->Name() + " (" + Printable(error) +
                   "); the change is kept in memory only");
    }
    return _onDisk;
}

}  // namespace engine
