/*
 * Turns a contact with the spacecraft into a transfer: the entry stops the craft's ticks, emits
 * swallowed and hands the craft to the exit, which starts the ticks again. When it becomes ready,
 * the entry also works out its place among the level's entries and paints itself and its exit to
 * match. That happens once, so exit_path has to be set before then.
 */
#include "game/StarGate/StarGateEntry.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/GatePairMark.h"
#include "game/StarGate/StarGateExit.h"

namespace kv {

StarGateEntry::StarGateEntry(std::string name) : KinematicBody2D(std::move(name)) {
    add_to_group("stargate");
    make_child<CollisionShape2D>("CollisionShape2D", RADIUS);
    make_child<Sprite>("Sprite", "Assets/Imgs/StarGate/swirl_entry.png");
    mark_ = make_child<GatePairMark>();
}

// Looked up afresh on each call, so a changed exit_path counts from the next contact.
StarGateExit* StarGateEntry::get_exit() const {
    if (exit_path.is_empty()) {
        return nullptr;
    }
    return get_node_as<StarGateExit>(exit_path);
}

void StarGateEntry::apply_record(const ItemRecord& item) {
    exit_path = item.exit_path ? NodePath(*item.exit_path) : NodePath();
}

void StarGateEntry::_ready() {
    KinematicBody2D::_ready();
    if (get_exit() == nullptr) {
        log_error(
            "Star gate entry {} does not know where to send the spacecraft: connect it to an "
            "exit (exit_path \"{}\")",
            get_path(), exit_path.is_empty() ? std::string("none") : exit_path.to_string());
    }
    colour_pair();
    set_process(true);
}

Color StarGateEntry::pair_color(int index) {
    static constexpr Color PAIR_COLORS[] = {
        Color::hex(0xb98cff), Color::hex(0x4fe3c1), Color::hex(0xffa24d),
        Color::hex(0xff6fb5), Color::hex(0xc6f05a), Color::hex(0x5fb8ff),
    };
    constexpr int n = static_cast<int>(std::size(PAIR_COLORS));
    // In C++ the remainder of a negative number is negative, hence the second step: -1 gives -1,
    // then 5, the last colour. Index 7 gives 1.
    return PAIR_COLORS[((index % n) + n) % n];
}

void StarGateEntry::colour_pair() {
    SceneTree* tree = get_tree();
    if (!tree) {
        return;
    }
    // The n-th entry of the level and its exit share the n-th colour, so the player
    // sees which swirl leads where.
    int index = 0;
    for (Node* node : tree->get_nodes_in_group("stargate")) {
        if (node == this) {
            break;
        }
        // Exits carry the same tag, so the cast keeps them out of the count: in the order entry,
        // exit, entry, the second entry gets index 1 and shows 2.
        index += dynamic_cast<StarGateEntry*>(node) ? 1 : 0;
    }
    const Color colour = pair_color(index);
    get_node<CanvasItem>("Sprite").set_self_modulate(colour);
    // The number too: colour alone does not tell every player the pairs apart.
    get_node<GatePairMark>("PairMark").set_pair(index + 1, colour);
    if (StarGateExit* exit = get_exit()) {
        if (auto* sprite = exit->get_node_as<CanvasItem>("Sprite")) {
            sprite->set_self_modulate(colour);
        }
        if (auto* mark = exit->get_node_as<GatePairMark>("PairMark")) {
            mark->set_pair(index + 1, colour);
        }
    }
}

void StarGateEntry::_process(double /*delta*/) {
    constexpr double tau = 2.0 * std::numbers::pi;
    // The remainder keeps the angle within one turn, so the float does not lose the small step as
    // it grows. A frozen gate adds 0 and holds its angle.
    set_rotation(static_cast<float>(
        std::fmod(static_cast<double>(get_rotation()) + SPIN_PER_FRAME * spin_factor, tau)));
    mark_->hold_still(get_rotation());
}

void StarGateEntry::on_collision(DefaultPlayer* player) {
    if (player == nullptr) {
        return;
    }
    if (CPUParticles2D* exhaust = player->get_exhaust()) {
        exhaust->restart();
    }
    // Both ticks stay off while the craft is hidden; the exit's _release_player turns them on
    // again.
    player->set_physics_process(false);
    player->set_process(false);
    // Emitted before the exit moves the craft, so listeners still find it where it touched the
    // entry.
    swallowed();
    if (StarGateExit* exit = get_exit()) {
        exit->spits_player_out(player);
    }
}

void StarGateEntry::_on_StarGate_body_entered(Node* body) {
    // Any other body casts to nullptr, which on_collision ignores.
    on_collision(dynamic_cast<DefaultPlayer*>(body));
}

}  // namespace kv
