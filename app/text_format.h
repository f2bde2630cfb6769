// Numbers as the app's output lines show them.
#pragma once

#include <string>

namespace app {

class TextFormat {
public:
    // `value` with at most `decimals` decimals and no trailing zeros: 0.25, 1, 540.5.
    static std::string Decimal(double value, int decimals);
    // Seconds with three decimals: 12.350.
    static std::string Seconds(double seconds);
};

}  // namespace app
