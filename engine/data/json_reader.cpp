// JsonReader: the JSON library's own parser driving a document builder of ours, which checks keys
// and depth as the document grows.
#include "engine/data/json_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/data/data_limits.h"
#include "engine/data/field_reader.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events (the library's SAX interface).
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, Json& root) : _text(text), _root(root) {}

    const JsonReader::Fault& Fault() const { return _fault; }

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(std::move(value)); }
    bool start_object(size_t) { return Open(Json::value_t::object); }
    bool start_array(size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        auto& object = _open.back()->get_ref<Json::object_t&>();
        auto [slot, added] = object.try_emplace(key);
        if (!added) {
            std::string path = PathOfOpen(_open.size());
            FieldReader::AppendKey(path, key);
            _fault = {std::move(path), "the key \"" + key + "\" is given twice in one object"};
            return false;
        }
        _keys.back() = key;
        _slot = &slot->second;
        return true;
    }

    bool parse_error(size_t position, const std::string& token, const Json::exception& error) {
        // The library counts the bytes it has read (past the end for a missing end): a syntax
        // error is at the last of them, a number out of range starts where its token does.
        const bool range = dynamic_cast<const Json::out_of_range*>(&error) != nullptr;
        const size_t back = range ? token.size() : 1;
        const size_t offset = position >= back ? position - back : 0;
        _fault = {{},
                  (range ? "number out of range at " : "syntax error at ") +
                      JsonReader::Place(_text, offset) + ": " + Explanation(error.what())};
        return false;
    }

private:
    // The library's explanation without its exception tag and its own idea of the position.
    static std::string Explanation(std::string detail) {
        if (detail.rfind('[', 0) == 0) {
            if (const size_t tag = detail.find("] "); tag != std::string::npos) {
                detail.erase(0, tag + 2);
            }
        }
        if (detail.rfind("parse error", 0) == 0) {
            if (const size_t colon = detail.find(": "); colon != std::string::npos) {
                detail.erase(0, colon + 2);
            }
        }
        constexpr std::string_view SAID_ALREADY = "syntax error ";
        if (detail.rfind(SAID_ALREADY, 0) == 0) {
            detail.erase(0, SAID_ALREADY.size());
        }
        return detail;
    }

    // Where the next value goes: the root, the end of the open array, or the key just read.
    Json& Slot() {
        if (_open.empty()) {
            return _root;
        }
        if (_open.back()->is_array()) {
            return _open.back()->get_ref<Json::array_t&>().emplace_back();
        }
        return *_slot;
    }

    template <class Value>
    bool Add(Value&& value) {
        Slot() = Json(std::forward<Value>(value));
        return true;
    }

    bool Open(Json::value_t type) {
        Json& value = Slot();
        value = Json(type);
        if (_open.size() >= DataLimits::MAX_JSON_DEPTH) {
            _fault = {PathOfOpen(_open.size()) + PathStep(_open.size() - 1),
                      "arrays and objects nest more than " +
                          std::to_string(DataLimits::MAX_JSON_DEPTH) + " levels deep"};
            return false;
        }
        _open.push_back(&value);
        _keys.emplace_back();
        return true;
    }

    bool Close() {
        _open.pop_back();
        _keys.pop_back();
        return true;
    }

    // The pointer step from open level `level` to the value being filled in it.
    std::string PathStep(size_t level) const {
        std::string step;
        if (_open[level]->is_array()) {
            FieldReader::AppendIndex(step, _open[level]->size() - 1);
        } else {
            FieldReader::AppendKey(step, _keys[level]);
        }
        return step;
    }

    // The pointer of the open container at `level` (0: the root).
    std::string PathOfOpen(size_t count) const {
        std::string path;
        for (size_t level = 0; level + 1 < count; ++level) {
            path += PathStep(level);
        }
        return path;
    }

    std::string_view _text;
    Json& _root;
    // The arrays and objects being filled, outermost first, with the last key read in each.
    std::vector<Json*> _open;
    std::vector<std::string> _keys;
    Json* _slot = nullptr;
    JsonReader::Fault _fault;
};

}  // namespace

std::string JsonReader::Place(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) +
           " (byte " + std::to_string(offset + 1) + ")";
}

bool JsonReader::Parse(std::string_view text, nlohmann::json& out, Fault& fault) {
    // The parser takes a NUL for the end of the text; nothing after one would be read.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        fault = {{},
                 "syntax error at " + Place(text, nul) +
                     ": a NUL byte (JSON text has none; write \\u0000 inside a string)"};
        return false;
    }
    out = nullptr;
    DocumentBuilder builder(text, out);
    if (!Json::sax_parse(text, &builder)) {
        fault = builder.Fault();
        return false;
    }
    return true;
}

}  // namespace engine
