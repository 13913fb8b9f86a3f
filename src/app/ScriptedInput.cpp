/*
 * Turns a text script, one JSON event per line, into input events grouped by frame number, and
 * replays them into the scene tree as the frame loop reaches each frame. Loading checks every line
 * up front and skips bad ones with a warning, so playback has no format errors to handle. A drag's
 * movement is the one thing left for playback, since it depends on where the finger was before.
 */
#include "app/ScriptedInput.h"

#include <cstdint>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/KeyCodes.h"
#include "engine/io/InputFile.h"
#include "engine/io/Json.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

/// One event is a small flat object.
constexpr JsonLimits LINE_LIMITS{4096, 4};

/// Escape is the back button, as on the desktop; it is no key event but the back request.
constexpr int BACK = -1;

/// The keys a script may press (the developer tools' keys and Escape); 0 for any other name.
int key_code(const std::string& name) {
    static const std::pair<const char*, int> KEYS[] = {
        {"F1", keys::F1}, {"F2", keys::F2}, {"F3", keys::F3}, {"F4", keys::F4}, {"F5", keys::F5},
        {"F6", keys::F6}, {"F7", keys::F7}, {"H", keys::H},   {"Escape", BACK}};
    // No listed key may have the code 0, because the caller reads 0 as an unknown name.
    for (const auto& [key, code] : KEYS) {
        if (name == key) {
            return code;
        }
    }
    return 0;
}

}  // namespace

// Fails when the file cannot be read, or when it has bad lines and no usable event. A file of only
// blank lines and comments loads as zero events, and a mix of good and bad lines loads with
// warnings.
bool ScriptedInput::load(const std::string& path, std::string& error) {
    std::string why;
    auto text = InputFile::read(path, MAX_FILE_BYTES, why);
    if (!text) {
        error = "input script \"" + path + "\" " + why;
        return false;
    }
    const std::vector<Problem> problems = parse(*text);
    if (count_ == 0 && !problems.empty()) {
        error = "input script \"" + path +
                "\" has no usable event: " + std::to_string(problems.size()) +
                (problems.size() == 1 ? " line is" : " lines are") + " malformed (first: line " +
                std::to_string(problems.front().line) + ": " + problems.front().why + ")";
        return false;
    }
    for (const Problem& problem : problems) {
        log_warn("Input script {}:{}: {} (line skipped)", path, problem.line, problem.why);
    }
    log_info("Input script: {} events from {}", count_, path);
    return true;
}

// Adds each good line to `by_frame_` and returns the bad ones with their reasons. Blank and
// comment lines are counted too, so the reported numbers match what an editor shows.
std::vector<ScriptedInput::Problem> ScriptedInput::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<Problem> problems;
    while (std::getline(lines, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        auto bad = [&](const std::string& why) { problems.push_back({number, why}); };
        JsonError error;
        auto parsed = parse_json(line, LINE_LIMITS, error);
        // A line that breaks a limit, such as its size, keeps its own message. Broken syntax and
        // valid JSON that is no object share the one below.
        if (!parsed && error.reason != JsonError::Reason::INVALID) {
            bad(json_error_text(error));
            continue;
        }
        if (!parsed || !parsed->is_object()) {
            bad("not a JSON object");
            continue;
        }
        const Json& j = *parsed;
        auto number_field = [&](const char* key) { return j.contains(key) && j[key].is_number(); };
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 0) {
            bad("\"frame\" must be a whole number ≥ 0");
            continue;
        }
        std::string kind =
            j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "";
        // Handled before the coordinate check, since a key has no position.
        if (kind == "key") {
            const int code = j.contains("key") && j["key"].is_string()
                                 ? key_code(j["key"].get<std::string>())
                                 : 0;
            if (code == 0) {
                bad("\"key\" must name a key: F1 to F7, H or Escape");
                continue;
            }
            if (code == BACK) {
                by_frame_[j["frame"].get<long>()].push_back(InputEvent::back());
                ++count_;
                continue;
            }
            // One script line makes a press and a release in the same frame, yet counts as one
            // event: `count_` is the number of usable lines, not of input events.
            by_frame_[j["frame"].get<long>()].push_back(InputEvent::key(code, true));
            by_frame_[j["frame"].get<long>()].push_back(InputEvent::key(code, false));
            ++count_;
            continue;
        }
        if (!number_field("x") || !number_field("y")) {
            bad("\"x\" and \"y\" must be numbers");
            continue;
        }
        // A line without "finger" means finger 0, so single-touch scripts can leave it out.
        int finger = 0;
        if (j.contains("finger")) {
            // Read wide: a huge index must not wrap into the valid range.
            if (!j["finger"].is_number_integer() || j["finger"].get<std::int64_t>() < 0 ||
                j["finger"].get<std::int64_t>() > 9) {
                bad("\"finger\" must be a whole number from 0 to 9");
                continue;
            }
            finger = j["finger"].get<int>();
        }
        Vec2 p{j["x"].get<double>(), j["y"].get<double>()};
        InputEvent e;
        if (kind == "press") {
            e = InputEvent::touch_press(p, finger);
        } else if (kind == "drag") {
            // The movement is left empty here and filled in by `feed`.
            e = InputEvent::touch_drag(p, {}, finger);
        } else if (kind == "release") {
            e = InputEvent::touch_release(p, finger);
        } else if (kind == "cancel") {
            e = InputEvent::touch_cancel(p, finger);
        } else {
            // A missing or non-text "kind" also ends here, as an empty string, but only once "x"
            // and "y" have passed.
            bad("\"kind\" must be press, drag, release, cancel or key");
            continue;
        }
        // Events for the same frame keep their order in the file, so a press and a release on one
        // frame arrive in that order.
        by_frame_[j["frame"].get<long>()].push_back(e);
        ++count_;
    }
    return problems;
}

// Matches the frame number exactly, so it must be called for each frame in turn; events of a frame
// passed over are not made up later. The frame loop counts from 0, so a run of 60 frames plays
// events up to frame 59.
void ScriptedInput::feed(SceneTree& tree, long frame) {
    auto it = by_frame_.find(frame);
    if (it == by_frame_.end()) {
        return;
    }
    // Works on a copy, which leaves the stored script unchanged.
    for (InputEvent e : it->second) {
        if (e.type == InputEvent::Type::TouchDrag) {
            // Movement is measured from the position last stored for this finger: a press at (100,
            // 200) followed by a drag to (130, 190) gives (30, -10). With nothing stored yet it is
            // zero.
            auto last = last_.find(e.finger);
            e.relative = last != last_.end() ? e.position - last->second : Vec2{};
        }
        last_[e.finger] = e.position;
        tree.push_input(e);
    }
}

}  // namespace kv
