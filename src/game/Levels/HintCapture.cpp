/*
 * Gathers what a hint needs from a running level, reading the level without changing it. `capture`
 * copies the launch values, the craft's position and the aimer's path, then adds markers found
 * through the scene tree's groups. The markers come in a fixed order: orbiters, gate entries,
 * one-way gates.
 */
#include "game/Levels/HintCapture.h"

#include "engine/scene/SceneTree.h"
#include "game/Levels/Level.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/StarGateEntry.h"

namespace kv {

std::optional<HintDocument> HintCapture::capture(const Level& level, Vec2 drag,
                                                 std::int64_t wait_ticks) {
    const Aimer* aimer = level.aimer.get();
    const DefaultPlayer* craft = level.player.get();
    if (!aimer || !craft) {
        return std::nullopt;
    }
    HintDocument hint;
    hint.drag = drag;
    hint.wait_ticks = wait_ticks;
    hint.start = craft->get_global_position();
    hint.line = aimer->get_path_points();
    SceneTree* tree = level.get_tree();
    // A level outside a tree has no groups to search, so the hint goes back with its path and
    // launch values but no markers.
    if (!tree) {
        return hint;
    }
    for (Node* system : tree->get_nodes_in_group("moving_massives")) {
        const std::vector<Node*> members = system->get_children();
        // The first child is the fixed centre; only what moves gets a placeholder.
        for (std::size_t i = 1; i < members.size(); ++i) {
            const auto* body = dynamic_cast<const Node2D*>(members[i]);
            if (body && body->is_in_group("massive")) {
                hint.markers.push_back(
                    HintDocument::marker_at(*body, HintDocument::BLACK_HOLE_MARKER, false));
            }
        }
    }
    for (Node* n : tree->get_nodes_in_group("stargate")) {
        // Other nodes tagged "stargate" fail this cast and get no marker.
        if (const auto* entry = dynamic_cast<const StarGateEntry*>(n)) {
            hint.markers.push_back(
                HintDocument::marker_at(*entry, HintDocument::GATE_MARKER, false));
        }
    }
    for (Node* n : tree->get_nodes_in_group("stargate_one_way")) {
        if (const auto* gate = dynamic_cast<const Node2D*>(n)) {
            hint.markers.push_back(
                HintDocument::marker_at(*gate, HintDocument::ONE_WAY_GATE_MARKER, true));
        }
    }
    return hint;
}

}  // namespace kv
