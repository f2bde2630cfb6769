/*
 * Turns touch-file text into checked, time-ordered touches and writes touches back as text.
 * Reading goes from the document to each event and then to the body of its kind, passing down the
 * JSON path of what is being read. A wrong entry throws a Fault with that path from whatever depth
 * it is found at, and Parse turns it into the error text, so the readers need no error returns.
 * Writing uses JSON that keeps the order of its keys, and both directions share one table of kind
 * names.
 */
#include "app/touch_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Indexed by TouchKind, so the order must match the enum: KindOf casts an index of this table to a
// kind, and EventJson looks up the name by kind.
constexpr const char* KIND_NAMES[] = {"tap", "hold", "swipe", "tapObject", "tapButton"};
constexpr const char* POINT_FORM = "needs a point [x, y] of two numbers (reference pixels)";

// A fault in the file: where (a JSON path) and what.
struct Fault {
    // Empty for the document itself; Parse then leaves the path out of the message.
    std::string where;
    std::string what;
};

// `needs` describes what the caller expects, so a bad coordinate is reported with the form of its
// whole point.
double Number(const Json& value, const std::string& where, const char* needs) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        throw Fault{where, needs};
    }
    return value.get<double>();
}

double Seconds(const Json& value, const std::string& where) {
    const double seconds = Number(value, where, "needs a number of seconds (0 or more)");
    if (seconds < 0.0) {
        throw Fault{where, "needs a number of seconds (0 or more)"};
    }
    return seconds;
}

// A wrong shape is reported at the point, a wrong coordinate at its index: a text as the y of a
// tap in the first event gives the path /events/0/tap/1.
glm::dvec2 Point(const Json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2) {
        throw Fault{where, POINT_FORM};
    }
    return {Number(value[0], where + "/0", POINT_FORM), Number(value[1], where + "/1", POINT_FORM)};
}

// The reference returned points into `object`, which must outlive it. A missing member has no path
// of its own, so the fault names the object that lacks it.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw Fault{where, std::string("needs \"") + name + "\""};
    }
    return *found;
}

// Refuses misspelt names, which would otherwise be passed over in silence when the member is
// optional. `which` tells whoever reads the message what is allowed.
void OnlyMembers(const Json& object, std::initializer_list<const char*> names,
                 const std::string& where, const std::string& which) {
    for (const auto& member : object.items()) {
        // A named copy: clang 14 (the browser build's) cannot capture a structured binding.
        const std::string& key = member.key();
        if (std::none_of(names.begin(), names.end(), [&key](const char* n) { return key == n; })) {
            throw Fault{where + "/" + key, "unknown member (" + which + ")"};
        }
    }
}

std::vector<TimedPoint> Path(const Json& value, double seconds, const std::string& where) {
    constexpr const char* FORM =
        "needs a point [t, x, y]: seconds after the finger went down, "
        "then reference pixels";
    if (!value.is_array()) {
        throw Fault{where, "needs a list of points [t, x, y]"};
    }
    std::vector<TimedPoint> path;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + "/" + std::to_string(i);
        const Json& point = value[i];
        if (!point.is_array() || point.size() != 3) {
            throw Fault{at, FORM};
        }
        TimedPoint read{Number(point[0], at + "/0", FORM),
                        {Number(point[1], at + "/1", FORM), Number(point[2], at + "/2", FORM)}};
        // The first point is compared with 0, the moment the finger goes down. In a swipe of 0.5
        // seconds, times 0.25 and 0.4 pass, while 0.25 twice or a time of 0.5 is refused. A swipe
        // of 0 seconds can have no points, though an empty list passes.
        const double after = path.empty() ? 0.0 : path.back().seconds;
        if (read.seconds <= after || read.seconds >= seconds) {
            throw Fault{at + "/0",
                        "a path point's time must be later than the one before and "
                        "earlier than the swipe's \"seconds\""};
        }
        path.push_back(read);
    }
    return path;
}

void ReadSwipe(const Json& swipe, const std::string& where, TouchEvent& event) {
    if (!swipe.is_object()) {
        throw Fault{where, "needs {\"from\": [x, y], \"to\": [x, y], \"seconds\": S}"};
    }
    OnlyMembers(swipe, {"from", "to", "seconds", "path"}, where,
                "a swipe has \"from\", \"to\", \"seconds\" and \"path\"");
    event.from = Point(Member(swipe, "from", where), where + "/from");
    event.to = Point(Member(swipe, "to", where), where + "/to");
    event.seconds = Seconds(Member(swipe, "seconds", where), where + "/seconds");
    // Read after the duration, because each point's time is checked against event.seconds.
    if (const auto path = swipe.find("path"); path != swipe.end()) {
        event.path = Path(*path, event.seconds, where + "/path");
    }
}

void ReadHold(const Json& hold, const std::string& where, TouchEvent& event) {
    if (!hold.is_object()) {
        throw Fault{where, "needs {\"point\": [x, y], \"seconds\": S}"};
    }
    OnlyMembers(hold, {"point", "seconds"}, where, "a hold has \"point\" and \"seconds\"");
    event.from = event.to = Point(Member(hold, "point", where), where + "/point");
    event.seconds = Seconds(Member(hold, "seconds", where), where + "/seconds");
}

std::string Target(const Json& value, const std::string& where) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        throw Fault{where, "needs the path of names of a node, e.g. \"Canvas/Home/Play\""};
    }
    return value.get<std::string>();
}

// The kind of the event: the one member of KIND_NAMES it has.
TouchKind KindOf(const Json& object, const std::string& where) {
    // Index of the kind found so far, -1 for none. The loop goes on after a match so that a second
    // kind is noticed and both can be named.
    int found = -1;
    for (int i = 0; i < static_cast<int>(std::size(KIND_NAMES)); ++i) {
        if (object.contains(KIND_NAMES[i])) {
            if (found >= 0) {
                throw Fault{where, std::string("has both \"") + KIND_NAMES[found] + "\" and \"" +
                                       KIND_NAMES[i] + "\"; an event is one touch"};
            }
            found = i;
        }
    }
    if (found < 0) {
        throw Fault{where,
                    "needs one of \"tap\", \"hold\", \"swipe\", \"tapObject\" or "
                    "\"tapButton\""};
    }
    return static_cast<TouchKind>(found);
}

// The kind is settled first, since it decides which members are allowed and how the body is read.
// Optional members left out keep TouchEvent's defaults: 0 seconds and not canceled.
TouchEvent ReadEvent(const Json& object, const std::string& where) {
    if (!object.is_object()) {
        throw Fault{where, "needs an object like {\"at\": 1.5, \"tap\": [540, 300]}"};
    }
    TouchEvent event;
    event.where = where;
    event.kind = KindOf(object, where);
    const std::string kindName = KIND_NAMES[static_cast<int>(event.kind)];
    const bool isTap = event.kind == TouchKind::Tap || event.kind == TouchKind::TapObject ||
                       event.kind == TouchKind::TapButton;
    // A tap's body is just a point or a name, so its "seconds" stands beside it. A hold or swipe
    // carries its duration inside the body, and one beside it is refused as unknown.
    if (isTap) {
        OnlyMembers(
            object, {"at", KIND_NAMES[static_cast<int>(event.kind)], "seconds", "canceled"}, where,
            "a " + kindName + " has \"at\", \"" + kindName + "\", \"seconds\" and \"canceled\"");
    } else {
        OnlyMembers(object, {"at", KIND_NAMES[static_cast<int>(event.kind)], "canceled"}, where,
                    "a " + kindName + " event has \"at\", \"" + kindName + "\" and \"canceled\"");
    }
    event.at = Seconds(Member(object, "at", where), where + "/at");
    // Indexing a const object requires the key to exist; KindOf has already found it.
    const Json& body = object[kindName];
    const std::string bodyWhere = where + "/" + kindName;
    switch (event.kind) {
        case TouchKind::Tap:
            event.from = event.to = Point(body, bodyWhere);
            break;
        case TouchKind::Hold:
            ReadHold(body, bodyWhere, event);
            break;
        case TouchKind::Swipe:
            ReadSwipe(body, bodyWhere, event);
            break;
        case TouchKind::TapObject:
        case TouchKind::TapButton:
            event.target = Target(body, bodyWhere);
            break;
    }
    // Only taps can have this member here, as the check above refused it for the other kinds, so
    // it cannot overwrite a duration read from a body.
    if (const auto seconds = object.find("seconds"); seconds != object.end()) {
        event.seconds = Seconds(*seconds, where + "/seconds");
    }
    if (const auto canceled = object.find("canceled"); canceled != object.end()) {
        if (!canceled->is_boolean()) {
            throw Fault{where + "/canceled", "needs true or false"};
        }
        event.canceled = canceled->get<bool>();
    }
    return event;
}

std::vector<TouchEvent> ReadEvents(const Json& document) {
    if (!document.is_object()) {
        throw Fault{"", "needs an object {\"events\": [...]}"};
    }
    OnlyMembers(document, {"events"}, "", "a touch file has only \"events\"");
    const Json& list = Member(document, "events", "");
    if (!list.is_array()) {
        throw Fault{"/events", "needs a list of events"};
    }
    std::vector<TouchEvent> events;
    for (size_t i = 0; i < list.size(); ++i) {
        events.push_back(ReadEvent(list[i], "/events/" + std::to_string(i)));
    }
    // Events with equal times keep their file order. Each `where` was set before sorting and still
    // names the place in the file: with times 9.0 and 1.5, the touch that comes first is
    // /events/1.
    std::stable_sort(events.begin(), events.end(),
                     [](const TouchEvent& a, const TouchEvent& b) { return a.at < b.at; });
    return events;
}

OrderedJson PointJson(glm::dvec2 point) {
    return OrderedJson::array({point.x, point.y});
}

OrderedJson SwipeJson(const TouchEvent& event) {
    OrderedJson swipe = {
        {"from", PointJson(event.from)}, {"to", PointJson(event.to)}, {"seconds", event.seconds}};
    if (!event.path.empty()) {
        OrderedJson path = OrderedJson::array();
        for (const TimedPoint& point : event.path) {
            path.push_back(OrderedJson::array({point.seconds, point.position.x, point.position.y}));
        }
        swipe["path"] = std::move(path);
    }
    return swipe;
}

// The counterpart of ReadEvent: each kind is written in the form it is read in. `where` is not
// written, since reading sets it anew.
OrderedJson EventJson(const TouchEvent& event) {
    OrderedJson json = {{"at", event.at}};
    const char* name = KIND_NAMES[static_cast<int>(event.kind)];
    switch (event.kind) {
        case TouchKind::Tap:
            json[name] = PointJson(event.from);
            break;
        case TouchKind::Hold:
            json[name] = {{"point", PointJson(event.from)}, {"seconds", event.seconds}};
            break;
        case TouchKind::Swipe:
            json[name] = SwipeJson(event);
            break;
        case TouchKind::TapObject:
        case TouchKind::TapButton:
            json[name] = event.target;
            break;
    }
    const bool isTap = event.kind != TouchKind::Hold && event.kind != TouchKind::Swipe;
    // A tap without the member reads as 0 seconds, so 0 is left out.
    if (isTap && event.seconds > 0.0) {
        json["seconds"] = event.seconds;
    }
    if (event.canceled) {
        json["canceled"] = true;
    }
    return json;
}

}  // namespace

TouchScriptResult TouchScript::Parse(const std::string& text, const std::string& label) {
    TouchScriptResult result;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& e) {
        result.error = label + ": not valid JSON (" + e.what() + ")";
        return result;
    }
    try {
        // The list is assigned once the whole document has been read, so a fault in a late event
        // leaves `events` empty rather than half filled.
        result.events = ReadEvents(document);
    } catch (const Fault& fault) {
        result.error = label + ": " + (fault.where.empty() ? "" : fault.where + ": ") + fault.what;
    }
    return result;
}

TouchScriptResult TouchScript::Read(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string text;
    if (stream) {
        // The iterators read the stream's buffer directly, so reaching the end does not mark the
        // stream as failed, and the test below still catches a file that did not open. An empty
        // file gives empty text, which Parse refuses as invalid JSON.
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    if (!stream || stream.bad()) {
        TouchScriptResult result;
        result.error = file.string() + ": cannot read the file";
        return result;
    }
    return Parse(text, file.string());
}

// Sorts its own copy, so the caller's order is left alone.
std::string TouchScript::ToJson(std::vector<TouchEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TouchEvent& a, const TouchEvent& b) { return a.at < b.at; });
    std::string text = "{\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        // The separator goes before each event, so no comma trails the last one; dump without an
        // indent keeps an event on one line.
        text += (i == 0 ? "\n  " : ",\n  ") + EventJson(events[i]).dump();
    }
    return text + (events.empty() ? "]}\n" : "\n]}\n");
}

bool TouchScript::Write(const std::filesystem::path& file, const std::vector<TouchEvent>& events,
                        std::string& error) {
    // Opening empties an existing file, so its old contents are gone even if the writing then
    // fails.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << ToJson(events);
    // Flushing brings a late write error to light before success is reported. A stream that did
    // not open stays failed, so that case ends here too.
    if (!stream.flush()) {
        error = file.string() + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace app
