#pragma once

#include <string>

#include "engine/input/InputEvent.h"
#include "engine/scene/Templates.h"
#include "engine/ui/BaseButton.h"
#include "game/Flow/FlowFixture.h"
#include "game/Player/AimPull.h"
#include "game/UI/UITemplates.h"

namespace kv::test {

/// The game tree of FlowGame with the real level screens and popups, and built-in
/// levels that a straight launch wins: the craft starts at (360, 1100) below a target
/// 350 units up (a 100-unit drag down wins with three stars), and `extra` items.
struct LevelGame : FlowGame {
    static constexpr const char* TARGET_ABOVE =
        R"({"item_type":0,"x":360,"y":1100,"name":"Start"},)"
        R"({"item_type":1,"x":360,"y":750,"mass":0,"name":"Goal"})";

    /// `head` replaces the start and the target.
    explicit LevelGame(const std::string& extra = "", PixelSize window = {720, 1280},
                       const std::string& head = TARGET_ABOVE)
        : FlowGame(window) {
        register_ui_templates();
        LevelDocumentResult read =
            LevelDocumentReader::parse(std::string(R"({"items":[)") + head + extra + "]}");
        EXPECT_TRUE(read.ok()) << read.error;
        const Level::Factory factory = LevelBuilder::make_factory(*read.document);
        for (int g = 0; g < 3; ++g) {
            for (int l = 0; l < 25; ++l) {
                Templates::add("Levels/" + std::to_string(g) + "/" + std::to_string(l),
                               [factory] { return factory(); });
            }
        }
    }

    Level* level() { return dynamic_cast<Level*>(scene()); }
    /// Plays the built-in level, waits until it is on screen and its HUD found the aimer.
    Level* play(const std::string& group, const std::string& level_key) {
        global->play_level(group, level_key);
        step(15);
        return level();
    }
    /// The node at `path` under the current screen, as T.
    template <class T = Node>
    T* at(const std::string& path) {
        return scene() ? scene()->get_node_as<T>(path) : nullptr;
    }
    /// A finger taps the middle of `control` (press and release, two frames).
    void tap(const Control* control) {
        ASSERT_NE(control, nullptr);
        const Rect2 r = control->get_global_rect();
        const Vec2 centre = r.position + r.size / 2.0f;
        tree.push_input(InputEvent::touch_press(centre));
        step();
        tree.push_input(InputEvent::touch_release(centre));
        step();
    }
    void tap(const std::string& path) { tap(at<Control>(path)); }
    /// Grabs the craft at its start and pulls the finger as far as gives `drag` (the drag
    /// limit 500), then lets go.
    void launch(Vec2 drag) {
        const Vec2 start{360.0f, 1100.0f};
        const Vec2 pull = AimPull::pull_for_drag(drag, 500.0);
        tree.push_input(InputEvent::touch_press(start));
        step();
        for (int i = 1; i <= 4; ++i) {
            tree.push_input(InputEvent::touch_drag(start + pull * (static_cast<float>(i) / 4.0f)));
            step();
        }
        tree.push_input(InputEvent::touch_release(start + pull));
        step();
    }
    void back() {
        tree.push_input(InputEvent::back());
        step();
    }
};

}  // namespace kv::test
