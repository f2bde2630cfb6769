/*
 * Turns a caught exception into load-failure text, testing its dynamic type so that classes
 * derived from std::bad_alloc match too.
 */
#include "engine/core/exception_message.h"

#include <new>

#include "engine/core/text_escape.h"

namespace engine {

std::string ExceptionMessage::Of(const std::exception& caught) {
    if (dynamic_cast<const std::bad_alloc*>(&caught) != nullptr) {
        return "not enough memory to load the file";
    }
    return "cannot be loaded: " + TextEscape::Printable(caught.what());
}

}  // namespace engine
