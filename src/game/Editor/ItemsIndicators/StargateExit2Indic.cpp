/*
 * Turns slider steps into the spin a type-2 exit stores. The constructor builds the panel and
 * connects the slider to set_speed, which writes radial_velocity. fill_panel goes the other way
 * and shows the stored spin as steps. to_record and apply_record carry the value itself, not the
 * steps, so SPIN_PER_STEP matters only between panel and field.
 */
#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"

#include <cmath>

#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "game/Documents/DecimalText.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

constexpr LayoutElement PANEL_LAYOUT[] = {
    {"SpeedSliderTitle", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 14.0f, -20.0f, 58.0f}},
    {"SpeedSlider", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 62.0f, -160.0f, 118.0f}},
    {"SpeedValue", {1.0f, 0.0f, 1.0f, 0.0f}, {-150.0f, 62.0f, -20.0f, 118.0f}},
};

}  // namespace

StargateExit2Indic::StargateExit2Indic(std::string name)
    : StargateExitIndic(std::move(name), LevelItemKind::SGEX2,
                        "Assets/Imgs/StarGate/swirl_exit2.png") {
    ItemPanel* panel = add_panel(520.0f, 136.0f);
    HSlider* slider = ItemPanel::add_slider(*panel, "Rotation speed", "SpeedSlider", "SpeedValue",
                                            -10.0, 10.0, 1.0, 0.0, decimal_text(0.0));
    slider->value_changed.connect(sigc::mem_fun(*this, &StargateExit2Indic::set_speed));
    Layout::apply(*panel, PANEL_LAYOUT);
}

void StargateExit2Indic::fill_panel() {
    // Six decimals hide the float noise of the division (0.03 / 0.003).
    const double steps = std::round(radial_velocity / SPIN_PER_STEP * 1e6) / 1e6;
    // Set without a signal: otherwise filling the panel would run set_speed and write the rounded
    // steps back over the stored velocity.
    get_node<HSlider>("Settings/Panel/SpeedSlider").set_value_no_signal(steps);
    get_node<Label>("Settings/Panel/SpeedValue").set_text(decimal_text(steps));
}

void StargateExit2Indic::set_speed(double v) {
    if (Label* label = get_node_as<Label>("Settings/Panel/SpeedValue")) {
        label->set_text(decimal_text(v));
    }
    // The slider's end, 10, gives 0.03 radians per frame; negative steps turn the other way.
    radial_velocity = v * SPIN_PER_STEP;
}

ItemRecord StargateExit2Indic::to_record() const {
    ItemRecord r = StargateExitIndic::to_record();
    r.radial_velocity = radial_velocity;
    return r;
}

void StargateExit2Indic::apply_record(const ItemRecord& record) {
    // A record without a spin gives an exit that stands still.
    radial_velocity = record.radial_velocity.value_or(0.0);
}

}  // namespace kv
