/*
 * Turns the physics world's list of overlapping bodies into enter and exit signals, by comparing
 * it with the ids kept from the check before. Entering the tree registers a ticker that runs the
 * check after each physics tick; leaving it unregisters the ticker and forgets the ids.
 */
#include "engine/physics/Area2D.h"

#include <algorithm>

#include "engine/physics/PhysicsBody2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

bool contains(const std::vector<NodeId>& ids, NodeId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Area2D::Area2D(std::string name) : CollisionObject2D(std::move(name)) {}

void Area2D::set_monitoring(bool on) {
    monitoring_ = on;
    if (!on) {
        inside_.clear();
    }
}

std::vector<PhysicsBody2D*> Area2D::get_overlapping_bodies() const {
    std::vector<PhysicsBody2D*> out;
    for (NodeId id : inside_) {
        if (auto* b = node_cast<PhysicsBody2D>(id.resolve())) {
            out.push_back(b);
        }
    }
    return out;
}

bool Area2D::overlaps_body(const Node* body) const {
    return body && contains(inside_, body->get_id());
}

void Area2D::check_overlaps() {
    PhysicsWorld* world = get_world();
    if (!monitoring_ || !world) {
        return;
    }
    std::vector<NodeId> now;
    for (PhysicsBody2D* b : world->bodies_overlapping(*this)) {
        now.push_back(b->get_id());
    }
    // With `inside_` {A, B} and `now` {B, C}, A exits, C enters and `kept` becomes {B, C}: those
    // that stay keep their order and newcomers follow.
    std::vector<NodeId> exited, entered, kept;
    for (NodeId id : inside_) {
        (contains(now, id) ? kept : exited).push_back(id);
    }
    for (NodeId id : now) {
        if (!contains(inside_, id)) {
            entered.push_back(id);
            kept.push_back(id);
        }
    }
    // Stored before any signal goes out, so a handler that asks for the overlaps sees the new
    // state, and no member is written after a handler may have freed this area.
    inside_ = std::move(kept);

    // Careful: handlers may move, add or free nodes, this area included.
    const NodeId self = get_id();
    for (NodeId id : exited) {
        // A body that no longer resolves leaves without a signal, as there is no node to pass.
        if (Node* n = id.resolve()) {
            body_exited.emit(n);
            if (!self.resolve()) {
                return;
            }
        }
    }
    for (NodeId id : entered) {
        if (Node* n = id.resolve()) {
            body_entered.emit(n);
            // Once this area is gone, emitting again would use a destroyed signal.
            if (!self.resolve()) {
                return;
            }
        }
    }
}

void Area2D::_tick(TickPhase phase, double /*delta*/) {
    if (phase == TickPhase::AfterPhysicsTick && can_process()) {
        check_overlaps();
    }
}

void Area2D::on_physics_enter() {
    if (SceneTree* tree = get_tree()) {
        tree->register_ticker(TickPhase::AfterPhysicsTick, this);
    }
}

void Area2D::on_physics_exit() {
    if (SceneTree* tree = get_tree()) {
        tree->unregister_ticker(TickPhase::AfterPhysicsTick, this);
    }
    inside_.clear();
}

}  // namespace kv
