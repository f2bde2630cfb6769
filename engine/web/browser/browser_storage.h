// The browser's home for a Preferences store: the whole JSON text under one key of the page's
// localStorage, replaced whole on every change (one setItem, which the browser keeps even if the
// tab is closed the moment after). An unreadable text is moved to "<key>.unreadable-<time>", as
// the desktop moves an unreadable file aside. Browser build only.
#pragma once

#include <string>

#include "engine/platform/preferences_storage.h"

namespace engine {

class BrowserStorage final : public PreferencesStorage {
public:
    explicit BrowserStorage(std::string key) : _key(std::move(key)) {}

    std::string Name() const override;
    ReadOutcome Read(std::string& bytes, std::string& problem) override;
    bool Write(std::string_view bytes, std::string& error) override;
    int SetAside(const std::string& suffix, std::string& asideName) override;

    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

}  // namespace engine
