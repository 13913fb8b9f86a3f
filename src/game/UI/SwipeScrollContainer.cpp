/*
 * Configures the inherited flick scrolling with no page width to snap to.
 */
#include "game/UI/SwipeScrollContainer.h"

namespace kv {

SwipeScrollContainer::SwipeScrollContainer(std::string name)
    : FlickScrollContainer(std::move(name)) {
    set_page_width(0.0f);
    set_flick_window_ms(100);
    set_flick_divisor(1000.0f);
}

}  // namespace kv
