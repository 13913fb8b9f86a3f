#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"

#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/Utils/DecimalText.h"

namespace kv {

StargateExit2Indic::StargateExit2Indic(std::string name)
    : StargateExitIndic(std::move(name), LevelItemKind::SGEX2,
                        "Assets/Imgs/StarGate/swirl_exit2.png") {
    ItemPanel* panel = add_panel(520.0f, 170.0f);
    HSlider* slider = ItemPanel::add_slider_row(*panel, "Rotation speed", "SpeedSlider",
                                                "SpeedValue", 20.0f, -10.0, 10.0, 1.0, 0.0);
    slider->value_changed.connect(sigc::mem_fun(*this, &StargateExit2Indic::set_speed));
}

void StargateExit2Indic::set_speed(double v) {
    if (Label* label = get_node_as<Label>("Settings/Panel/SpeedValue")) {
        label->set_text(decimal_text(v));
    }
    radial_velocity = v * SPIN_PER_STEP;
}

ItemRecord StargateExit2Indic::to_record() const {
    ItemRecord r = StargateExitIndic::to_record();
    r.radial_velocity = radial_velocity;
    return r;
}

void StargateExit2Indic::apply_record(const ItemRecord& record) {
    radial_velocity = record.radial_velocity.value_or(0.0);
}

}  // namespace kv
