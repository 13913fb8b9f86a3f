/*
 * Builds a full-rect dialog and turns its button's press into a click sound and ok_clicked;
 * nothing here hides or frees it, so closing is up to the listener.
 */
#include "game/UI/TutorialDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

// The panel is 600 by 400; the text's bottom offset of -130 ends it 10 units above the button,
// which stands 120 to 30 units above the panel's edge.
constexpr LayoutElement LAYOUT[] = {
    {"Panel", {0.5f, 0.5f, 0.5f, 0.5f}, {-300, -200, 300, 200}},
    {"Panel/Text", {0, 0, 1, 1}, {30, 30, -30, -130}},
    {"Panel/Ok", {0.5f, 1, 0.5f, 1}, {-120, -120, 120, -30}},
};

}  // namespace

TutorialDialog::TutorialDialog() : Control("TutorialDialog") {
    set_anchors_preset(LayoutPreset::FullRect);
    auto* panel = make_child<Panel>("Panel");
    label_ = panel->make_child<Label>("Text");
    label_->set_style(UITheme::get().body);
    label_->set_autowrap(true);
    label_->set_align(HAlign::Center);
    ok_ = panel->make_child<Button>("Ok", "OK");
    ok_->pressed.connect([this] {
        if (UIHandler* ui = UIHandler::of(*this)) {
            ui->play_basic_click_sound();
        }
        ok_clicked.emit();
    });
    Layout::apply(*this, LAYOUT);
}

void TutorialDialog::set_text(const std::string& new_text) {
    text_ = new_text;
    label_->set_text(new_text);
}

}  // namespace kv
