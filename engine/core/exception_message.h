// What a loader says when an exception ends a load: whatever a file makes the code meet (memory
// it asks for and that is not there, a library's own error), it becomes a message, never the end
// of the process.
#pragma once

#include <exception>
#include <string>

namespace engine {

class ExceptionMessage {
public:
    // "not enough memory to load the file" for std::bad_alloc, otherwise "cannot be loaded: "
    // and the exception's own words, escaped (text_escape.h).
    static std::string Of(const std::exception& caught);
};

}  // namespace engine
