/*
 * Builds a centred one-button dialog and reports the player's answer through `resume`. Pressing OK
 * and a back request both lead to `confirm`, which sets `answered_` so that a later back request
 * does nothing more.
 */
#include "game/UI/ThereIsNoMoreLevels.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// Offsets are counted from the anchors: the dialog is 600 by 580 around the centre, and the OK box
// is 140 by 140, ending 50 above the dialog's lower edge.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Dialog", {0.5f, 0.5f, 0.5f, 0.5f}, {-300.0f, -290.0f, 300.0f, 290.0f}},
    {"Content/Dialog/Heading", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 40.0f, -20.0f, 120.0f}},
    {"Content/Dialog/Text", {0.0f, 0.0f, 1.0f, 0.0f}, {50.0f, 140.0f, -50.0f, 330.0f}},
    {"Content/Dialog/OK", {0.5f, 1.0f, 0.5f, 1.0f}, {-70.0f, -190.0f, 70.0f, -50.0f}},
};

}  // namespace

ThereIsNoMoreLevels::ThereIsNoMoreLevels(std::string name) : Popup(std::move(name)) {
    const UITheme& theme = UITheme::get();
    auto* dialog = content()->make_child<Panel>("Dialog");
    dialog->set_fill_color(theme.panel);
    dialog->set_border_color(theme.panel_border);
    dialog->make_child<Label>("Heading", "You did it!")->set_style(theme.title);
    dialog
        ->make_child<Label>("Text",
                            "You have played every level there is. New galaxies are on their way!")
        ->set_style(theme.body);
    UIButtons::on_press(
        *UIButtons::add_icon(*dialog, "OK", "ui/ok", 140.0f), *this, [this] { confirm(); }, true);
    Layout::apply(*this, LAYOUT);
}

void ThereIsNoMoreLevels::confirm() {
    // Set before resuming, so a back request made by a listener already finds the answer given.
    answered_ = true;
    resume(true);
}

bool ThereIsNoMoreLevels::on_back_request() {
    if (!answered_) {
        UIButtons::click(*this);
        confirm();
    }
    return true;
}

}  // namespace kv
