/*
 * Drives everything through visibility, so popup_hide fires however the panel gets hidden.
 */
#include "engine/ui/PopupPanel.h"

namespace kv {

PopupPanel::PopupPanel(std::string name) : Panel(std::move(name)) {
    // Hidden before the handler is connected, so construction does not trigger it.
    set_visible(false);
    visibility_changed.connect(sigc::mem_fun(*this, &PopupPanel::on_visibility_changed));
}

void PopupPanel::popup() {
    about_to_show.emit();
    show();
}

void PopupPanel::popup_centered(Vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) {
        set_size(size);
    }
    // Read after any resize, so the new size is what gets centred.
    const Rect2 area = get_parent_area();
    set_position(area.position + (area.size - get_size()) * 0.5f);
    popup();
}

void PopupPanel::on_visibility_changed() {
    if (!is_visible()) {
        popup_hide.emit();
    }
}

}  // namespace kv
