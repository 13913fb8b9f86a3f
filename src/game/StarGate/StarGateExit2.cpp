/*
 * Changes the plain exit's picture and the direction of leaving; hiding, timing and release stay
 * with the base.
 */
#include "game/StarGate/StarGateExit2.h"

#include "engine/render/Sprite.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

StarGateExit2::StarGateExit2(std::string name) : StarGateExit(std::move(name)) {
    get_node<Sprite>("Sprite").set_texture("Assets/Imgs/StarGate/swirl_exit2.png");
}

void StarGateExit2::spits_player_out(DefaultPlayer* player) {
    StarGateExit::spits_player_out(player);
    if (player == nullptr) {
        return;
    }
    float speed = player->velocity.length();
    // Only the length of the old velocity survives: (3, 4) has speed 5, and an exit turned a
    // quarter turn sends the craft off at (0, 5).
    player->velocity = Vec2{speed, 0.0f}.rotated(get_global_rotation());
}

}  // namespace kv
