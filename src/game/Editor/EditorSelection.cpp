/*
 * Keeps track of the selected canvas item and has the HUD buttons follow it. Watched items report
 * taps through their select_request signal, which leads to clear and then select. Deleting and
 * opening settings act on whatever is selected at that moment, and test the same conditions that
 * enable the buttons.
 */
#include "game/Editor/EditorSelection.h"

#include "engine/ui/Button.h"
#include "game/Documents/ItemKinds.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

Indicator* EditorSelection::get() const {
    return selected_.get();
}

void EditorSelection::watch(Indicator& item) {
    item.select_request.connect(sigc::mem_fun(*this, &EditorSelection::on_item_clicked));
}

void EditorSelection::on_item_clicked(Indicator* item, bool state) {
    // Letting the old item go first keeps a single selection, and is all that a request with false
    // needs.
    clear();
    if (state) {
        select(item);
    }
}

// Does not let a previous item go, so call clear first; `item` must not be null.
void EditorSelection::select(Indicator* item) {
    selected_ = NodeRef<Indicator>(item);
    item->select();
    enable_buttons(item);
}

void EditorSelection::clear() {
    Indicator* item = selected_.get();
    if (item == nullptr) {
        return;
    }
    item->unselect();
    selected_ = {};
    enable_buttons(nullptr);
}

void EditorSelection::remove() {
    Indicator* item = get();
    if (item && can_delete(*item)) {
        item->queue_free();
    }
}

void EditorSelection::show_settings() {
    Indicator* item = get();
    if (item && item->has_settings()) {
        item->show_settings();
    }
}

bool EditorSelection::can_delete(const Indicator& item) {
    // A member goes with its system (or through the system's own panel).
    return !item.is_part_of_a_system() && ItemKinds::of(item.item_type).deletable;
}

void EditorSelection::enable_buttons(const Indicator* item) {
    hud_->button("Trash")->set_disabled(item == nullptr || !can_delete(*item));
    hud_->button("Properties")->set_disabled(item == nullptr || !item->has_settings());
}

}  // namespace kv
