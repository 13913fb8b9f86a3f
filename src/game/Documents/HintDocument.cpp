/*
 * Converts a level's hint between JSON text, a HintDocument and scene nodes. Reading runs from
 * load_file through parse to document, which checks each value with the small helpers above it; a
 * failed check throws HintError, and parse turns that into the error text of the result. Writing
 * runs from to_json, which rounds the drawing data, to to_text, which lays out the lines.
 * make_node builds the visible hint from the same fields, without checking them again.
 */
#include "game/Documents/HintDocument.h"

#include <cmath>
#include <set>

#include "engine/core/Color.h"
#include "engine/io/InputFile.h"
#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"

namespace kv {

namespace {

// A valid document nests three levels deep (object, "line" array, point), so eight leaves room
// while still bounding the nesting.
constexpr int MAX_JSON_DEPTH = 8;
const char* const LINE_TEXTURE = "Assets/Imgs/Aimer/path.png";
constexpr float LINE_WIDTH = 14.0f;

/// Thrown inside the reader only; caught at the API boundary.
struct HintError {
    std::string message;
};

// An empty `where` stands for the document itself and adds no prefix; otherwise the message reads
// like "line[3][0]: must be a number".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw HintError{where.empty() ? what : where + ": " + what};
}

// Without this check a misspelt optional key, such as "rotatoin", would be ignored and its default
// used unnoticed. The key is cut to 64 characters to keep the message short.
void check_keys(const Json& object, const std::string& where, const std::set<std::string>& keys) {
    for (const auto& [key, value] : object.items()) {
        if (!keys.count(key)) {
            fail(where, "unknown key \"" + key.substr(0, 64) + "\"");
        }
    }
}

// The returned reference points into `object`, so it is valid only while the parsed JSON lives;
// parse keeps that alive until document returns.
const Json& required(const Json& object, const std::string& where, const std::string& key) {
    if (!object.contains(key)) {
        fail(where, "\"" + key + "\" is missing");
    }
    return object.at(key);
}

double number(const Json& value, const std::string& where, double limit) {
    if (!value.is_number()) {
        fail(where, "must be a number");
    }
    const double v = value.get<double>();
    // The finite test is needed because NaN compares false with any limit and would slip through.
    // The limit itself is allowed: with 20000, -20000 passes and 20000.5 fails.
    if (!std::isfinite(v) || std::fabs(v) > limit) {
        fail(where, "must lie within ±" + std::to_string(static_cast<long long>(limit)));
    }
    return v;
}

Vec2 point(const Json& value, const std::string& where, double limit) {
    if (!value.is_array() || value.size() != 2) {
        fail(where, "must be a pair of numbers [x, y]");
    }
    // The index joins the place name, so a bad y in "start" is reported as "start[1]".
    return {static_cast<float>(number(value[0], where + "[0]", limit)),
            static_cast<float>(number(value[1], where + "[1]", limit))};
}

HintMarker marker(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        fail(where, "a marker must be an object");
    }
    check_keys(value, where, {"picture", "x", "y", "rotation", "scale"});
    HintMarker m;
    const Json& picture = required(value, where, "picture");
    if (!picture.is_string()) {
        fail(where + ".picture", "must be a string");
    }
    m.picture = picture.get<std::string>();
    // make_node pastes this name into an image path, so only the three known pictures may pass.
    if (m.picture != HintDocument::BLACK_HOLE_MARKER && m.picture != HintDocument::GATE_MARKER &&
        m.picture != HintDocument::ONE_WAY_GATE_MARKER) {
        fail(where + ".picture", std::string("must be \"") + HintDocument::BLACK_HOLE_MARKER +
                                     "\", \"" + HintDocument::GATE_MARKER + "\" or \"" +
                                     HintDocument::ONE_WAY_GATE_MARKER + "\"");
    }
    m.position = {static_cast<float>(number(required(value, where, "x"), where + ".x",
                                            HintDocument::MAX_COORDINATE)),
                  static_cast<float>(number(required(value, where, "y"), where + ".y",
                                            HintDocument::MAX_COORDINATE))};
    if (value.contains("rotation")) {
        m.rotation = number(value.at("rotation"), where + ".rotation", 1000.0);
    }
    if (value.contains("scale")) {
        m.scale = number(value.at("scale"), where + ".scale", 100.0);
        // The range check is symmetric and lets 0 and -2 through, so the sign needs its own test.
        if (m.scale <= 0.0) {
            fail(where + ".scale", "must be above 0");
        }
    }
    return m;
}

// Checks run in a fixed order and stop at the first fault, which is the one reported. Unknown keys
// come first, then the fields. Only "markers" may be absent, which leaves the list empty.
HintDocument document(const Json& json) {
    if (!json.is_object()) {
        fail("", "a hint document must be a JSON object");
    }
    check_keys(json, "", {"drag", "wait_ticks", "start", "line", "markers"});
    HintDocument hint;
    hint.drag = point(required(json, "", "drag"), "drag", HintDocument::MAX_DRAG);
    const Json& wait = required(json, "", "wait_ticks");
    if (!is_json_whole(wait, 0, HintDocument::MAX_WAIT_TICKS)) {
        fail("wait_ticks",
             "must be a whole number from 0 to " + std::to_string(HintDocument::MAX_WAIT_TICKS));
    }
    // The check above guarantees a whole number of at most 36000, which a double holds exactly, so
    // the cast loses nothing.
    hint.wait_ticks = static_cast<std::int64_t>(wait.get<double>());
    hint.start = point(required(json, "", "start"), "start", HintDocument::MAX_COORDINATE);
    const Json& line = required(json, "", "line");
    // Only the upper bound is checked, so an empty line is accepted.
    if (!line.is_array() || line.size() > HintDocument::MAX_LINE_POINTS) {
        fail("line", "must be an array of at most " +
                         std::to_string(HintDocument::MAX_LINE_POINTS) + " points");
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        hint.line.push_back(
            point(line[i], "line[" + std::to_string(i) + "]", HintDocument::MAX_COORDINATE));
    }
    if (json.contains("markers")) {
        const Json& markers = json.at("markers");
        if (!markers.is_array() || markers.size() > HintDocument::MAX_MARKERS) {
            fail("markers", "must be an array of at most " +
                                std::to_string(HintDocument::MAX_MARKERS) + " markers");
        }
        for (std::size_t i = 0; i < markers.size(); ++i) {
            hint.markers.push_back(marker(markers[i], "markers[" + std::to_string(i) + "]"));
        }
    }
    return hint;
}

// Used for the drag and the start, which are written unrounded: rounding the drag would alter the
// launch that tools replay.
Json pair(Vec2 p) {
    return Json::array({p.x, p.y});
}

/// Drawing coordinates need no more than a hundredth of a unit.
double drawn(double v) {
    // For example, 12.3456 becomes 1234.56, rounds to 1235 and is written as 12.35.
    return std::round(v * 100.0) / 100.0;
}

}  // namespace

HintDocumentResult HintDocument::parse(std::string_view text) {
    std::string error;
    const std::optional<Json> json = parse_json(text, {MAX_FILE_BYTES, MAX_JSON_DEPTH}, &error);
    if (!json) {
        return {std::nullopt, "not a readable hint document: " + error};
    }
    try {
        return {document(*json), {}};
    } catch (const HintError& e) {
        return {std::nullopt, e.message};
    }
}

HintDocumentResult HintDocument::load_file(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = InputFile::read(path, MAX_FILE_BYTES, why);
    if (!text) {
        return {std::nullopt, "the hint document \"" + path + "\" " + why};
    }
    return parse(*text);
}

/// A copy of the look of `item`'s picture, or of the item itself without one.
HintMarker HintDocument::marker_at(const Node2D& item, const char* picture, bool turned) {
    // The cast gives null for a missing child as well as for one that is not a Node2D, so both
    // cases fall back to the item itself.
    const auto* sprite = dynamic_cast<const Node2D*>(item.find_child("Sprite"));
    const Node2D& shown = sprite ? *sprite : item;
    HintMarker m;
    m.picture = picture;
    // Global values take in the placement of all parents, which the marker needs because it is
    // later drawn without them.
    m.position = shown.get_global_position();
    m.rotation = turned ? shown.get_global_rotation() : 0.0;
    // A marker stores one scale for both axes; x is taken here, and make_node applies it to x and
    // y alike.
    m.scale = shown.get_global_scale().x;
    return m;
}

Json HintDocument::to_json() const {
    Json line_points = Json::array();
    for (Vec2 p : line) {
        line_points.push_back(Json::array({drawn(p.x), drawn(p.y)}));
    }
    Json marker_list = Json::array();
    for (const HintMarker& m : markers) {
        marker_list.push_back({{"picture", m.picture},
                               {"x", drawn(m.position.x)},
                               {"y", drawn(m.position.y)},
                               {"rotation", std::round(m.rotation * 1e4) / 1e4},
                               {"scale", std::round(m.scale * 1e4) / 1e4}});
    }
    return {{"drag", pair(drag)},
            {"wait_ticks", wait_ticks},
            {"start", pair(start)},
            {"line", std::move(line_points)},
            {"markers", std::move(marker_list)}};
}

std::string HintDocument::to_text() const {
    const Json json = to_json();
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : json.items()) {
        // The separator goes before each key but the first, so no comma is left after the last
        // one.
        text += first ? "  \"" : ",\n  \"";
        first = false;
        // An empty list takes the other branch below and is written in place instead of being
        // spread over lines.
        text += key + "\": ";
        // The line and the markers list one entry per line, so diffs stay readable.
        if (value.is_array() && !value.empty() && (key == "line" || key == "markers")) {
            text += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) {
                text += "    " + to_json_text(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            }
            text += "  ]";
        } else {
            text += to_json_text(value);
        }
    }
    return text + "\n}\n";
}

std::unique_ptr<Node2D> HintDocument::make_node() const {
    auto hint = std::make_unique<Node2D>("Hint");
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const HintMarker& m = markers[i];
        auto* picture = hint->make_child<Sprite>("Marker" + std::to_string(i + 1),
                                                 "Assets/Imgs/" + m.picture + ".png");
        picture->set_position(m.position);
        picture->set_rotation(static_cast<float>(m.rotation));
        picture->set_scale({static_cast<float>(m.scale), static_cast<float>(m.scale)});
    }
    // The line goes on top of the placeholders it threads between, over its shade.
    auto* shade = hint->make_child<Line2D>("AimingLineShade");
    // The points are offsets from `start`, so moving the node there puts them in level
    // coordinates: start (100, 50) and point (10, 0) draw at (110, 50). The line node below must
    // use the same position to stay on its shade.
    shade->set_position(start);
    shade->set_points(line);
    // 24 units against the line's 14 leave 5 units of shade showing on each side.
    shade->set_width(LINE_WIDTH + 10.0f);
    shade->set_default_color(Color{0.02f, 0.03f, 0.1f, 0.6f});
    auto* line_node = hint->make_child<Line2D>("AimingLine");
    line_node->set_position(start);
    line_node->set_points(line);
    line_node->set_width(LINE_WIDTH);
    line_node->set_default_color(Color::hex(LINE_COLOR));
    line_node->set_texture(std::string(LINE_TEXTURE));
    line_node->set_texture_mode(Line2D::TextureMode::Tile);
    return hint;
}

}  // namespace kv
