#pragma once

#include <string>

namespace kv {

/// `value` rounded to `decimals` places, written without trailing zeros and
/// without the point when nothing follows it: 42.5 → "42.5", 100 → "100",
/// 12.3456789 → "12.345679". How sliders show their values and how a created
/// level's id writes its random part.
std::string decimal_text(double value, int decimals = 6);

}  // namespace kv
