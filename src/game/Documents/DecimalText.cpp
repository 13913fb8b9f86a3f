/*
 * Prints a double at fixed precision and trims it to its shortest form, with "0" for infinities
 * and NaN.
 */
#include "game/Documents/DecimalText.h"

#include <cmath>
#include <cstdio>

namespace kv {

std::string decimal_text(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    // Without a point the zeros are significant: 100 at 0 decimals must not shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

}  // namespace kv
