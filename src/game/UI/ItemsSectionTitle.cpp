/*
 * Passes titles straight to one child label that fills the row and keeps no copy; the row itself
 * ignores the mouse, so it takes no input.
 */
#include "game/UI/ItemsSectionTitle.h"

#include "engine/ui/Label.h"
#include "game/Global/UITheme.h"

namespace kv {

ItemsSectionTitle::ItemsSectionTitle() : Control("ItemsSectionTitle") {
    set_custom_minimum_size({600.0f, 90.0f});
    set_mouse_filter(MouseFilter::Ignore);
    title_ = make_child<Label>("Title");
    title_->set_style(UITheme::get().heading);
    title_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
}

void ItemsSectionTitle::set_title(const std::string& new_title) {
    title_->set_text(new_title);
}

const std::string& ItemsSectionTitle::get_title() const {
    return title_->get_text();
}

}  // namespace kv
