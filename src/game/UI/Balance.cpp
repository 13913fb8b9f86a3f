/*
 * Draws a coin badge whose width follows its number and which is fed from one of two sources. Once
 * ready, it subscribes `update_balance` to the live store; `disconnect_from_balance_update` copies
 * the current balance into the badge's own counter and ends that subscription, after which
 * `add_to_balance` drives the display. Both routes end in `update_balance`, which sets the text,
 * the frame and the coin's position together.
 */
#include "game/UI/Balance.h"

#include <cmath>
#include <memory>

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UITheme.h"

namespace kv {

namespace {
constexpr float COIN_SIZE = 64.0f;
}  // namespace

Balance::Balance(std::string name) : Control(std::move(name)) {
    const UITheme& theme = UITheme::get();
    set_mouse_filter(MouseFilter::Ignore);
    auto* frame = make_child<Panel>("CoinRect");
    frame->set_fill_color(theme.panel);
    frame->set_border_color(theme.gold_dark);
    frame->set_border_width(4.0f);
    frame->set_corner_radius(FRAME_HEIGHT / 2.0f);
    frame->set_mouse_filter(MouseFilter::Ignore);
    auto* label = frame->make_child<Label>("Label");
    label->set_style(theme.number);
    label->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    // The coin is centred on the frame's left edge and covers its first 32 units, so the label
    // starts half a coin further in.
    label->set_margins(COIN_SIZE / 2.0f, 0.0f, -8.0f, 0.0f);
    auto* coin = make_child<TextureRect>("Coin");
    coin->set_texture("Assets/Imgs/ui/coin.png");
    coin->set_expand(true);
    coin->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    coin->set_size({COIN_SIZE, COIN_SIZE});
    coin->set_mouse_filter(MouseFilter::Ignore);

    auto pop = std::make_shared<Animation>(0.35);
    pop->add_value_track(".", &Control::set_scale)
        .key(0.0, Vec2{1.0f, 1.0f})
        .key(0.12, Vec2{1.25f, 1.25f}, Trans::Quad, Ease::Out)
        .key(0.35, Vec2{1.0f, 1.0f}, Trans::Back, Ease::Out);
    auto* player = make_child<AnimationPlayer>("AnimationPlayer");
    player->add_animation("shows_up", std::move(pop));
    // Runs last because it looks the children up by path. It lays the badge out for "0", so w = 46
    // + 57 = 103 until a balance arrives.
    update_balance(0.0);
}

GameState* Balance::state() const {
    Global* global = Global::of(*this);
    return global ? &global->game_state : nullptr;
}

void Balance::_ready() {
    Control::_ready();
    connect_to_balance_update();
    if (GameState* s = state()) {
        update_balance(s->get_balance());
    }
}

void Balance::_exit_tree() {
    // The store belongs to Global and can go on emitting, so the subscription ends when the badge
    // leaves the tree.
    live_.disconnect();
    Control::_exit_tree();
}

// Rounds down, so 12.9 shows as 12, and a minus sign counts as a character. For 250, w = 46 × 3 +
// 57 = 195: the frame spans x = -190 to 5 and the coin starts at -222.
void Balance::update_balance(double new_balance) {
    const std::string text = std::to_string(static_cast<long long>(std::floor(new_balance)));
    const float w = 46.0f * static_cast<float>(text.size()) + 57.0f;
    auto* frame = get_node_as<Panel>("CoinRect");
    auto* label = get_node_as<Label>("CoinRect/Label");
    if (!frame || !label) {
        return;
    }
    label->set_text(text);
    frame->set_rect({{-(w - 5.0f), -FRAME_HEIGHT / 2.0f}, {w, FRAME_HEIGHT}});
    // Anchored to the frame, the label is centred again in the new width.
    label->apply_anchors();
    get_node<TextureRect>("Coin").set_position({-(w - 5.0f) - COIN_SIZE / 2.0f, -COIN_SIZE / 2.0f});
    // The badge pops about its right end, where it is anchored.
    set_pivot_offset({});
}

void Balance::connect_to_balance_update() {
    GameState* s = state();
    // A second subscription would run the update twice per change, and overwriting `live_` would
    // lose the handle to the first.
    if (!s || live_.connected()) {
        return;
    }
    live_ = s->balance_changed.connect(sigc::mem_fun(*this, &Balance::update_balance));
}

void Balance::disconnect_from_balance_update() {
    // Without a store the counter keeps its former value.
    if (GameState* s = state()) {
        intern_balance_counter = s->get_balance();
    }
    live_.disconnect();
}

void Balance::add_to_balance(double amount) {
    // While the live subscription still stands, the next `balance_changed` replaces the number
    // shown here.
    intern_balance_counter += amount;
    update_balance(intern_balance_counter);
}

void Balance::play_anim() {
    get_node<AnimationPlayer>("AnimationPlayer").play("shows_up");
}

bool Balance::is_anim_playing() const {
    return get_node<AnimationPlayer>("AnimationPlayer").is_playing();
}

std::string Balance::get_shown_text() const {
    auto* label = get_node_as<Label>("CoinRect/Label");
    return label ? label->get_text() : std::string();
}

float Balance::get_frame_width() const {
    auto* frame = get_node_as<Panel>("CoinRect");
    return frame ? frame->get_size().x : 0.0f;
}

}  // namespace kv
