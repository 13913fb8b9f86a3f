/*
 * Builds one level's button and lock, then decides in _ready which of the two is seen. The
 * constructor only makes and places the controls; the public fields are read when _ready runs, so
 * a later change to level_nbr or active shows nothing by itself. A press hands both keys to Global
 * to play the level. Keys are text, so key_number turns them into numbers for the caption and for
 * finding the following group.
 */
#include "game/UI/LevelCard.h"

#include <charconv>

#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/Layout.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

constexpr LayoutElement LAYOUT[] = {
    {"PlayLevel", {0, 0, 1, 1}, {0, 0, 0, 0}},
    {"PlayLevel/Caption", {0, 0, 1, 0}, {0, 8, 0, 74}},
    {"PlayLevel/Star1", {0.5f, 1, 0.5f, 1}, {-52, -52, -20, -20}},
    {"PlayLevel/Star2", {0.5f, 1, 0.5f, 1}, {-16, -58, 16, -26}},
    {"PlayLevel/Star3", {0.5f, 1, 0.5f, 1}, {20, -52, 52, -20}},
    {"Overlay", {0, 0, 1, 1}, {0, 0, 0, 0}},
};

/// A key's number; a key that is no number counts as -1 (nothing follows it).
int key_number(const std::string& key) {
    // The number must fill the whole key: "12" gives 12, while "12a" stops early and an empty key
    // fails, so both give -1.
    int n = -1;
    const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    return ec == std::errc{} && ptr == key.data() + key.size() ? n : -1;
}

}  // namespace

LevelCard::LevelCard() : Control("Level") {
    set_custom_minimum_size({WIDTH, HEIGHT});
    set_mouse_filter(MouseFilter::Pass);
    play_level_ = make_child<TextureButton>("PlayLevel");
    ButtonArt::dress(*play_level_, "Levels/card");
    play_level_->set_keep_aspect(false);
    play_level_->set_mouse_filter(MouseFilter::Pass);
    play_level_->pressed.connect(sigc::mem_fun(*this, &LevelCard::on_play_pressed));

    caption_ = play_level_->make_child<Label>("Caption");
    caption_->set_style(UITheme::get().number);
    caption_->set_font_color(UITheme::get().text);
    caption_->set_font_size(46.0f);
    const char* names[3] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        stars_[i] = play_level_->make_child<TextureRect>(names[i]);
        stars_[i]->set_expand(true);
        stars_[i]->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    }
    overlay_ = make_child<TextureRect>("Overlay");
    overlay_->set_texture(std::string("Assets/Imgs/Levels/card_locked.png"));
    overlay_->set_expand(true);
    Layout::apply(*this, LAYOUT);
}

void LevelCard::_ready() {
    Control::_ready();
    if (!active) {
        // Every level of a group is open once the following group is unlocked.
        const Global* global = Global::of(*this);
        const int number = key_number(levels_group);
        // A card of group "2" asks for group "3"; a missing record, or one without "locked",
        // leaves the card closed.
        const Json* group = global && number >= 0
                                ? global->game_state.get_levels_group(std::to_string(number + 1))
                                : nullptr;
        if (group && !group->value("locked", true)) {
            active = true;
            stars_number = 0;
        }
    }
    // The check above may still change active, so visibility is set after it; the button and the
    // lock are never shown together.
    play_level_->set_visible(active);
    overlay_->set_visible(!active);
    set_stars_images();
    // Keys count from 0 and captions from 1, so key "0" reads 1.
    caption_->set_text(std::to_string(key_number(level_nbr) + 1));
}

void LevelCard::set_stars_images() {
    // With 2 earned, indexes 0 and 1 turn golden and 2 stays brown; a count of 4 is treated as 0,
    // not as 3.
    const int earned = stars_number >= 1 && stars_number <= 3 ? stars_number : 0;
    for (int i = 0; i < 3; ++i) {
        stars_[i]->set_texture(std::string(i < earned ? GOLDEN_STAR : BROWN_STAR));
    }
}

void LevelCard::on_play_pressed() {
    UIButtons::click(*this);
    if (Global* global = Global::of(*this)) {
        global->play_level(levels_group, level_nbr);
    }
}

}  // namespace kv
