/*
 * Releases coins one by one, moves them along the curve and credits the badge as each arrives.
 * `_ready` fixes the speed, finds the badge and turns physics off until `play_animation`. Each
 * tick handles the release first and then moves the coins, a new one included.
 */
#include "game/UI/CoinsPath.h"

#include "engine/render/Sprite.h"
#include "engine/scene/PathFollow2D.h"
#include "game/Global/UIHandler.h"
#include "game/UI/Balance.h"

namespace kv {

CoinsPath::CoinsPath(std::string name) : Path2D(std::move(name)) {}

void CoinsPath::_ready() {
    Path2D::_ready();
    // The default of 10 coins gives 5 curve lengths a second, so a coin flies for about 0.2 s.
    velocity = static_cast<double>(nbr) / 2.0;
    if (!target_balance_path.is_empty()) {
        target_ = get_node_as<Balance>(target_balance_path);
    }
    set_physics_process(false);
}

void CoinsPath::play_animation() {
    set_physics_process(true);
}

int CoinsPath::coins_in_flight() const {
    return static_cast<int>(coins_.size());
}

void CoinsPath::_physics_process(double delta) {
    // With `nbr` = 3, coins leave on ticks 1, 4 and 7.
    if (nbr > 0 && remaining_frames == 0) {
        remaining_frames = FRAMES_TO_WAIT;
        --nbr;
        auto* follower = make_child<PathFollow2D>("Coin");
        follower->set_loop(false);
        follower->set_rotate(false);
        follower->set_unit_offset(0.0f);
        follower->make_child<Sprite>("Sprite", "Assets/Imgs/ui/coin.png");
        coins_.push_back({follower, 0.0});
    } else if (remaining_frames > 0) {
        --remaining_frames;
    }
    // Careful: a coin's arrival may free nodes; keep the list walk on our own copy.
    std::vector<Coin> flying;
    flying.reserve(coins_.size());
    for (Coin coin : coins_) {
        PathFollow2D* follower = coin.follower.get();
        // A coin whose follower is already gone is dropped without paying the badge.
        if (!follower) {
            continue;
        }
        coin.at += velocity * delta;
        // A coin at exactly 1.0 is still in flight; it arrives on the tick that takes it beyond.
        if (coin.at <= 1.0) {
            follower->set_unit_offset(static_cast<float>(coin.at));
            flying.push_back(coin);
            continue;
        }
        follower->queue_free();
        if (Balance* badge = target_.get()) {
            badge->add_to_balance(static_cast<double>(step));
        }
        if (!mute) {
            if (UIHandler* ui = UIHandler::of(*this)) {
                ui->play_coin_sound();
            }
        }
    }
    coins_ = std::move(flying);
}

}  // namespace kv
