/*
 * Puts an editable black hole on the canvas, with a mass slider and an anti-matter box in its
 * settings panel. The controls' signals call the two setters, which store the value and refresh
 * the visuals: mass drives the size of picture, swirl, collision circle and selection square,
 * while anti-matter swaps pictures. Records go the other way, from fields to document and back. A
 * record may arrive before the item is in the tree, in which case the visuals wait for
 * enter_canvas.
 */
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"

#include <cmath>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "game/Documents/DecimalText.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/Massive/MassiveCore.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

// Each row gives anchors as fractions of the panel, then offsets, both as left, top, right,
// bottom. On the 520-wide panel the slider runs from 20 to 360 and the value label from 370 to
// 500.
constexpr LayoutElement PANEL_LAYOUT[] = {
    {"MassSliderTitle", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 14.0f, -20.0f, 58.0f}},
    {"MassSlider", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 62.0f, -160.0f, 118.0f}},
    {"MassValue", {1.0f, 0.0f, 1.0f, 0.0f}, {-150.0f, 62.0f, -20.0f, 118.0f}},
    {"AntiMatter", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 128.0f, -20.0f, 178.0f}},
};

std::string mass_text(double mass) {
    return decimal_text(mass) + " M";
}

}  // namespace

BlackHoleIndic::BlackHoleIndic(std::string name)
    : Indicator(std::move(name), LevelItemKind::BH, PICTURE) {
    make_child<Sprite>("AntiMatterSign", "Assets/Imgs/Massive/anti_matter_sign.png")->hide();
    // The level's inward swirl, under the picture, while it pulls.
    move_child(make_child<Sprite>("Swirl", "Assets/Imgs/Massive/bh_swirl.png"), 0);
    ItemPanel* panel = add_panel(520.0f, 196.0f);
    HSlider* slider =
        ItemPanel::add_slider(*panel, "Mass", "MassSlider", "MassValue", 0.0, 1000.0, 10.0,
                              MassiveCore::DEFAULT_MASS, mass_text(MassiveCore::DEFAULT_MASS));
    slider->value_changed.connect(sigc::mem_fun(*this, &BlackHoleIndic::set_mass));
    auto* box = panel->add_child(std::make_unique<CheckBox>("AntiMatter"));
    box->set_text("Anti-matter");
    box->toggled.connect(sigc::mem_fun(*this, &BlackHoleIndic::set_anti_matter));
    Layout::apply(*panel, PANEL_LAYOUT);
}

void BlackHoleIndic::enter_canvas() {
    // The base creates the selection square, which update_texture then resizes; before that there
    // is nothing to fit.
    Indicator::enter_canvas();
    // Each item already owns its circle (CollisionShape2D keeps its own radius).
    set_anti_matter(anti_matter);
    update_texture();
}

void BlackHoleIndic::fill_panel() {
    // Setting the slider silently means set_mass does not run, so the value label has to be
    // written here as well.
    get_node<HSlider>("Settings/Panel/MassSlider").set_value_no_signal(mass);
    get_node<Label>("Settings/Panel/MassValue").set_text(mass_text(mass));
    get_node<CheckBox>("Settings/Panel/AntiMatter").set_pressed_no_signal(anti_matter);
}

void BlackHoleIndic::set_mass(double v) {
    if (Label* label = get_node_as<Label>("Settings/Panel/MassValue")) {
        label->set_text(mass_text(v));
    }
    // Stored before update_texture, which computes the size from the field.
    mass = v;
    update_texture();
}

void BlackHoleIndic::set_anti_matter(bool on) {
    anti_matter = on;
    // The picture a level shows for it.
    get_sprite()->set_texture(on ? ANTI_MATTER_PICTURE : PICTURE);
    get_node<Sprite>("Swirl").set_visible(!on);
    get_node<Sprite>("AntiMatterSign").set_visible(on);
}

void BlackHoleIndic::update_texture() {
    // The absolute value keeps the base of the power at 1 or more, so a negative mass still gives
    // a real size. Mass 0 gives ratio 1 and radius 30; the default mass gives 2^0.4, about 1.32,
    // and radius 39.6.
    const double ratio = std::pow(std::fabs(mass) / MassiveCore::DEFAULT_MASS + 1.0, 0.4);
    radius = DEFAULT_RADIUS * ratio;
    if (CollisionShape2D* shape = get_shape()) {
        shape->set_radius(static_cast<float>(radius));
    }
    const auto r = static_cast<float>(ratio);
    get_sprite()->set_scale({r, r});
    get_node<Sprite>("Swirl").set_scale({r, r});
    fit_selection_square(r);
}

ItemRecord BlackHoleIndic::to_record() const {
    ItemRecord r = Indicator::to_record();
    r.mass = mass;
    r.anti_matter = anti_matter;
    return r;
}

void BlackHoleIndic::apply_record(const ItemRecord& record) {
    // A record without a mass gets the default, not the value the item had before.
    mass = record.mass.value_or(MassiveCore::DEFAULT_MASS);
    anti_matter = record.anti_matter;
    // Outside the tree the fields are enough: enter_canvas applies them when the item joins the
    // canvas.
    if (is_inside_tree()) {
        set_anti_matter(anti_matter);
        update_texture();
    }
}

}  // namespace kv
