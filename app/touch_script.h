// Touch files: timed touches that `carfactory --input` plays and `--record` writes.
//
//   {"events": [
//     {"at": 1.5, "tap": [540, 300]},
//     {"at": 2.0, "tap": [540, 300], "seconds": 0.1},
//     {"at": 3.0, "tapObject": "Factory/BodyStation/Buttons/Part0"},
//     {"at": 9.0, "tapButton": "Canvas/Home/Play"},
//     {"at": 12.0, "swipe": {"from": [540, 600], "to": [860, 600], "seconds": 0.6}},
//     {"at": 14.0, "swipe": {"from": [540, 600], "to": [700, 650], "seconds": 0.5,
//                            "path": [[0.25, 640, 600]]}},
//     {"at": 20.0, "hold": {"point": [540, 960], "seconds": 1.2}}]}
//
// "at" is game seconds from the start of the run (unscaled); events may come in any order and
// play in time order. Points are [x, y] in reference pixels (reference_screen.h: 1080 x 1920,
// origin bottom-left, y up), scaled to the screen of the run. "seconds" is how long the finger is
// down (taps: optional, 0 lifts it on the next frame). A swipe's optional "path" lists [t, x, y]
// points passed t seconds after it went down, in order, strictly between 0 and its "seconds"; the
// finger moves in straight lines between them. "tapObject" taps where a scene node (by its path
// of names) is on screen, "tapButton" the centre of a UI element's rectangle, both found when the
// tap starts. Any event may say "canceled": true: its finger is taken away instead of lifted.
//
// A file that is not like this is refused whole, with the file, the JSON path of the entry and
// what is wrong ("input.json: /events/3/tap: needs [x, y] ...").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/touch_event.h"

namespace app {

struct TouchScriptResult {
    std::vector<TouchEvent> events;  // in time order
    std::string error;               // empty when the file was understood

    bool Ok() const { return error.empty(); }
};

class TouchScript {
public:
    // `label` names the file in messages.
    static TouchScriptResult Parse(const std::string& text, const std::string& label);
    static TouchScriptResult Read(const std::filesystem::path& file);
    // The file's text for `events`, one event per line, in time order.
    static std::string ToJson(std::vector<TouchEvent> events);
    // False with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const std::vector<TouchEvent>& events,
                      std::string& error);
};

}  // namespace app
