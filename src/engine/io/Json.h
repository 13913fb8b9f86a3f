#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// JSON value that keeps the order in which object keys were inserted or read.
using Json = nlohmann::ordered_json;

/// Bounds applied to JSON text that comes from outside the program.
struct JsonLimits {
    std::size_t max_bytes = 8u << 20;
    int max_depth = 32;
    /// A key written twice in one object is refused unless allowed; when allowed the last
    /// value is kept (and the places are reported to the caller).
    bool allow_duplicate_keys = false;
    /// Values of every kind at every depth (an object and its members count one each): the
    /// memory a text may take grows with them, not with its bytes alone.
    std::size_t max_values = 1u << 20;
};

/// Why `parse_json` refused a text; `detail` holds the parser's own words for INVALID and
/// the key's place for DUPLICATE_KEY.
struct JsonError {
    enum class Reason { TOO_LARGE, TOO_DEEP, INVALID, NOT_FINITE, DUPLICATE_KEY, TOO_MANY_VALUES };
    Reason reason = Reason::INVALID;
    std::string detail;
};

/// Parses outside text in time linear in its length. Nothing when it is larger, nested
/// deeper or holds more values than `limits`, is not
/// valid JSON (which includes invalid UTF-8), holds a number that is not finite, or writes a
/// key twice in one object (unless the limits allow it). The reason goes to `error`. When
/// `duplicates` is given it receives the place of every repeated key, as
/// `items[2].x` (the top level's keys bare).
std::optional<Json> parse_json(std::string_view text, const JsonLimits& limits, JsonError& error,
                               std::vector<std::string>* duplicates = nullptr);

/// The reason as a short text ("not valid JSON", "items[2].x: a key is written twice").
std::string json_error_text(const JsonError& error);

/// As above, with the reason as a short text.
std::optional<Json> parse_json(std::string_view text, const JsonLimits& limits = {},
                               std::string* error = nullptr);

/// One line of JSON text (no line break). Invalid UTF-8 in strings is replaced, never thrown.
std::string to_json_text(const Json& value);

/// Turns every whole number inside `value` into a real, as a written and read-back record holds.
void convert_numbers_to_reals(Json& value);

// Typed reads of `object[key]`. Each gives nothing when `object` is not an object, the key
// is missing or the value has another type or lies out of range; they never throw.

/// A boolean field.
std::optional<bool> json_bool(const Json& object, std::string_view key);
/// A finite number field (whole or real).
std::optional<double> json_number(const Json& object, std::string_view key);
/// A number field holding a whole value in [min, max].
std::optional<std::int64_t> json_whole(const Json& object, std::string_view key, std::int64_t min,
                                       std::int64_t max);
/// A string field.
std::optional<std::string> json_string(const Json& object, std::string_view key);
/// True when `value` is a number holding a whole value in [min, max].
bool is_json_whole(const Json& value, std::int64_t min, std::int64_t max);

}  // namespace kv
