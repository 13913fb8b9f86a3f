/*
 * Puts one page per level group in a row inside a scroll area and keeps that scroll at rest on
 * multiples of window_width. An arrow press animates the scroll and calls update_btns_state at its
 * end; the swipe area's update_scroll signal calls the same method, which settles the page and
 * sets both arrows. The constructor builds the fixed controls, while _ready adds the pages from
 * the groups and stars held by Global. The home button and the back request both leave through
 * go_home.
 */
#include "game/UI/Levels.h"

#include <cmath>

#include "engine/render/Starfield.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/TextureButton.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/UI/ButtonArt.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/Layout.h"
#include "game/UI/LevelsGroup.h"
#include "game/UI/UIAnimations.h"
#include "game/UI/UIButtons.h"

namespace kv {

namespace {

// The paging area reaches 360 units to both sides of the window's middle, 720 in all, which has to
// agree with window_width.
constexpr LayoutElement LAYOUT[] = {
    {"DiscretSwip", {0.5f, 0, 0.5f, 1}, {-360, 0, 360, 0}},
    {"HomeBtn", {0, 0, 0, 0}, {24, 24, 134, 134}},
    {"GoLeft", {0, 0.5f, 0, 0.5f}, {10, -425, 116, -319}},
    {"GoRight", {1, 0.5f, 1, 0.5f}, {-116, -425, -10, -319}},
};

}  // namespace

Levels::Levels() : Screen("Levels") {
    make_child<Starfield>("Backdrop");
    swipe_ = make_child<DiscretSwip>("DiscretSwip");
    pages_ = swipe_->make_child<HBoxContainer>("Pages");
    pages_->set_separation(0.0f);
    pages_->set_mouse_filter(MouseFilter::Pass);

    home_btn_ = make_child<TextureButton>("HomeBtn");
    ButtonArt::dress(*home_btn_, "ui/home");
    home_btn_->pressed.connect(sigc::mem_fun(*this, &Levels::on_home_pressed));
    go_left_ = make_child<TextureButton>("GoLeft");
    ButtonArt::dress(*go_left_, "ui/arrow_left");
    go_left_->pressed.connect([this] { turn_page(-1); });
    go_right_ = make_child<TextureButton>("GoRight");
    ButtonArt::dress(*go_right_, "ui/arrow_right");
    go_right_->pressed.connect([this] { turn_page(1); });
    Layout::apply(*this, LAYOUT);

    left_anim_ = UIAnimations::add_player(*this, "LeftBtnAnim", *go_left_);
    left_anim_->add_animation("attention", UIAnimations::pulse("GoLeft", 1.12f, 1.2, true));
    right_anim_ = UIAnimations::add_player(*this, "RightBtnAnim", *go_right_);
    right_anim_->add_animation("attention", UIAnimations::pulse("GoRight", 1.12f, 1.2, true));
    swipe_->update_scroll.connect(sigc::mem_fun(*this, &Levels::update_btns_state));
}

void Levels::_ready() {
    Screen::_ready();
    get_tree()->screen_resized.connect(sigc::mem_fun(*this, &Levels::update_clip_content));
    update_clip_content();

    Global* global = Global::of(*this);
    const int total = global ? global->game_state.get_total_stars_number() : 0;
    // Stays 0, the first page, when no key matches; a match at index 2 gives 2 * 720 = 1440.
    float target = 0.0f;
    int index = 0;
    if (global) {
        for (const auto& [key, group] : global->game_state.levels_groups().items()) {
            auto page = std::make_unique<LevelsGroup>();
            // The page reads these fields in its own _ready, so they are filled in before
            // add_child.
            page->levels_group_key = key;
            page->levels_group = group;
            page->total_collected_stars = total;
            pages_->add_child(std::move(page));
            if (key == levels_group_key_to_focus) {
                target = static_cast<float>(index) * window_width;
            }
            ++index;
        }
    }
    // The row is laid out now rather than next frame, so the first frame shows the focus page.
    pages_->sort_children();
    swipe_->sort_children();
    swipe_->set_h_scroll(target);
    left_anim_->play("attention");
    right_anim_->play("attention");
    // Must follow both play calls: it stops the pulse of an arrow that has no page on its side,
    // and a later play would start it again.
    update_btns_state();
}

int Levels::current_page() const {
    // Rounds to the nearer page in mid-scroll: 1100 / 720 is about 1.53, so page 2.
    return static_cast<int>(std::lround(swipe_->get_h_scroll() / window_width));
}

void Levels::update_btns_state() {
    swipe_->set_h_scroll(swipe_->nearest_page(swipe_->get_h_scroll()));
    const float page = swipe_->get_h_scroll() / window_width;
    const int groups = pages_->get_child_count();
    // With 3 groups the last page is index 2, reached at 1440; with no groups the limit is -1, so
    // the right arrow is disabled too.
    if (page >= static_cast<float>(groups - 1)) {
        go_right_->set_disabled(true);
        right_anim_->stop();
        // The pulse may have stopped at an enlarged size, so the scale is put back to 1.
        go_right_->set_scale({1.0f, 1.0f});
    } else {
        go_right_->set_disabled(false);
    }
    if (swipe_->get_h_scroll() < window_width) {
        go_left_->set_disabled(true);
        left_anim_->stop();
        go_left_->set_scale({1.0f, 1.0f});
    } else {
        go_left_->set_disabled(false);
    }
}

void Levels::update_clip_content() {
    const Global* global = Global::of(*this);
    swipe_->set_clip_contents(!(global && global->is_device_elongated));
}

void Levels::turn_page(int direction) {
    UIButtons::click(*this);
    const Vec2 from = swipe_->get_scroll();
    // From 720 the right arrow aims at 1440. The arrows keep their state during the slide and are
    // set by the callback at its end.
    swipe_->animate_scroll_to({from.x + direction * window_width, from.y}, ANIMATION_DURATION,
                              Trans::Quad, Ease::In, [this] { update_btns_state(); });
}

void Levels::on_home_pressed() {
    UIButtons::click(*this);
    go_home();
}

bool Levels::on_back_request() {
    go_home();
    return true;
}

void Levels::go_home() {
    // Once: a second press during the slide must not start a second home screen.
    UIHandler* ui = UIHandler::of(*this);
    if (!ui || leaving_) {
        return;
    }
    leaving_ = true;
    home_btn_->set_disabled(true);
    ui->back_to_home();
}

}  // namespace kv
