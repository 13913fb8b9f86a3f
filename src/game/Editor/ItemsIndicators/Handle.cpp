/*
 * Turns first-finger presses and releases near the handle into grab signals, with a tint and a
 * higher drawing order while pressed. It reports the grab and leaves moving and linking to whoever
 * listens.
 */
#include "game/Editor/ItemsIndicators/Handle.h"

#include "engine/render/Texture.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {
constexpr Color HANDLE_TINT = Color::hex(0x3399ff);
}

Handle::Handle(std::string name) : Sprite(std::move(name), "Assets/Imgs/Editor/handle.png") {
    set_modulate(HANDLE_TINT);
    set_z_index(1);
    set_process_unhandled_input(true);
}

float Handle::get_radius() const {
    return get_texture() ? get_texture()->get_width() / 2.0f : 0.0f;
}

void Handle::_unhandled_input(InputEvent& event) {
    SceneTree* tree = get_tree();
    std::optional<InputEvent> touch =
        tree ? InputEvent::as_touch(event, tree->input().is_action_pressed("Click")) : std::nullopt;
    // Drags are passed over here, so they stay unhandled by the handle and remain available to
    // other listeners.
    if (takes_touches && touch && touch->finger == 0 &&
        touch->type != InputEvent::Type::TouchDrag) {
        // The position goes from screen to canvas, then into the handle's own frame, where its
        // centre is the origin and the length is the distance.
        const Vec2 local = to_local(get_canvas_transform().affine_inverse().xform(touch->position));
        if (local.length() < GRAB_DISTANCE) {
            event.handled = true;
            const bool press = touch->type == InputEvent::Type::TouchPress;
            set_modulate(press ? Color::hex(0x3399ff, 0.8f) : HANDLE_TINT);
            set_z_index(press ? 101 : 1);
            grab.emit(press);
        }
    }
    Sprite::_unhandled_input(event);
}

}  // namespace kv
