#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kv {

namespace {

const Json* field(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// Builds the value while the parser reads the text, in time linear in its length: the
/// library's own callback parser searches the enclosing container for a discarded element
/// at the end of every object, which made a document of many small objects quadratic.
/// Limits are checked as values arrive, so a refused text costs no more than its prefix.
/// A key written twice is found with a hash set per open object and its place spelled
/// (`items[2].x`, the top level's keys bare); parsing goes on, the caller decides.
class DomBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DomBuilder(const JsonLimits& limits) : limits_(limits) {}

    bool null() { return put(Json()); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) {
        if (!std::isfinite(v)) {
            return refuse(JsonError::Reason::NOT_FINITE, {});
        }
        return put(Json(v));
    }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t&) { return refuse(JsonError::Reason::INVALID, "binary value"); }

    bool start_object(std::size_t) { return open(Json::object(), true); }
    bool start_array(std::size_t) { return open(Json::array(), false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k) {
        Frame& top = frames_.back();
        auto& members = top.value->get_ref<Json::object_t&>();
        auto [at, fresh] = top.keys.emplace(k, members.size());
        top.key = std::move(k);
        if (fresh) {
            // Appended directly: ordered_map's own insert searches its keys one by one.
            members.emplace_back(top.key, Json());
            top.slot = &members.back().second;
        } else {
            places_.push_back(place_of_key());
            top.slot = &(members.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
            *top.slot = Json();
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return refuse(JsonError::Reason::INVALID, e.what());
    }

    Json& result() { return root_; }
    const std::vector<std::string>& places() const { return places_; }
    /// The first limit passed, or nothing when the parser itself refused the text.
    const std::optional<JsonError>& refused() const { return refused_; }

  private:
    struct Frame {
        Json* value = nullptr;
        bool is_object = false;
        std::unordered_map<std::string, std::size_t> keys;  // objects: key -> member index
        std::string key;                                    // the key being read (objects)
        Json* slot = nullptr;                               // where that key's value goes
        std::size_t count = 0;                              // elements so far (arrays)
    };

    bool refuse(JsonError::Reason reason, std::string detail) {
        if (!refused_) {
            refused_ = JsonError{reason, std::move(detail)};
        }
        return false;
    }
    /// Places `v` where the text is: the root, the current key's slot or the array's end.
    /// Careful: the pointer is into the parent's storage, valid while only deeper
    /// containers grow, which holds because a parent gets no element while a child is open.
    Json* put(Json&& v) {
        if (++values_ > limits_.max_values) {
            refuse(JsonError::Reason::TOO_MANY_VALUES, {});
            return nullptr;
        }
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.is_object) {
            *top.slot = std::move(v);
            return top.slot;
        }
        ++top.count;
        auto& elements = top.value->get_ref<Json::array_t&>();
        elements.push_back(std::move(v));
        return &elements.back();
    }
    bool open(Json&& empty, bool is_object) {
        if (frames_.size() >= static_cast<std::size_t>(std::max(limits_.max_depth, 0))) {
            return refuse(JsonError::Reason::TOO_DEEP, {});
        }
        Json* value = put(std::move(empty));
        if (value == nullptr) {
            return false;
        }
        frames_.push_back({value, is_object, {}, {}, nullptr, 0});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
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

    const JsonLimits& limits_;
    Json root_;
    std::vector<Frame> frames_;
    std::vector<std::string> places_;
    std::size_t values_ = 0;
    std::optional<JsonError> refused_;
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
        case JsonError::Reason::TOO_MANY_VALUES:
            return "too many values";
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
    DomBuilder builder(limits);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        error = builder.refused().value_or(JsonError{});
        if (error.reason == JsonError::Reason::INVALID) {
            error.detail = without_library_tag(std::move(error.detail));
        }
        return std::nullopt;
    }
    if (duplicates) {
        *duplicates = builder.places();
    }
    if (!builder.places().empty() && !limits.allow_duplicate_keys) {
        error = {JsonError::Reason::DUPLICATE_KEY, builder.places().front()};
        return std::nullopt;
    }
    return std::move(builder.result());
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
