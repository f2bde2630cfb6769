// Preferences kept in a storage other than a file (the browser build's page storage): every
// change stored whole at once, an unreadable text kept aside under a free name, and a storage
// that refuses to store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/preferences.h"
#include "tests/engine/platform/log_capture.h"

namespace {

using engine::Preferences;
using platform_test::LogCapture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Named texts in memory, as a page's storage keeps them; shared with the test, which outlives
// the store.
struct Shelf {
    std::map<std::string, std::string> texts;
    // Counts stored texts only: a refused write returns before the increment, and setting aside
    // does not touch it.
    int writes = 0;
    bool refuseWrites = false;
    // Blocks both Read and SetAside but not Write, so a store that wrote anyway would show up in
    // `writes` and `texts`.
    bool refuseReads = false;
};

// Keeps one text of a Shelf under its key and turns the shelf's switches into the failures a real
// storage can report. It holds the shelf by reference, so several storages can work on the same
// texts one after another, and the shelf must outlive them all.
class ShelfStorage final : public engine::PreferencesStorage {
public:
    ShelfStorage(Shelf& shelf, std::string key) : _shelf(shelf), _key(std::move(key)) {}

    std::string Name() const override { return "shelf \"" + _key + "\""; }
    // Fills `bytes` only on Read and `problem` only on Damaged. An absent key is Missing, which is
    // distinct from a text that exists but is empty.
    ReadOutcome Read(std::string& bytes, std::string& problem) override {
        if (_shelf.refuseReads) {
            problem = "cannot be read: the shelf is locked";
            return ReadOutcome::Damaged;
        }
        const auto found = _shelf.texts.find(_key);
        if (found == _shelf.texts.end()) {
            return ReadOutcome::Missing;
        }
        bytes = found->second;
        return ReadOutcome::Read;
    }
    bool Write(std::string_view bytes, std::string& error) override {
        if (_shelf.refuseWrites) {
            error = "the shelf is full";
            return false;
        }
        ++_shelf.writes;
        _shelf.texts[_key] = std::string(bytes);
        return true;
    }
    // Moves the text to key plus suffix and returns 0 or an errno value. `asideName` is set before
    // the checks, so it is filled on failure too.
    int SetAside(const std::string& suffix, std::string& asideName) override {
        const std::string aside = _key + suffix;
        asideName = "shelf \"" + aside + "\"";
        if (_shelf.refuseReads) {
            return EACCES;
        }
        // A taken name is refused rather than overwritten, which keeps earlier copies intact.
        if (_shelf.texts.count(aside) != 0) {
            return EEXIST;
        }
        const auto found = _shelf.texts.find(_key);
        if (found == _shelf.texts.end()) {
            return ENOENT;
        }
        // Inserting into a std::map leaves `found` valid, so the text can be copied first and the
        // old entry erased after.
        _shelf.texts[aside] = found->second;
        _shelf.texts.erase(found);
        return 0;
    }

private:
    Shelf& _shelf;
    std::string _key;
};

// Each call builds a new store on the same key, "game", so opening a shelf twice stands for two
// sessions.
Preferences Open(Shelf& shelf) {
    return Preferences(std::make_unique<ShelfStorage>(shelf, "game"));
}

TEST(PreferencesStorageTest, EveryChangeIsStoredWholeAtOnce) {
    Shelf shelf;
    {
        Preferences store = Open(shelf);
        EXPECT_TRUE(store.Path().empty());
        EXPECT_EQ(shelf.writes, 0) << "nothing is stored before the first change";
        EXPECT_TRUE(store.SetString("level", "3"));
        // Compared as parsed JSON, so spacing and key order in the stored text do not matter.
        EXPECT_EQ(nlohmann::json::parse(shelf.texts.at("game")), nlohmann::json({{"level", "3"}}));
        EXPECT_TRUE(store.SetString("money", "120"));
        // Two changes gave two writes: changes are not gathered up for a later save.
        EXPECT_EQ(shelf.writes, 2);
        EXPECT_EQ(nlohmann::json::parse(shelf.texts.at("game")),
                  nlohmann::json({{"level", "3"}, {"money", "120"}}));
        EXPECT_TRUE(store.DeleteKey("level"));
        EXPECT_EQ(nlohmann::json::parse(shelf.texts.at("game")),
                  nlohmann::json({{"money", "120"}}));
    }
    // The next session reads what the last one stored.
    const Preferences again = Open(shelf);
    EXPECT_EQ(again.GetString("money"), "120");
    EXPECT_FALSE(again.HasKey("level"));
}

TEST(PreferencesStorageTest, AnUnreadableTextIsKeptAsideUnderAFreeName) {
    Shelf shelf;
    shelf.texts["game"] = "{ not json";
    // The lambda ends the log capture once the store is open, while the store itself lives on in
    // the test.
    Preferences first = [&shelf] {
        const LogCapture log;
        Preferences store = Open(shelf);
        EXPECT_EQ(log.Lines().size(), 1u);
        // A plain `if` guards the index because gtest's ASSERT macros return no value and cannot
        // be used in a lambda that returns a store.
        if (!log.Lines().empty()) {
            EXPECT_THAT(log.Lines()[0].text,
                        StartsWith("Preferences: shelf \"game\" is not valid JSON"));
            EXPECT_THAT(log.Lines()[0].text, HasSubstr("moved it to shelf \"game.unreadable-"));
        }
        return store;
    }();
    EXPECT_FALSE(first.HasKey("anything"));
    EXPECT_EQ(shelf.texts.count("game"), 0u);
    // Must stop the test on failure, since the next line dereferences begin().
    ASSERT_EQ(shelf.texts.size(), 1u);
    const std::string firstAside = shelf.texts.begin()->first;
    EXPECT_THAT(firstAside, StartsWith("game.unreadable-"));

    // Damaged again within the same second: the earlier copy is not replaced.
    shelf.texts["game"] = "[1, 2]";
    // "[1, 2]" is valid JSON but an array, not an object of keys, and it is set aside just the
    // same.
    const Preferences second = Open(shelf);
    EXPECT_EQ(shelf.texts.at(firstAside), "{ not json");
    EXPECT_EQ(shelf.texts.size(), 2u);
    EXPECT_EQ(shelf.texts.count("game"), 0u);
}

TEST(PreferencesStorageTest, AStorageThatCannotBeReadIsNeverWritten) {
    Shelf shelf;
    shelf.texts["game"] = "{\"level\": \"9\"}";
    shelf.refuseReads = true;
    Preferences store = [&shelf] {
        const LogCapture log;
        Preferences opened = Open(shelf);
        EXPECT_EQ(log.Lines().size(), 1u);
        return opened;
    }();
    const LogCapture log;
    EXPECT_FALSE(store.SetString("level", "1"));
    // The shelf would have accepted a write here, so zero shows that the store itself held back
    // and the text it could not read survives.
    EXPECT_EQ(shelf.writes, 0);
    EXPECT_EQ(shelf.texts.at("game"), "{\"level\": \"9\"}");
    EXPECT_EQ(store.GetString("level"), "1") << "the change holds in memory";
}

TEST(PreferencesStorageTest, ARefusedWriteKeepsTheChangeAndTheNextChangeRetries) {
    Shelf shelf;
    Preferences store = Open(shelf);
    // Switched on only after opening, so the first SetString is what meets the refusal.
    shelf.refuseWrites = true;
    {
        const LogCapture log;
        EXPECT_FALSE(store.SetString("level", "2"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].text,
                    HasSubstr("could not save shelf \"game\" (the shelf is full)"));
    }
    shelf.refuseWrites = false;
    // Setting the same value again stores it now.
    EXPECT_TRUE(store.SetString("level", "2"));
    // The value already matched the one in memory, so this shows that an unchanged value is still
    // written when the last save failed.
    EXPECT_EQ(nlohmann::json::parse(shelf.texts.at("game")), nlohmann::json({{"level", "2"}}));
}

}  // namespace
