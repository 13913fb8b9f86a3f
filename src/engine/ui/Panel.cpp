/*
 * Copies its colours and corner radius from the theme at construction, then passes them to
 * Theme::draw_card() on each draw.
 */
#include "engine/ui/Panel.h"

#include "engine/ui/Theme.h"

namespace kv {

Panel::Panel(std::string name)
    : Control(std::move(name)),
      fill_(Theme::get().panel),
      border_(Theme::get().panel_border),
      radius_(Theme::get().panel_radius) {}

void Panel::_draw(Canvas& canvas) {
    Theme::draw_card(canvas, {{}, get_size()}, radius_, fill_, border_, border_width_);
}

}  // namespace kv
