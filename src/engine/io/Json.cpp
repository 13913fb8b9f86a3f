#include "engine/io/Json.h"

#include <cmath>

namespace kv {

namespace {

/// Deepest nesting of arrays and objects in `text`, stopping early past `limit`.
/// Brackets inside strings do not count.
int nesting_depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                return deepest;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool all_numbers_finite(const Json& value) {
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& child : value) {
            if (!all_numbers_finite(child)) {
                return false;
            }
        }
    }
    return true;
}

const Json* field(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const char* reason_text(JsonError::Reason reason) {
    switch (reason) {
        case JsonError::Reason::TOO_LARGE:
            return "text too large";
        case JsonError::Reason::TOO_DEEP:
            return "nested too deeply";
        case JsonError::Reason::INVALID:
            return "not valid JSON";
        case JsonError::Reason::NOT_FINITE:
            return "a number is not finite";
    }
    return "not valid JSON";
}

}  // namespace

std::optional<Json> parse_json(std::string_view text, const JsonLimits& limits, JsonError& error) {
    if (text.size() > limits.max_bytes) {
        error = {JsonError::Reason::TOO_LARGE, {}};
        return std::nullopt;
    }
    if (nesting_depth(text, limits.max_depth) > limits.max_depth) {
        error = {JsonError::Reason::TOO_DEEP, {}};
        return std::nullopt;
    }
    Json value;
    try {
        value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = {JsonError::Reason::INVALID, e.what()};
        return std::nullopt;
    }
    if (!all_numbers_finite(value)) {
        error = {JsonError::Reason::NOT_FINITE, {}};
        return std::nullopt;
    }
    return value;
}

std::optional<Json> parse_json(std::string_view text, const JsonLimits& limits,
                               std::string* error) {
    JsonError reason;
    auto value = parse_json(text, limits, reason);
    if (!value && error) {
        *error = reason_text(reason.reason);
    }
    return value;
}

std::string to_json_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void convert_numbers_to_reals(Json& value) {
    if (value.is_number_integer()) {
        value = value.get<double>();
    } else if (value.is_structured()) {
        for (auto& child : value) {
            convert_numbers_to_reals(child);
        }
    }
}

std::optional<bool> json_bool(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    if (v == nullptr || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<double> json_number(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    if (v == nullptr || !v->is_number()) {
        return std::nullopt;
    }
    double d = v->get<double>();
    if (!std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

bool is_json_whole(const Json& value, std::int64_t min, std::int64_t max) {
    if (!value.is_number()) {
        return false;
    }
    double d = value.get<double>();
    return std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(min) &&
           d <= static_cast<double>(max);
}

std::optional<std::int64_t> json_whole(const Json& object, std::string_view key, std::int64_t min,
                                       std::int64_t max) {
    const Json* v = field(object, key);
    if (v == nullptr || !is_json_whole(*v, min, max)) {
        return std::nullopt;
    }
    if (v->is_number_integer()) {
        return v->get<std::int64_t>();
    }
    return static_cast<std::int64_t>(v->get<double>());
}

std::optional<std::string> json_string(const Json& object, std::string_view key) {
    const Json* v = field(object, key);
    if (v == nullptr || !v->is_string()) {
        return std::nullopt;
    }
    return v->get<std::string>();
}

}  // namespace kv
