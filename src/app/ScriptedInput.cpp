#include "app/ScriptedInput.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

bool ScriptedInput::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log_error("Input script: cannot read {}", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str(), path);
    log_info("Input script: {} events from {}", count_, path);
    return true;
}

void ScriptedInput::parse(const std::string& text, const std::string& source) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        auto bad = [&](const std::string& why) {
            log_warn("Input script {}:{}: {} (line skipped)", source, number, why);
        };
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            bad("not a JSON object");
            continue;
        }
        auto number_field = [&](const char* key) { return j.contains(key) && j[key].is_number(); };
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 0) {
            bad("\"frame\" must be a whole number ≥ 0");
            continue;
        }
        if (!number_field("x") || !number_field("y")) {
            bad("\"x\" and \"y\" must be numbers");
            continue;
        }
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
        std::string kind =
            j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "";
        Vec2 p{j["x"].get<double>(), j["y"].get<double>()};
        InputEvent e;
        if (kind == "press") {
            e = InputEvent::touch_press(p, finger);
        } else if (kind == "drag") {
            e = InputEvent::touch_drag(p, {}, finger);
        } else if (kind == "release") {
            e = InputEvent::touch_release(p, finger);
        } else {
            bad("\"kind\" must be press, drag or release");
            continue;
        }
        by_frame_[j["frame"].get<long>()].push_back(e);
        ++count_;
    }
}

void ScriptedInput::feed(SceneTree& tree, long frame) {
    auto it = by_frame_.find(frame);
    if (it == by_frame_.end()) {
        return;
    }
    for (InputEvent e : it->second) {
        if (e.type == InputEvent::Type::TouchDrag) {
            auto last = last_.find(e.finger);
            e.relative = last != last_.end() ? e.position - last->second : Vec2{};
        }
        last_[e.finger] = e.position;
        tree.push_input(e);
    }
}

}  // namespace kv
