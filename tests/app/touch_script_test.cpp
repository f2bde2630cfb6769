// Touch files: what they hold, how a broken one is refused (the file, the entry and the fault),
// and that what the recorder writes reads back the same.
#include "app/touch_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/fixtures/temp_folder.h"

namespace {

using app::TouchEvent;
using app::TouchKind;
using app::TouchScript;

// Takes touch files through parsing and writing. ParseOk is for texts that must be accepted and
// returns their events, while the table of broken texts calls Parse itself and looks at the error.
// Another test sends events made in code through ToJson and back through ParseOk, and they must
// come out equal and in time order. The last test works on real files in a temporary folder, where
// the file's path takes the place of the name given to Parse.
std::vector<TouchEvent> ParseOk(const std::string& text) {
    const app::TouchScriptResult parsed = TouchScript::Parse(text, "input.json");
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    return parsed.events;
}

TEST(TouchScriptTest, ReadsEveryKindOfTouchInTimeOrder) {
    const std::vector<TouchEvent> events = ParseOk(R"({"events": [
        {"at": 20, "hold": {"point": [540, 960], "seconds": 1.2}},
        {"at": 1.5, "tap": [540, 300]},
        {"at": 3, "tapObject": "Factory/BodyStation/Buttons/Part0", "seconds": 0.1},
        {"at": 9, "tapButton": "Canvas/Home/Play", "canceled": true},
        {"at": 12, "swipe": {"from": [540, 600], "to": [860, 620], "seconds": 0.6,
                             "path": [[0.2, 600, 600], [0.4, 700.5, 610]]}},
        {"at": 1.5, "tap": [10, 20], "seconds": 0.25}]})");
    // The events are sorted by time: the two taps at 1.5 s, then 3, 9 and 12, and last the hold at
    // 20, which the file lists first. The count is asserted because the lines below index up to
    // events[5].
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, TouchKind::Tap);
    EXPECT_EQ(events[0].from, glm::dvec2(540, 300));
    // A tap may leave out "seconds" and gets 0, whereas a hold without it is refused.
    EXPECT_EQ(events[0].seconds, 0.0);
    // The place is the entry's index in the file, not its index after sorting, so that a message
    // leads back to the entry as written.
    EXPECT_EQ(events[0].where, "/events/1");
    // Equal times keep the file's order.
    EXPECT_EQ(events[1].from, glm::dvec2(10, 20));
    EXPECT_EQ(events[1].seconds, 0.25);
    EXPECT_EQ(events[2].kind, TouchKind::TapObject);
    EXPECT_EQ(events[2].target, "Factory/BodyStation/Buttons/Part0");
    EXPECT_EQ(events[2].seconds, 0.1);
    EXPECT_EQ(events[3].kind, TouchKind::TapButton);
    EXPECT_TRUE(events[3].canceled);
    const TouchEvent& swipe = events[4];
    EXPECT_EQ(swipe.kind, TouchKind::Swipe);
    EXPECT_EQ(swipe.from, glm::dvec2(540, 600));
    EXPECT_EQ(swipe.to, glm::dvec2(860, 620));
    EXPECT_EQ(swipe.seconds, 0.6);
    ASSERT_EQ(swipe.path.size(), 2u);
    EXPECT_EQ(swipe.path[1].seconds, 0.4);
    EXPECT_EQ(swipe.path[1].position, glm::dvec2(700.5, 610));
    EXPECT_EQ(events[5].kind, TouchKind::Hold);
    // A hold has one point, which is stored as both ends.
    EXPECT_EQ(events[5].from, events[5].to);
    EXPECT_EQ(events[5].seconds, 1.2);
    // An empty list is valid, unlike a missing "events".
    EXPECT_TRUE(ParseOk(R"({"events": []})").empty());
}

TEST(TouchScriptTest, RefusesABrokenFileNamingTheEntryAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A missing member is reported at the object that lacks it and a bad value at the value
    // itself, so /events/0/swipe/path/1/0 is the time of the second path point. Path times must
    // rise strictly and stay below the swipe's seconds: 0.5 after 0.5 is refused, and so is 1 in a
    // swipe of 1 s. A hold carries its seconds inside its own object, so a "seconds" beside it
    // counts as unknown.
    const Case cases[] = {
        {"{", "input.json: not valid JSON"},
        {"[]", "input.json: needs an object {\"events\": [...]}"},
        {R"({"event": []})", "input.json: /event: unknown member"},
        {R"({})", "input.json: needs \"events\""},
        {R"({"events": {}})", "input.json: /events: needs a list of events"},
        {R"({"events": [3]})", "input.json: /events/0: needs an object like"},
        {R"({"events": [{"tap": [1, 2]}]})", "input.json: /events/0: needs \"at\""},
        {R"({"events": [{"at": -1, "tap": [1, 2]}]})", "/events/0/at: needs a number of seconds"},
        {R"({"events": [{"at": "1", "tap": [1, 2]}]})", "/events/0/at: needs a number of seconds"},
        {R"({"events": [{"at": 1}]})", "/events/0: needs one of \"tap\", \"hold\""},
        {R"({"events": [{"at": 1, "tap": [1, 2], "swipe": {}}]})",
         "/events/0: has both \"tap\" and \"swipe\""},
        {R"({"events": [{"at": 1, "tapp": [1, 2], "tap": [1, 2]}]})",
         "/events/0/tapp: unknown member"},
        {R"({"events": [{"at": 1, "tap": [1, 2]}, {"at": 2, "tap": [1]}]})",
         "input.json: /events/1/tap: needs a point [x, y]"},
        {R"({"events": [{"at": 1, "tap": [1, "2"]}]})", "/events/0/tap/1: needs a point [x, y]"},
        {R"({"events": [{"at": 1, "tap": [1, 2], "seconds": -0.5}]})",
         "/events/0/seconds: needs a number of seconds"},
        {R"({"events": [{"at": 1, "tap": [1, 2], "canceled": 1}]})",
         "/events/0/canceled: needs true or false"},
        {R"({"events": [{"at": 1, "hold": [1, 2]}]})", "/events/0/hold: needs {\"point\""},
        {R"({"events": [{"at": 1, "hold": {"point": [1, 2]}}]})",
         "/events/0/hold: needs \"seconds\""},
        {R"({"events": [{"at": 1, "hold": {"point": [1, 2], "seconds": 1}, "seconds": 1}]})",
         "/events/0/seconds: unknown member"},
        {R"({"events": [{"at": 1, "swipe": {"from": [1, 2], "seconds": 1}}]})",
         "/events/0/swipe: needs \"to\""},
        {R"({"events": [{"at": 1, "swipe": {"from": [1, 2], "to": [3, 4], "seconds": 1,
                                            "speed": 2}}]})",
         "/events/0/swipe/speed: unknown member"},
        {R"({"events": [{"at": 1, "swipe": {"from": [1, 2], "to": [3, 4], "seconds": 1,
                                            "path": [[0.5, 1, 2], [0.5, 3, 4]]}}]})",
         "/events/0/swipe/path/1/0: a path point's time must be later"},
        {R"({"events": [{"at": 1, "swipe": {"from": [1, 2], "to": [3, 4], "seconds": 1,
                                            "path": [[1, 1, 2]]}}]})",
         "/events/0/swipe/path/0/0: a path point's time must be later"},
        {R"({"events": [{"at": 1, "swipe": {"from": [1, 2], "to": [3, 4], "seconds": 1,
                                            "path": [[0.5, 1]]}}]})",
         "/events/0/swipe/path/0: needs a point [t, x, y]"},
        {R"({"events": [{"at": 1, "tapObject": ""}]})",
         "/events/0/tapObject: needs the path of names of a node"},
        {R"({"events": [{"at": 1, "tapButton": 7}]})",
         "/events/0/tapButton: needs the path of names of a node"},
    };
    for (const Case& c : cases) {
        const app::TouchScriptResult parsed = TouchScript::Parse(c.text, "input.json");
        EXPECT_FALSE(parsed.Ok()) << c.text;
        // Only a part of the message is looked for, so a row may leave out the file name or the
        // end of the hint.
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << c.text << "\n  gave: " << parsed.error;
    }
}

TEST(TouchScriptTest, WhatIsWrittenReadsBackTheSame) {
    TouchEvent swipe;
    swipe.kind = TouchKind::Swipe;
    // The time needs nearly all the digits of a double. It is compared exactly after reading, so a
    // writer that rounded it to 1.5 would fail.
    swipe.at = 1.5000000782310963;
    swipe.from = {540.25, 600};
    swipe.to = {860, 600.125};
    swipe.seconds = 0.3;
    swipe.path = {{0.1, {600.1, 600}}, {0.2, {700, 601}}};
    swipe.canceled = true;
    TouchEvent tap;
    tap.at = 0.25;
    tap.from = tap.to = {1, 2};
    tap.seconds = 0.05;
    TouchEvent hold;
    hold.kind = TouchKind::Hold;
    hold.at = 3;
    hold.from = hold.to = {100, 200};
    hold.seconds = 2;
    // The events go in against their time order, at 3, 1.5 and 0.25 s, and are read back as tap,
    // swipe, hold.
    const std::string text = TouchScript::ToJson({hold, swipe, tap});
    const std::vector<TouchEvent> read = ParseOk(text);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].at, tap.at);
    EXPECT_EQ(read[0].seconds, tap.seconds);
    EXPECT_EQ(read[1].at, swipe.at);
    EXPECT_EQ(read[1].from, swipe.from);
    EXPECT_EQ(read[1].to, swipe.to);
    EXPECT_TRUE(read[1].canceled);
    ASSERT_EQ(read[1].path.size(), 2u);
    EXPECT_EQ(read[1].path[0].position, swipe.path[0].position);
    EXPECT_EQ(read[2].kind, TouchKind::Hold);
    EXPECT_EQ(read[2].seconds, 2.0);
    // One event per line, so that recordings read (and diff) well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    // The text was made from unsorted events and the events read are sorted, so the two texts can
    // be equal only if ToJson itself writes in time order. A second round trip must not change a
    // digit either.
    EXPECT_EQ(TouchScript::ToJson(read), text);
}

TEST(TouchScriptTest, FilesThatCannotBeReadOrWrittenAreNamed) {
    fixtures::TempFolder folder;
    const app::TouchScriptResult missing = TouchScript::Read(folder.Path() / "none.json");
    EXPECT_EQ(missing.error, (folder.Path() / "none.json").string() + ": cannot read the file");
    std::string error;
    // The folder "no" does not exist, and Write does not create it: it returns false and fills in
    // the error.
    EXPECT_FALSE(TouchScript::Write(folder.Path() / "no" / "such.json", {}, error));
    EXPECT_NE(error.find("such.json: cannot write the file"), std::string::npos) << error;
    const std::filesystem::path file = folder.Path() / "touches.json";
    ASSERT_TRUE(TouchScript::Write(file, {}, error)) << error;
    EXPECT_TRUE(TouchScript::Read(file).Ok());
    // The temporary stream replaces the file's content and is closed at the end of this statement,
    // so the Read that follows sees the whole text.
    std::ofstream(file) << R"({"events": [{"at": 1, "tap": [1]}]})";
    // Here the full message is compared, with the path as its beginning, followed by the same kind
    // of place and fault that Parse reports.
    EXPECT_EQ(TouchScript::Read(file).error, file.string() +
                                                 ": /events/0/tap: needs a point [x, y] "
                                                 "of two numbers (reference pixels)");
}

}  // namespace
