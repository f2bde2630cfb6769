// Where a Preferences store keeps its text: one whole JSON document, read once and replaced whole
// on every change. On the desktop that is a file (Preferences' own); the browser build keeps it
// under one key of the page's storage (engine/web). A storage only moves bytes: parsing, the
// refusal of bad values and the log lines are the store's.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PreferencesStorage {
public:
    PreferencesStorage() = default;
    PreferencesStorage(const PreferencesStorage&) = delete;
    PreferencesStorage& operator=(const PreferencesStorage&) = delete;
    virtual ~PreferencesStorage() = default;

    // How log lines name the stored text (a file's path, say).
    virtual std::string Name() const = 0;
    // Before the first read: clears what an interrupted earlier write left behind.
    virtual void RemoveLeftovers() {}
    enum class ReadOutcome {
        Read,     // `bytes` holds the whole stored text
        Missing,  // nothing is stored
        Damaged,  // something is stored but cannot be read: set aside, then start afresh
        Foreign,  // what is there is not the store's (not a regular file): left alone, never
                  // written over
    };
    // The whole stored text; for Damaged and Foreign `problem` completes a sentence that starts
    // with the name ("cannot be read: ...").
    virtual ReadOutcome Read(std::string& bytes, std::string& problem) = 0;
    // Replaces the stored text whole: afterwards it is either the old text or `bytes`, never a
    // mix. False with a one-line reason in `error`.
    virtual bool Write(std::string_view bytes, std::string& error) = 0;
    // Keeps the stored text (which could not be read) under its own name followed by `suffix`, and
    // stores nothing under the own name any more. An existing text of that name is never
    // replaced. Returns 0 with `asideName` set (as log lines name it), EEXIST when the name is
    // taken, ENOENT when nothing is stored any more, or another errno value.
    virtual int SetAside(const std::string& suffix, std::string& asideName) = 0;
};

}  // namespace engine
