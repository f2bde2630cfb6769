// Preferences store: loading (with the unreadable file moved aside), saving through AtomicFile,
// and the XDG location of the file.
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

// Reads the whole file. Returns false with `problem` set when it exists but cannot be read; a
// missing file gives true with `missing` set.
bool ReadWhole(const fs::path& path, std::string& bytes, bool& missing, std::string& problem) {
    missing = false;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            missing = true;
            return true;
        }
        problem = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = std::string("cannot be examined: ") + std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
    } else if (info.st_size > MAX_FILE_BYTES) {
        problem = "is " + std::to_string(info.st_size) + " bytes, far larger than any preferences";
    }
    if (!problem.empty()) {
        ::close(fd);
        return false;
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
            return false;
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(MAX_FILE_BYTES)) {
            problem = "grew past " + std::to_string(MAX_FILE_BYTES) + " bytes while being read";
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// Turns the file's bytes into values. Returns false with `problem` set when they are not a JSON
// object of text values; `values` is then left empty.
bool Parse(const std::string& bytes, std::map<std::string, std::string, std::less<>>& values,
           std::string& problem) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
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
    explicit FileStorage(fs::path path) : _path(std::move(path)) {}

    std::string Name() const override { return _path.string(); }
    void RemoveLeftovers() override { AtomicFile::RemoveStaleTemporaries(_path); }
    bool Read(std::string& bytes, bool& missing, std::string& problem) override {
        return ReadWhole(_path, bytes, missing, problem);
    }
    bool Write(std::string_view bytes, std::string& error) override {
        return AtomicFile::Write(_path, bytes, error);
    }
    int SetAside(const std::string& suffix, std::string& asideName) override {
        asideName = _path.string() + suffix;
        return AtomicFile::RenameWithoutReplacing(_path, asideName);
    }

private:
    fs::path _path;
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

Preferences::Preferences(fs::path file)
    : _path(std::move(file)), _storage(std::make_unique<FileStorage>(_path)) {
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
    bool missing = false;
    std::string problem;
    if (_storage->Read(bytes, missing, problem)) {
        if (missing || Parse(bytes, _values, problem)) {
            return;
        }
    }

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
    // Writing now would replace the only copy of whatever the player had; keep changes in memory.
    _writeBlocked = true;
    Log::Warning("Preferences: " + name + " " + problem + "; it could not be moved aside (" +
                 std::strerror(moveError) +
                 "), so it is left untouched and changes will not be saved this session");
}

bool Preferences::Save() {
    if (_writeBlocked) {
        _onDisk = false;
        Log::Error("Preferences: not saving " + _storage->Name() +
                   ": the unreadable file there could not be moved aside and would be lost");
        return false;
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
