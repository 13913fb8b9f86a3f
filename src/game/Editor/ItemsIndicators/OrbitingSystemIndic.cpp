/*
 * Shows an orbiting system as a parent item whose centre and orbiters are child items, with one
 * ellipse and one panel section per orbiter. Stored values arrive through apply_record and members
 * through hand_over; both have to come before enter_canvas, which places the members, links their
 * signals and fills in the missing semi-axes. From then on a moved member goes through
 * on_member_updated to follow_orbiter, and a moved b slider through on_b_slider to redraw_orbit.
 * b_gui_update is lowered while code writes the b sliders, so that on_b_slider does not take those
 * writes for the player's.
 */
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"

#include <cmath>

#include "engine/render/Line2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/OptionButton.h"
#include "game/Documents/DecimalText.h"
#include "game/Documents/ItemKinds.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/Editor/KindLocks.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

// The centre sits off the origin (x ≤ 0), so the system's own picture there stays tappable.
constexpr Vec2 CENTRE_PLACE{-60.0f, 0.0f};
constexpr Vec2 ORBITER_PLACE{-160.0f, 0.0f};

// Drops the fraction, so an orbiter at x = -160.7 has a = 160. A null member gives 0.
int abs_x(const Indicator* member) {
    return member ? static_cast<int>(std::trunc(std::fabs(member->get_position().x))) : 0;
}

/// The ellipse with semi-axes a (x) and b (y), in steps of 2 along x, closed.
void draw_orbit(Line2D& line, int a, int b) {
    // Clearing comes before the check on a, so an orbit without width leaves an empty line instead
    // of the previous ellipse. The check also keeps aa, a divisor below, from being 0.
    line.clear_points();
    if (a <= 0) {
        return;
    }
    const double aa = static_cast<double>(a) * a;
    // Ellipse height at x: with a = 5 and b = 3, x = 3 gives 3 * sqrt(1 - 9/25) = 2.4. The max
    // keeps a rounding error near the ends from reaching sqrt as a negative number.
    auto y = [&](int x) {
        return b * std::sqrt(std::max(0.0, 1.0 - x * static_cast<double>(x) / aa));
    };
    // One half runs from -a up to a, the other back on the negative side. Each loop stops short of
    // its end because the next part starts there: a = 5 visits -5, -3, -1, 1, 3, then 5, 3, 1, -1,
    // -3, and the last point closes at -5.
    for (int x = -a; x < a; x += 2) {
        line.add_point({static_cast<float>(x), static_cast<float>(y(x))});
    }
    for (int x = a; x > -a; x -= 2) {
        line.add_point({static_cast<float>(x), static_cast<float>(-y(x))});
    }
    line.add_point({static_cast<float>(-a), 0.0f});
}

// The path ends in a slash so that callers can append a control's name. Both sections use the same
// child names, so the section's part of the path is what tells them apart.
std::string section(int k) {
    return k == 1 ? "Settings/Panel/FirstObj/" : "Settings/Panel/SecondObj/";
}

constexpr float PANEL_WIDTH = 640.0f;
constexpr float SECTION = OrbitingSystemIndic::SECOND_SECTION_HEIGHT;
/// Where the b slider starts: the orbit of a new system's orbiter (|x| = 160) is a circle.
constexpr double B_SLIDER_START = 160.0;
constexpr float LIST_FONT_SIZE = 24.0f;
constexpr float BUTTON_FONT_SIZE = 24.0f;

/// One orbiter's section, the same for both; the panel grows by a section for the second.
constexpr LayoutElement SECTION_LAYOUT[] = {
    {"BSliderTitle", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 10.0f, -20.0f, 50.0f}},
    {"BSlider", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 50.0f, -160.0f, 106.0f}},
    {"BValue", {1.0f, 0.0f, 1.0f, 0.0f}, {-150.0f, 50.0f, -20.0f, 106.0f}},
    {"SpeedSliderTitle", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 108.0f, -20.0f, 148.0f}},
    {"SpeedSlider", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 150.0f, -160.0f, 206.0f}},
    {"SpeedValue", {1.0f, 0.0f, 1.0f, 0.0f}, {-150.0f, 150.0f, -20.0f, 206.0f}},
    {"Direction", {0.0f, 0.0f, 0.5f, 0.0f}, {20.0f, 214.0f, -6.0f, 282.0f}},
    {"Kind", {0.5f, 0.0f, 1.0f, 0.0f}, {6.0f, 214.0f, -20.0f, 282.0f}},
};

/// The sections stack from the top; Add (or Delete) keeps to the bottom as the panel grows.
constexpr LayoutElement PANEL_LAYOUT[] = {
    {"FirstObj", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, SECTION}},
    {"SecondObj", {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, SECTION, 0.0f, 2.0f * SECTION}},
    {"Add", {0.0f, 1.0f, 1.0f, 1.0f}, {20.0f, -74.0f, -20.0f, -4.0f}},
    {"Delete", {0.0f, 1.0f, 1.0f, 1.0f}, {20.0f, -74.0f, -20.0f, -4.0f}},
};

}  // namespace

OrbitingSystemIndic::OrbitingSystemIndic(std::string name)
    : Indicator(std::move(name), LevelItemKind::OB, "Assets/Imgs/Editor/orbiting_system.png") {
    for (const char* orbit : {"Orbit1", "Orbit2"}) {
        auto* line = make_child<Line2D>(orbit);
        line->set_width(3.0f);
        line->set_default_color(Color::hex(0x9fc6ff, 0.6f));
        line->set_z_index(-2);
    }
    build_panel();
}

// Creates both sections and both buttons at once, even for a system with one orbiter, so lookups
// by path work for either k. show_second_section later just switches visibility and height.
void OrbitingSystemIndic::build_panel() {
    ItemPanel* panel = add_panel(PANEL_WIDTH, PANEL_HEIGHT);
    for (int k = 1; k <= 2; ++k) {
        auto* box = panel->add_child(std::make_unique<Control>(k == 1 ? "FirstObj" : "SecondObj"));
        box->set_mouse_filter(MouseFilter::Pass);
        const std::string n = std::to_string(k);
        HSlider* b =
            ItemPanel::add_slider(*box, "Orbit width " + n, "BSlider", "BValue", 0.0, 300.0, 1.0,
                                  B_SLIDER_START, decimal_text(B_SLIDER_START));
        // Connected after add_slider has set the starting value, so on_b_slider does not run
        // during construction.
        b->value_changed.connect([this, k](double v) { on_b_slider(k, v); });
        HSlider* speed = ItemPanel::add_slider(*box, "Speed " + n, "SpeedSlider", "SpeedValue", 1.0,
                                               50.0, 1.0, 10.0, decimal_text(10.0));
        // This handler does not look at b_gui_update, so code that shows a stored speed has to set
        // the slider without a signal, as fill_panel does.
        speed->value_changed.connect([this, k, box](double v) {
            box->get_node<Label>("SpeedValue").set_text(decimal_text(v));
            (k == 1 ? velocity_multiplier1 : velocity_multiplier2) = v;
        });
        auto* direction = box->add_child(std::make_unique<OptionButton>("Direction"));
        // The item ids are the direction values themselves: choosing row 0 stores -1, row 1 stores
        // 1. The handler therefore reads the id and not the index.
        direction->add_item("Clockwise", -1);
        direction->add_item("Anticlockwise", 1);
        direction->item_selected.connect([this, k, direction](int index) {
            (k == 1 ? revolving_direction1 : revolving_direction2) = direction->get_item_id(index);
        });
        // The list stays empty here; fill_kind_lists adds the rows, with the LevelItemKind value
        // as id, which the handler casts back.
        auto* kind = box->add_child(std::make_unique<OptionButton>("Kind"));
        kind->item_selected.connect([this, k, kind](int index) {
            change_orbiter_kind(k, static_cast<LevelItemKind>(kind->get_item_id(index)));
        });
        for (OptionButton* list : {direction, kind}) {
            list->set_font_size(LIST_FONT_SIZE);
        }
        Layout::apply(*box, SECTION_LAYOUT);
    }
    auto* add = panel->add_child(std::make_unique<Button>("Add", "Add an orbiter"));
    add->pressed.connect(sigc::mem_fun(*this, &OrbitingSystemIndic::add_second_orbiter));
    auto* del = panel->add_child(std::make_unique<Button>("Delete", "Remove orbiter 2"));
    del->pressed.connect(sigc::mem_fun(*this, &OrbitingSystemIndic::delete_second_orbiter));
    for (Button* button : {add, del}) {
        button->set_font_size(BUTTON_FONT_SIZE);
    }
    Layout::apply(*panel, PANEL_LAYOUT);
    panel->get_node<Control>("SecondObj").hide();
}

// Takes ownership and keeps the members until enter_canvas moves them into the tree. A null centre
// or first orbiter is replaced there by a black hole; a null second orbiter means the system has
// just one.
void OrbitingSystemIndic::hand_over(std::unique_ptr<Indicator> centre,
                                    std::unique_ptr<Indicator> orbiter1,
                                    std::unique_ptr<Indicator> orbiter2) {
    pending_ = {std::move(centre), std::move(orbiter1), std::move(orbiter2)};
}

// Slot 0 is the centre, slots 1 and 2 are the orbiters, so an orbiter's slot equals its orbit
// number k. The pending members and the signal links are indexed the same way.
NodeRef<Indicator>& OrbitingSystemIndic::slot_ref(int slot) {
    return slot == 0 ? obj_center : slot == 1 ? orbiting_obj1 : orbiting_obj2;
}

Line2D* OrbitingSystemIndic::get_orbit(int k) const {
    return get_node_as<Line2D>(k == 1 ? "Orbit1" : "Orbit2");
}

HSlider* OrbitingSystemIndic::get_b_slider(int k) const {
    return get_node_as<HSlider>(section(k) + "BSlider");
}

void OrbitingSystemIndic::enter_canvas() {
    Indicator::enter_canvas();
    // redraw_orbit below changes the slider bounds; with the flag down, a value_changed that comes
    // from this cannot overwrite a stored b.
    b_gui_update = false;
    // Hidden for the case of one orbiter; show_second_section(true) below brings it back when
    // there is a second.
    get_node<Button>("Settings/Panel/Delete").hide();
    // A new system starts from its own two black holes; a loaded one from its members.
    if (!pending_[0]) {
        pending_[0] = EditorItems::make(LevelItemKind::BH, "BH1");
        pending_[0]->set_position(CENTRE_PLACE);
    }
    if (!pending_[1]) {
        pending_[1] = EditorItems::make(LevelItemKind::BH, "BH2");
        pending_[1]->set_position(ORBITER_PLACE);
    }
    for (int slot = 0; slot < 3; ++slot) {
        // Slots 0 and 1 were filled above, so just the second orbiter can be absent here.
        if (pending_[static_cast<std::size_t>(slot)]) {
            Indicator* member =
                add_child(std::move(pending_[static_cast<std::size_t>(slot)]), true);
            adopt(member, slot);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        Indicator* orbiter = slot_ref(k).get();
        if (orbiter == nullptr) {
            continue;
        }
        // Zero stands for "not set" in both semi-axes. A new system has its orbiter at x = -160,
        // so a becomes 160 and b takes the same value, which gives a circle; a stored b other than
        // 0 is kept. a has to be settled first because b may copy it.
        if (a_of(k) == 0) {
            a_of(k) = abs_x(orbiter);
        }
        if (b_of(k) == 0) {
            b_of(k) = a_of(k);
        }
        if (k == 2) {
            show_second_section(true);
        }
        redraw_orbit(k);
    }
    get_orbit(2)->set_visible(orbiting_obj2.get() != nullptr);
    fill_kind_lists();
    b_gui_update = true;
}

// Rebuilds both lists from scratch, with the locks read anew, on entering the canvas and each time
// the panel is filled. The rows therefore depend on what is open at that moment, and an id has to
// be turned into an index before a row can be selected.
void OrbitingSystemIndic::fill_kind_lists() {
    const KindLocks locks(*this);
    for (int k = 1; k <= 2; ++k) {
        auto* list = get_node_as<OptionButton>(section(k) + "Kind");
        const Indicator* orbiter = slot_ref(k).get();
        list->clear_items();
        for (const ItemKinds::Kind* kind : ItemKinds::where(
                 [](const ItemKinds::Kind& c) { return c.orbiter_label != nullptr; })) {
            // A loaded orbiter of a kind still locked stays listed, as what it is.
            if (locks.is_open(*kind) || (orbiter && orbiter->item_type == kind->kind)) {
                list->add_item(kind->orbiter_label, static_cast<int>(kind->kind));
            }
        }
        // Shows the orbiter's present kind. Should selecting a row emit item_selected,
        // change_orbiter_kind finds the same kind and returns.
        if (orbiter != nullptr) {
            list->select(list->get_item_index(static_cast<int>(orbiter->item_type)));
        }
    }
}

// Makes a child that is already in the tree the member of a slot: fixes its side, marks it as part
// of a system and links its signals. The caller has to add it as a child first and, when replacing
// a member, free the old one itself.
void OrbitingSystemIndic::adopt(Indicator* member, int slot) {
    // Mirrors an orbiter from x = 160 to x = -160, which keeps |x| and with it the orbit. This
    // precedes the connection to updated, so the move does not reach on_member_updated through the
    // new link.
    if (slot > 0 && member->get_position().x > 0.0f) {
        member->change_x(-member->get_position().x);
    }
    member->set_part_of_a_system(true);
    member->restrict_movement_to_x = true;
    // A slot holds one link of each sort; without the disconnect, a previous member could still
    // report under this slot number. Disconnecting an empty connection does nothing.
    select_links_[static_cast<std::size_t>(slot)].disconnect();
    update_links_[static_cast<std::size_t>(slot)].disconnect();
    // Passes a member's selection request on as the system's own signal, still naming the member,
    // so whoever listens to the system can select its parts.
    select_links_[static_cast<std::size_t>(slot)] = member->select_request.connect(
        [this](Indicator* who, bool state) { select_request.emit(who, state); });
    update_links_[static_cast<std::size_t>(slot)] =
        member->updated.connect([this, slot] { on_member_updated(slot); });
    slot_ref(slot) = NodeRef<Indicator>(member);
}

// The order is centre, orbiter 1, orbiter 2, with empty slots left out. system_type decides
// whether orbiter 2 counts, so it has to be kept in step with the slot, as adding and deleting the
// second orbiter do.
std::vector<Indicator*> OrbitingSystemIndic::get_items() const {
    std::vector<Indicator*> items;
    for (const NodeRef<Indicator>* ref : {&obj_center, &orbiting_obj1, &orbiting_obj2}) {
        if (ref == &orbiting_obj2 && system_type != 3) {
            break;
        }
        if (Indicator* member = ref->get()) {
            items.push_back(member);
        }
    }
    return items;
}

void OrbitingSystemIndic::redraw_orbit(int k) {
    Indicator* orbiter = slot_ref(k).get();
    if (orbiter == nullptr) {
        return;
    }
    // a is taken anew from the orbiter's position, so that position is the source of truth and a
    // stored a would be overwritten here.
    a_of(k) = abs_x(orbiter);
    const double x = std::fabs(orbiter->get_position().x);
    if (HSlider* slider = get_b_slider(k)) {
        // The b range follows a: an orbiter at x = -160 allows b from 105 (0.66 * 160 = 105.6,
        // truncated) to 240. b itself is not clamped to the range here.
        slider->set_max(std::trunc(1.5 * a_of(k)));
        slider->set_min(std::trunc(0.66 * x));
    }
    draw_orbit(*get_orbit(k), a_of(k), b_of(k));
}

// Brings the controls in line with the fields. As b_gui_update is down, on_b_slider does not write
// the b label, so it is written here directly.
void OrbitingSystemIndic::fill_panel() {
    b_gui_update = false;
    for (int k = 1; k <= 2; ++k) {
        const Indicator* orbiter = slot_ref(k).get();
        if (orbiter == nullptr) {
            continue;
        }
        auto* box =
            get_node_as<Control>(k == 1 ? "Settings/Panel/FirstObj" : "Settings/Panel/SecondObj");
        // Comes before set_value so that the slider already has the range for the current a when
        // it receives b.
        redraw_orbit(k);
        get_b_slider(k)->set_value(b_of(k));
        box->get_node<Label>("BValue").set_text(decimal_text(b_of(k)));
        const double speed = k == 1 ? velocity_multiplier1 : velocity_multiplier2;
        // Set without a signal because the speed handler has no b_gui_update check; the label is
        // therefore written on the next line.
        box->get_node<HSlider>("SpeedSlider").set_value_no_signal(speed);
        box->get_node<Label>("SpeedValue").set_text(decimal_text(speed));
        // 0 plays clockwise, like -1.
        const int direction = (k == 1 ? revolving_direction1 : revolving_direction2) == 1 ? 1 : -1;
        auto* directions = box->get_node_as<OptionButton>("Direction");
        // Looks the row up by its id, so the order of the rows does not matter.
        for (int i = 0; i < directions->get_item_count(); ++i) {
            if (directions->get_item_id(i) == direction) {
                directions->select(i);
            }
        }
    }
    fill_kind_lists();
    b_gui_update = true;
}

// Handles the player's own moves of the slider; changes made while b_gui_update is down are
// ignored. b is stored before redraw_orbit, which draws from the field and not from the slider.
void OrbitingSystemIndic::on_b_slider(int k, double v) {
    if (!b_gui_update) {
        return;
    }
    get_node_as<Label>(section(k) + "BValue")->set_text(decimal_text(v));
    b_of(k) = static_cast<int>(std::trunc(v));
    redraw_orbit(k);
}

void OrbitingSystemIndic::follow_orbiter(int k) {
    Indicator* orbiter = slot_ref(k).get();
    if (orbiter == nullptr) {
        return;
    }
    // At this point a still holds the value from before the move, which is what shows whether the
    // orbit was a circle. Moving the orbiter from -160 to -180 turns a = b = 160 into a = b = 180,
    // while b = 80 would stay 80. Refreshing a earlier would break this test.
    if (b_of(k) == a_of(k)) {
        b_of(k) = abs_x(orbiter);
        if (HSlider* slider = get_b_slider(k)) {
            slider->set_value(b_of(k));
        }
    }
    // Just the upper bound follows a drag; the lower one is set in redraw_orbit, which fill_panel
    // runs when the panel is filled again.
    if (HSlider* slider = get_b_slider(k)) {
        slider->set_max(std::trunc(1.5 * std::fabs(orbiter->get_position().x)));
    }
    // Stores the new a while passing it on. This is the last step because the circle test above
    // needs the old value.
    draw_orbit(*get_orbit(k), a_of(k) = abs_x(orbiter), b_of(k));
}

void OrbitingSystemIndic::on_member_updated(int slot) {
    b_gui_update = false;
    // A member dragged past the origin is stopped there: x = 5 becomes 0. adopt instead mirrors a
    // stored orbiter, where the distance has to survive.
    if (Indicator* member = slot_ref(slot).get(); member && member->get_position().x > 0.0f) {
        member->change_x(0.0);
    }
    // The centre has no orbit of its own, so its moves refresh orbit 1; slots 1 and 2 refresh the
    // orbit with their number.
    if (slot == 0) {
        follow_orbiter(1);
    } else {
        follow_orbiter(slot);
    }
    b_gui_update = true;
}

void OrbitingSystemIndic::move_to_mouse() {
    Indicator::move_to_mouse();
    // Members are carried along as children while their own positions stay the same, so they are
    // told here that their place on the canvas changed.
    for (Indicator* member : get_items()) {
        member->things_changed();
    }
}

void OrbitingSystemIndic::rotate_to_mouse() {
    Indicator::rotate_to_mouse();
    for (Indicator* member : get_items()) {
        member->things_changed();
    }
}

// Puts a new member in the old one's place. Speed, direction and both semi-axes belong to the
// system and not to the orbiter, so they outlive the change; a still fits because the position is
// copied.
void OrbitingSystemIndic::change_orbiter_kind(int k, LevelItemKind kind) {
    Indicator* old = slot_ref(k).get();
    if (old == nullptr || ItemKinds::of(kind).orbiter_label == nullptr) {
        return;
    }
    // Choosing the kind it already is keeps the orbiter, with its settings and links.
    if (old->item_type == kind) {
        return;
    }
    std::unique_ptr<Indicator> made = EditorItems::make(kind);
    made->set_position(old->get_position());
    // The old member's links are cut before the new one enters, so it can no longer act on this
    // slot while it waits to be freed.
    select_links_[static_cast<std::size_t>(k)].disconnect();
    update_links_[static_cast<std::size_t>(k)].disconnect();
    Indicator* member = add_child(std::move(made), true);
    adopt(member, k);
    // Comes last, when the slot already refers to the new member; the old one stays a child until
    // the queued deletion takes place.
    old->queue_free();
}

// The height goes from 360 with one section to 650 with two. Add and Delete have the same place in
// the layout, so one of them is shown and the other hidden.
void OrbitingSystemIndic::show_second_section(bool on) {
    ItemPanel* panel = get_panel();
    panel->get_node<Control>("SecondObj").set_visible(on);
    panel->set_size({panel->get_size().x, PANEL_HEIGHT + (on ? SECOND_SECTION_HEIGHT : 0.0f)});
    panel->get_node<Button>("Add").set_visible(!on);
    panel->get_node<Button>("Delete").set_visible(on);
    if (panel->is_visible()) {
        // Keep the grown or shrunk panel centred on the screen.
        panel->popup_centered();
    }
}

void OrbitingSystemIndic::add_second_orbiter() {
    Indicator* first = orbiting_obj1.get();
    if (orbiting_obj2.get() != nullptr || first == nullptr) {
        return;
    }
    show_second_section(true);
    system_type = 3;
    Indicator* second = add_child(EditorItems::make(LevelItemKind::BH), true);
    // Places the second orbiter farther out by the sum of both radii: radii of 20.5 and 30 give a
    // gap of 50, so a first orbiter at x = -160 puts the second at -210.
    const double gap = std::trunc(first->get_item_radius() + second->get_item_radius());
    second->set_position({static_cast<float>(first->get_position().x - gap), 0.0f});
    adopt(second, 2);
    // The new orbit starts as a circle, so follow_orbiter keeps it one until the player changes b.
    a2 = b2 = abs_x(second);
    b_gui_update = false;
    if (HSlider* slider = get_b_slider(2)) {
        // Sets the slider's range from a2 before the value is written: for a2 = 210 that is 138 to
        // 315.
        redraw_orbit(2);
        slider->set_value(b2);
        get_node_as<Label>(section(2) + "BValue")->set_text(decimal_text(b2));
    }
    b_gui_update = true;
    redraw_orbit(2);
    get_orbit(2)->show();
}

// The speed and direction fields are left as they are, so an orbiter added later takes them over;
// a2 and b2 are computed again at that point.
void OrbitingSystemIndic::delete_second_orbiter() {
    Indicator* second = orbiting_obj2.get();
    if (second == nullptr) {
        return;
    }
    show_second_section(false);
    select_links_[2].disconnect();
    update_links_[2].disconnect();
    second->queue_free();
    // Emptied at once because the node itself goes later. An empty slot is also what lets
    // add_second_orbiter work again, and system_type 2 takes the orbiter out of get_items and
    // to_record.
    orbiting_obj2 = {};
    system_type = 2;
    get_orbit(2)->hide();
}

// The lists run in parallel: entry 0 belongs to orbiter 1, entry 1 to orbiter 2, which is written
// just for type 3. a is not added here, since redraw_orbit derives it from the orbiter's position.
ItemRecord OrbitingSystemIndic::to_record() const {
    ItemRecord r = Indicator::to_record();
    r.system_type = system_type;
    r.b.push_back(b1);
    r.velocity_multiplier.push_back(velocity_multiplier1);
    r.revolving_direction.push_back(revolving_direction1);
    if (system_type == 3) {
        r.b.push_back(b2);
        r.velocity_multiplier.push_back(velocity_multiplier2);
        r.revolving_direction.push_back(revolving_direction2);
    }
    return r;
}

void OrbitingSystemIndic::apply_record(const ItemRecord& record) {
    // Any stored type other than 3 is read as a system with one orbiter.
    system_type = record.system_type == 3 ? 3 : 2;
    // Lists shorter than expected are allowed: a missing speed becomes 10 and a missing direction
    // -1. A missing b becomes 0, which enter_canvas then turns into a circular orbit.
    auto at = [](const auto& v, std::size_t i, auto fallback) {
        return i < v.size() ? v[i] : fallback;
    };
    b1 = static_cast<int>(std::trunc(at(record.b, 0, 0.0)));
    velocity_multiplier1 = at(record.velocity_multiplier, 0, 10.0);
    revolving_direction1 = at(record.revolving_direction, 0, -1);
    if (system_type == 3) {
        b2 = static_cast<int>(std::trunc(at(record.b, 1, 0.0)));
        velocity_multiplier2 = at(record.velocity_multiplier, 1, 10.0);
        revolving_direction2 = at(record.revolving_direction, 1, -1);
    }
}

}  // namespace kv
