/*
 * Builds a popup that asks for a rating and keeps the answer as one number in the saved game
 * state. Rating stores -1 there and dismissing stores the current unix time, unless -1 is already
 * stored. Both ways out close through UIHandler, at once on dismissal and by a scene timer after
 * rating.
 */
#include "game/UI/RateUs.h"

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/LevelCard.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// Each row gives a node path, anchors as fractions of the parent, and offsets from them as left,
// top, right, bottom. The panel runs from -310 to 310 and from -300 to 300 around the centre, so
// it is 620 by 600.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Panel", {0.5f, 0.5f, 0.5f, 0.5f}, {-310, -300, 310, 300}},
    {"Content/Panel/Title", {0, 0, 1, 0}, {20, 30, -20, 120}},
    {"Content/Panel/Text", {0, 0, 1, 0}, {40, 130, -40, 250}},
    {"Content/Panel/Star1", {0.5f, 0, 0.5f, 0}, {-170, 270, -94, 346}},
    {"Content/Panel/Star2", {0.5f, 0, 0.5f, 0}, {-38, 256, 38, 332}},
    {"Content/Panel/Star3", {0.5f, 0, 0.5f, 0}, {94, 270, 170, 346}},
    {"Content/Panel/Later", {0.5f, 1, 0.5f, 1}, {-270, -150, -20, -50}},
    {"Content/Panel/Rate", {0.5f, 1, 0.5f, 1}, {20, -150, 270, -50}},
};

}  // namespace

RateUs::RateUs() : Popup("RateUs") {
    const UITheme& theme = UITheme::get();
    auto* panel = content()->make_child<Panel>("Panel");
    auto* title = panel->make_child<Label>("Title", "Enjoying Kelvora?");
    title->set_style(theme.title);
    title->set_font_size(54.0f);
    auto* text =
        panel->make_child<Label>("Text", "A few stars from you help other pilots find us.");
    text->set_style(theme.body);
    for (const char* name : {"Star1", "Star2", "Star3"}) {
        auto* star = panel->make_child<TextureRect>(name);
        star->set_texture(std::string(LevelCard::GOLDEN_STAR));
        star->set_expand(true);
    }
    later_ = panel->make_child<Button>("Later", "Later");
    later_->pressed.connect(sigc::mem_fun(*this, &RateUs::on_later_pressed));
    rate_ = panel->make_child<Button>("Rate", "Rate");
    rate_->set_colors(theme.warm, theme.gold, theme.gold_dark);
    rate_->pressed.connect(sigc::mem_fun(*this, &RateUs::on_rate_pressed));
    // Comes last because the rows find the children by path.
    Layout::apply(*this, LAYOUT);
}

void RateUs::on_rate_pressed() {
    UIButtons::click(*this);
    // Once: a second press while the popup waits to close does nothing.
    rate_->set_disabled(true);
    later_->set_disabled(true);
    // Saved before the link opens, so the answer is kept even if the player never comes back to
    // the game.
    if (Global* global = Global::of(*this)) {
        global->game_state.set_last_time_rate_us_popup_shown(-1);
        global->game_state.save_game_state();
    }
    Platform::current().open_link(build::STORE_PAGE_URL);
    if (!get_tree()) {
        return;
    }
    // The popup can be freed during the wait, so the timer keeps its id and not `this`; a failed
    // lookup leaves `popup` and `ui` null.
    const NodeId self = get_id();
    get_tree()->create_timer(CLOSE_AFTER_RATE)->timeout.connect([self] {
        auto* popup = dynamic_cast<RateUs*>(self.resolve());
        UIHandler* ui = popup ? UIHandler::of(*popup) : nullptr;
        // If the handler holds another rate-us popup by now, that one must stay open.
        if (ui && ui->rate_us_popup.get() == popup) {
            ui->hide_rate_us_popup();
        }
    });
}

void RateUs::later() {
    Global* global = Global::of(*this);
    // A back request can still arrive in the second after `Rate`. Without this test it would
    // replace -1 with a time and the popups would return.
    if (global && global->game_state.get_last_time_rate_us_popup_shown() != -1) {
        global->game_state.set_last_time_rate_us_popup_shown(
            static_cast<double>(Clock::current().unix_time()));
        global->game_state.save_game_state();
    }
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_rate_us_popup();
    }
}

void RateUs::on_later_pressed() {
    UIButtons::click(*this);
    later();
}

bool RateUs::on_back_request() {
    later();
    return true;
}

}  // namespace kv
