/*
 * Shows the saved sound and vibration settings as two toggles that work in reverse, pressed
 * meaning off. The saved values are read when the popup becomes ready; from then on each toggle
 * writes the negated value to the game state and saves it. Closing is left to UIHandler, whether a
 * press or the back request asks for it.
 */
#include "game/UI/Settings.h"

#include "engine/audio/AudioStreamPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// The two columns are centred 150 to the left and right of the panel's middle: `Sounds` spans -220
// to -80 and its label -260 to -40, both around -150. A wider toggle or label should grow evenly
// to both sides to stay in line.
constexpr LayoutElement LAYOUT[] = {
    {"Content/Background", {0, 0, 1, 1}, {0, 0, 0, 0}},
    {"Content/Panel", {0.5f, 0.5f, 0.5f, 0.5f}, {-300, -215, 300, 215}},
    {"Content/Panel/Title", {0, 0, 1, 0}, {20, 30, -20, 120}},
    {"Content/Panel/Sounds", {0.5f, 0, 0.5f, 0}, {-220, 170, -80, 310}},
    {"Content/Panel/SoundsLabel", {0.5f, 0, 0.5f, 0}, {-260, 320, -40, 380}},
    {"Content/Panel/Vibration", {0.5f, 0, 0.5f, 0}, {80, 170, 220, 310}},
    {"Content/Panel/VibrationLabel", {0.5f, 0, 0.5f, 0}, {40, 320, 260, 380}},
};

// The released look is the "_on" picture and the pressed look the "_off" one, so the stem "sounds"
// needs both sounds_on.png and sounds_off.png.
TextureButton* make_toggle(Control& parent, const char* name, const char* stem) {
    auto* toggle = parent.make_child<TextureButton>(name);
    toggle->set_toggle_mode(true);
    toggle->set_normal_texture("Assets/Imgs/ui/" + std::string(stem) + "_on.png");
    toggle->set_pressed_texture("Assets/Imgs/ui/" + std::string(stem) + "_off.png");
    toggle->set_expand(true);
    toggle->set_keep_aspect(true);
    return toggle;
}

}  // namespace

Settings::Settings() : Popup("Settings") {
    const UITheme& theme = UITheme::get();
    auto* background = content()->make_child<BaseButton>("Background");
    background->pressed.connect(sigc::mem_fun(*this, &Settings::on_background_pressed));
    auto* panel = content()->make_child<Panel>("Panel");
    auto* title = panel->make_child<Label>("Title", "Settings");
    title->set_style(theme.title);
    sounds_ = make_toggle(*panel, "Sounds", "sounds");
    sounds_->toggled.connect(sigc::mem_fun(*this, &Settings::on_sounds_toggled));
    auto* sounds_label = panel->make_child<Label>("SoundsLabel", "Sounds");
    sounds_label->set_style(theme.heading);
    vibration_ = make_toggle(*panel, "Vibration", "vibration");
    vibration_->toggled.connect(sigc::mem_fun(*this, &Settings::on_vibration_toggled));
    auto* vibration_label = panel->make_child<Label>("VibrationLabel", "Vibration");
    vibration_label->set_style(theme.heading);
    Layout::apply(*this, LAYOUT);
}

void Settings::_ready() {
    Popup::_ready();
    if (const Global* global = Global::of(*this)) {
        // Set without the signal, because the toggled handlers would play a click and save the
        // game each time the popup opens.
        sounds_->set_pressed_no_signal(!global->game_state.get_sounds());
        vibration_->set_pressed_no_signal(!global->game_state.get_vibration());
    }
}

void Settings::on_sounds_toggled(bool pressed) {
    // The click first, so switching off is heard and switching on is silent.
    UIButtons::click(*this);
    // Without Global nothing is stored and no sound is stopped.
    Global* global = Global::of(*this);
    if (!global) {
        return;
    }
    // A press to the off look gives pressed = true and stores false; the next one stores true.
    global->game_state.set_sounds(!pressed);
    global->game_state.save_game_state();
    if (pressed && get_tree()) {
        // The click started above plays on UIHandler's "ButtonClick" player, so that player is
        // handed to stop_all() as the one to spare.
        const UIHandler* ui = UIHandler::of(*this);
        const auto* click_player = ui ? ui->get_node_as<AudioStreamPlayer>("ButtonClick") : nullptr;
        AudioStreamPlayer::stop_all(*get_tree(), click_player);
    }
}

void Settings::on_vibration_toggled(bool pressed) {
    UIButtons::click(*this);
    if (Global* global = Global::of(*this)) {
        global->game_state.set_vibration(!pressed);
        global->game_state.save_game_state();
    }
}

void Settings::on_background_pressed() {
    UIButtons::click(*this);
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_settings();
    }
}

// Closes like a press on the background, but without the click.
bool Settings::on_back_request() {
    if (UIHandler* ui = UIHandler::of(*this)) {
        ui->hide_settings();
    }
    return true;
}

}  // namespace kv
