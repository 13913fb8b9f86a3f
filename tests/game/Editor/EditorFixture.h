#pragma once

#include <string>

#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/LevelCanvas.h"
#include "game/Editor/LevelsEditor.h"
#include "game/Flow/FlowFixture.h"

namespace kv::test {

/// The game with the editor open, driven by touches as a player would.
struct EditorFixture : FlowFixture {
    EditorFixture() {
        Clock::install(&clock);
        DateTime t;
        t.year = 2030;
        t.month = 1;
        t.day = 2;
        t.hour = 10;
        t.minute = 5;
        clock.set_local_datetime(t);
    }
    ~EditorFixture() override { Clock::install(nullptr); }

    LevelsEditor* open_editor(const std::string& id = "") {
        step();
        ui->run_editor_window(id);
        step(2);
        return editor();
    }
    LevelsEditor* editor() { return dynamic_cast<LevelsEditor*>(scene()); }

    void press(Vec2 p, int finger = 0) {
        tree.push_input(InputEvent::touch_press(p, finger));
        step();
    }
    void release(Vec2 p, int finger = 0) {
        tree.push_input(InputEvent::touch_release(p, finger));
        step();
    }
    void move(Vec2 p, int finger = 0) {
        tree.push_input(InputEvent::touch_drag(p, {}, finger));
        step();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    /// Presses at `from`, drags in `steps` even moves to `to` and lifts there.
    void drag(Vec2 from, Vec2 to, int steps = 10) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / steps));
        }
        release(to);
    }
    /// Taps the middle of the editor's control at `path` (under "UI/Hud").
    void tap_control(const std::string& path) {
        tap_on(editor()->get_node_as<Control>("UI/Hud/" + path));
    }
    void tap_on(Control* c) {
        ASSERT_NE(c, nullptr);
        const Rect2 r = c->get_global_rect();
        tap(r.position + r.size * 0.5f);
    }
    bool disabled(const std::string& path) {
        return editor()->get_node_as<BaseButton>("UI/Hud/" + path)->is_disabled();
    }
    /// Where an item appears on the screen.
    Vec2 on_screen(const Node2D& item) { return item.get_global_transform_with_canvas().origin; }
    Indicator* item(const std::string& path) {
        return editor()->game_elms()->get_node_as<Indicator>(path);
    }
};

}  // namespace kv::test
