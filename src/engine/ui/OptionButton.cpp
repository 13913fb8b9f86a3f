/*
 * Keeps a list of entries and a selected index, and mirrors the selected entry's text on the
 * button through refresh_text(). A press builds a new popup with one button per entry; each of
 * these calls choose() with its index, which selects, hides the list and then emits. The popup is
 * a child of this button, so its position is relative to it.
 */
#include "engine/ui/OptionButton.h"

#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/PopupPanel.h"
#include "engine/ui/Theme.h"

namespace kv {

namespace {
constexpr float ARROW_ROOM = 44.0f;
constexpr float LIST_GAP = 8.0f;
constexpr float LIST_PADDING = 14.0f;
constexpr int LIST_Z = 100;
}  // namespace

OptionButton::OptionButton(std::string name) : Button(std::move(name)) {}

void OptionButton::add_item(const std::string& text, int id) {
    // The size is read before the entry goes in, so it equals the new index: the third entry gets
    // id 2.
    items_.push_back({text, id < 0 ? static_cast<int>(items_.size()) : id});
    // With nothing selected, the first entry becomes selected without a signal, even if others
    // were added earlier and then deselected.
    if (selected_ < 0) {
        selected_ = 0;
    }
    refresh_text();
}

void OptionButton::clear_items() {
    items_.clear();
    selected_ = -1;
    refresh_text();
}

std::string OptionButton::get_item_text(int index) const {
    return index >= 0 && index < get_item_count() ? items_[index].text : std::string{};
}

int OptionButton::get_item_id(int index) const {
    return index >= 0 && index < get_item_count() ? items_[index].id : -1;
}

int OptionButton::get_item_index(int id) const {
    // When ids repeat, the lowest index wins.
    for (int i = 0; i < get_item_count(); ++i) {
        if (items_[i].id == id) {
            return i;
        }
    }
    return -1;
}

void OptionButton::select(int index) {
    selected_ = (index >= 0 && index < get_item_count()) ? index : -1;
    refresh_text();
}

void OptionButton::refresh_text() {
    set_text(get_item_text(selected_));
}

bool OptionButton::is_list_open() const {
    PopupPanel* p = popup_.get();
    return p && p->is_visible();
}

PopupPanel* OptionButton::get_popup() const {
    return popup_.get();
}

Vec2 OptionButton::get_minimum_size() const {
    Vec2 m = Button::get_minimum_size();
    m.x += ARROW_ROOM;
    return m;
}

void OptionButton::_pressed() {
    if (!items_.empty()) {
        open_list();
    }
}

void OptionButton::open_list() {
    // The list is rebuilt on each opening, so it shows the present entries and highlights the
    // present selection.
    if (PopupPanel* old = popup_.get()) {
        old->queue_free();
    }
    auto* popup = make_child<PopupPanel>("List");
    popup->set_z_index(LIST_Z);
    popup_ = NodeRef<PopupPanel>(popup);
    auto* box = popup->make_child<VBoxContainer>("Items");
    box->set_separation(6.0f);
    box->set_position({LIST_PADDING, LIST_PADDING});
    for (int i = 0; i < get_item_count(); ++i) {
        auto* b = box->make_child<Button>("Item", items_[i].text);
        b->set_font_size(get_font_size() * 0.9f);
        if (i == selected_) {
            b->set_colors(Theme::get().accent, Theme::get().accent_light,
                          Theme::get().button_shadow);
        }
        // track_obj ties the connection to this button, so the captured pointer is not used after
        // the button is destroyed.
        b->pressed.connect(sigc::track_obj([this, i] { choose(i); }, *this));
    }
    box->sort_children();
    const Vec2 content = box->get_combined_minimum_size();
    // The list is at least as wide as the button: for a button of 200 and content of 150, 178 is
    // raised to 200 and the box gets 172.
    const float width = std::max(get_size().x, content.x + 2 * LIST_PADDING);
    box->set_size({width - 2 * LIST_PADDING, content.y});
    popup->set_size({width, content.y + 2 * LIST_PADDING});
    // Below the button, or above it when the list would run off the screen.
    float y = get_size().y + LIST_GAP;
    if (SceneTree* tree = get_tree()) {
        // Tested in global coordinates, while y is local. A button ending at 900 with a list of
        // 200 needs 1108; on a height of 1000, y becomes -208.
        const float bottom = get_global_rect().end().y + LIST_GAP + popup->get_size().y;
        if (bottom > tree->get_design_size().y) {
            y = -(popup->get_size().y + LIST_GAP);
        }
    }
    popup->set_position({0.0f, y});
    popup->popup();
}

void OptionButton::choose(int index) {
    select(index);
    if (PopupPanel* p = popup_.get()) {
        p->hide();
    }
    // Emitted last, so listeners find the selection updated and the list hidden. Choosing the
    // current entry emits too.
    item_selected.emit(index);
}

void OptionButton::_draw(Canvas& canvas) {
    Button::_draw(canvas);
    const Vec2 size = get_size();
    const float sink =
        get_draw_mode() == ButtonDrawMode::Pressed ? Theme::get().depth * 0.7f : 0.0f;
    // The arrow sinks with the pressed button; its centre is 30 units from the right edge.
    const Vec2 c{size.x - ARROW_ROOM * 0.5f - 8.0f, (size.y - Theme::get().depth) * 0.5f + sink};
    const Vec2 arrow[] = {c + Vec2{-10.0f, -5.0f}, c + Vec2{10.0f, -5.0f}, c + Vec2{0.0f, 7.0f}};
    canvas.draw_polygon(arrow, Theme::get().text);
}

}  // namespace kv
