/*
 * Stretches a screen over its parent and lets touches pass.
 */
#include "game/Global/Screen.h"

namespace kv {

Screen::Screen(std::string name) : Control(std::move(name)) {
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    set_mouse_filter(MouseFilter::Ignore);
}

}  // namespace kv
