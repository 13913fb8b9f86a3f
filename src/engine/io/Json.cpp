#include "engine/io/Json.h"

#include <algorithm>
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

/// Follows the parser through the text to name the place of each key written twice in
/// one object. Parsing goes on: the caller decides whether a repeat refuses the text.
/// Places are spelled only for a repeat, so a clean text costs one key list per object.
class DuplicateKeyFinder {
  public:
    bool on_event(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                count_in_array();
                frames_.push_back({event == Json::parse_event_t::object_start, {}, {}, 0});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) {
                    frames_.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& top = frames_.back();
                    top.key = parsed.get_ref<const std::string&>();
                    if (std::find(top.keys.begin(), top.keys.end(), top.key) != top.keys.end()) {
                        places_.push_back(place_of_key());
                    } else {
                        top.keys.push_back(top.key);
                    }
                }
                break;
            case Json::parse_event_t::value:
                count_in_array();
                break;
        }
        return true;
    }
    const std::vector<std::string>& places() const { return places_; }

  private:
    struct Frame {
        bool is_object = false;
        std::vector<std::string> keys;  // few per object: a linear search beats a set
        std::string key;                // the key being read (objects)
        std::size_t count = 0;          // elements seen so far (arrays)
    };

    void count_in_array() {
        if (!frames_.empty() && !frames_.back().is_object) {
            ++frames_.back().count;
        }
    }
    /// "items[2].x": the open containers' keys and indexes down to the current key.
    std::string place_of_key() const {
        std::string place;
        for (const Frame& frame : frames_) {
            if (frame.is_object) {
                place += (place.empty() ? "" : ".") + frame.key;
            } else {
                place += "[" + std::to_string(frame.count - 1) + "]";
            }
        }
        return place;
    }

    std::vector<Frame> frames_;
    std::vector<std::string> places_;
};

/// The parser's messages start with its own tag ("[json.exception.parse_error.101] "),
/// which tells a reader of the message nothing: the rest says where and what.
std::string without_library_tag(std::string message) {
    if (message.starts_with("[json.exception.")) {
        if (const auto end = message.find("] "); end != std::string::npos) {
            message.erase(0, end + 2);
        }
    }
    return message;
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
        case JsonError::Reason::DUPLICATE_KEY:
            return "a key is written twice";
    }
    return "not valid JSON";
}

}  // namespace

std::optional<Json> parse_json(std::string_view text, const JsonLimits& limits, JsonError& error,
                               std::vector<std::string>* duplicates) {
    if (text.size() > limits.max_bytes) {
        error = {JsonError::Reason::TOO_LARGE, {}};
        return std::nullopt;
    }
    if (nesting_depth(text, limits.max_depth) > limits.max_depth) {
        error = {JsonError::Reason::TOO_DEEP, {}};
        return std::nullopt;
    }
    Json value;
    DuplicateKeyFinder finder;
    try {
        value = Json::parse(text.begin(), text.end(),
                            [&finder](int, Json::parse_event_t event, Json& parsed) {
                                return finder.on_event(event, parsed);
                            });
    } catch (const Json::exception& e) {
        error = {JsonError::Reason::INVALID, without_library_tag(e.what())};
        return std::nullopt;
    }
    if (duplicates) {
        *duplicates = finder.places();
    }
    if (!finder.places().empty() && !limits.allow_duplicate_keys) {
        error = {JsonError::Reason::DUPLICATE_KEY, finder.places().front()};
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
        *error = json_error_text(reason);
    }
    return value;
}

std::string json_error_text(const JsonError& error) {
    if (error.reason == JsonError::Reason::DUPLICATE_KEY) {
        return error.detail + ": " + reason_text(error.reason);
    }
    return reason_text(error.reason);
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
