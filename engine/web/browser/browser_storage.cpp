// localStorage through EM_JS: every call catches what the browser throws (storage switched off,
// the quota full) and turns it into a message.
#include "engine/web/browser/browser_storage.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>

// The text under `key` (or, when the browser threw, its message) in memory the caller frees;
// null when nothing is stored. `outcome` says which.
// clang-format off
EM_JS(char*, StorageGet, (const char* key, int* outcome), {
    var text;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
        HEAP32[outcome >> 2] = text === null ? 1 : 0;
    } catch (e) {
        text = String(e && e.message ? e.message : e);
        HEAP32[outcome >> 2] = 2;
    }
    if (text === null) {
        return 0;
    }
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

// Stores `text` under `key`; the browser's message (freed by the caller) when it threw, else null.
// clang-format off
EM_JS(char*, StorageSet, (const char* key, const char* text, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 0;
    } catch (e) {
        var message = String(e && e.message ? e.message : e);
        var size = lengthBytesUTF8(message) + 1;
        var memory = _malloc(size);
        stringToUTF8(message, memory, size);
        return memory;
    }
});
// clang-format on

// Moves the text of `from` to `to` unless `to` is taken or `from` holds nothing.
// clang-format off
EM_JS(int, StorageMove, (const char* from, const char* to), {
    try {
        var storage = window.localStorage;
        var source = UTF8ToString(from);
        var target = UTF8ToString(to);
        if (storage.getItem(target) !== null) {
            return 3;
        }
        var text = storage.getItem(source);
        if (text === null) {
            return 1;
        }
        storage.setItem(target, text);
        storage.removeItem(source);
        return 0;
    } catch (e) {
        return 2;
    }
});
// clang-format on

namespace engine {
namespace {

// Outcomes the JavaScript side reports.
constexpr int STORED = 0;
constexpr int ABSENT = 1;
constexpr int THREW = 2;
constexpr int TAKEN = 3;

std::string Take(char* memory) {
    std::string text = memory != nullptr ? memory : "";
    std::free(memory);
    return text;
}

}  // namespace

std::string BrowserStorage::Name() const {
    return "the browser's storage \"" + _key + "\"";
}

PreferencesStorage::ReadOutcome BrowserStorage::Read(std::string& bytes, std::string& problem) {
    int outcome = ABSENT;
    std::string text = Take(StorageGet(_key.c_str(), &outcome));
    if (outcome == THREW) {
        problem = "cannot be read: " + text;
        return ReadOutcome::Damaged;
    }
    if (outcome == ABSENT) {
        return ReadOutcome::Missing;
    }
    bytes = std::move(text);
    return ReadOutcome::Read;
}

bool BrowserStorage::Write(std::string_view bytes, std::string& error) {
    const std::string text(bytes);
    char* message = StorageSet(_key.c_str(), text.c_str(), static_cast<int>(text.size()));
    if (message == nullptr) {
        return true;
    }
    error = "cannot store \"" + _key + "\": " + Take(message);
    return false;
}

int BrowserStorage::SetAside(const std::string& suffix, std::string& asideName) {
    const std::string aside = _key + suffix;
    asideName = "the browser's storage \"" + aside + "\"";
    switch (StorageMove(_key.c_str(), aside.c_str())) {
        case STORED:
            return 0;
        case ABSENT:
            return ENOENT;
        case TAKEN:
            return EEXIST;
        default:
            return EACCES;
    }
}

}  // namespace engine
