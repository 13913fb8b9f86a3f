#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GuiInput.h"

namespace kv::test {

/// Records what reaches the late input stage.
struct LateStage : Node {
    LateStage() : Node("LateStage") { set_process_unhandled_input(true); }
    void _unhandled_input(InputEvent& e) override { seen.push_back(e.type); }
    std::vector<InputEvent::Type> seen;
};

/// A tree with the controls stage installed, a screen-space layer for the
/// controls and a late-stage recorder. Events go through the tree's queue.
struct UiFixture : ::testing::Test {
    UiFixture() {
        GuiInput::install(tree);
        late = tree.get_root()->make_child<LateStage>();
        layer = tree.get_root()->make_child<CanvasLayer>("UI");
    }
    void send(const InputEvent& e) {
        tree.push_input(e);
        tree.step(1.0 / 60.0);
    }
    void press(Vec2 p, int finger = 0) { send(InputEvent::touch_press(p, finger)); }
    void drag(Vec2 p, int finger = 0) { send(InputEvent::touch_drag(p, {}, finger)); }
    void release(Vec2 p, int finger = 0) { send(InputEvent::touch_release(p, finger)); }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    void click_mouse(Vec2 p) {
        send(InputEvent::mouse_button(p, InputEvent::MOUSE_LEFT, true));
        send(InputEvent::mouse_button(p, InputEvent::MOUSE_LEFT, false));
    }

    SceneTree tree;
    LateStage* late = nullptr;
    CanvasLayer* layer = nullptr;
};

}  // namespace kv::test
