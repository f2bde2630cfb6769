/*
 * Formats numbers through snprintf into fixed buffers and, for Decimal, trims the result.
 */
#include "app/text_format.h"

#include <cstdio>

namespace app {

std::string TextFormat::Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Without a point nothing is trimmed, so 100 at 0 decimals keeps its zeros. With 2 decimals
    // 540.50 becomes 540.5, and 1.00 becomes "1." and then "1".
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    // -0.001 at 2 decimals prints as -0.00 and is trimmed to -0, so the sign is dropped here.
    return out == "-0" ? "0" : out;
}

std::string TextFormat::Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace app
