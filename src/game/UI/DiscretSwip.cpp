/*
 * Configures the base scroller for horizontal paging and passes its `swipe_ended` on as
 * `update_scroll`.
 */
#include "game/UI/DiscretSwip.h"

namespace kv {

DiscretSwip::DiscretSwip(std::string name) : FlickScrollContainer(std::move(name)) {
    set_page_width(PAGE_WIDTH);
    set_flick_window_ms(50);
    set_flick_divisor(700.0f);
    set_v_scroll_enabled(false);
    swipe_ended.connect(sigc::mem_fun(*this, &DiscretSwip::update_scroll_now));
}

}  // namespace kv
