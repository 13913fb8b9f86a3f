/*
 * Moves one body around another on an ellipse. The settings must be in place before _ready, which
 * checks the two children, has OrbitPath build the path and its follower, and only then turns
 * physics on. From there each tick advances the follower and copies its position to the orbiter,
 * so the follower holds the state of the motion and the orbiter merely trails it.
 */
#include "game/Massive/BinaryMassivesSystem.h"

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCodes.h"
#include "engine/scene/Path2D.h"
#include "engine/scene/PathFollow2D.h"
#include "game/Massive/MassiveCore.h"
#include "game/Massive/OrbitPath.h"

namespace kv {

BinaryMassivesSystem::BinaryMassivesSystem(std::string name) : Node2D(std::move(name)) {
    add_to_group("moving_massives");
}

void BinaryMassivesSystem::apply_record(const ItemRecord& item) {
    b = item.b.at(0);
    velocity_multiplier = item.velocity_multiplier.at(0);
    revolving_direction = item.revolving_direction.at(0);
}

void BinaryMassivesSystem::_ready() {
    Node2D::_ready();
    if (revolving_direction == 0) {
        revolving_direction = Clock_Wise;
    }
    // Physics stays off until the orbit exists, so the early returns below leave a system that
    // stands still.
    set_physics_process(false);
    if constexpr (build::IS_DEBUG) {
        set_process_unhandled_input(true);
    }
    if (get_child_count() < 2) {
        return;
    }
    auto* centre = dynamic_cast<MassiveCore*>(get_child(0));
    auto* orbiter = dynamic_cast<Node2D*>(get_child(1));
    if (centre == nullptr || orbiter == nullptr) {
        log_warn("{}: the first child must be a massive body and the second a 2D item", get_name());
        return;
    }
    stationary_obj = NodeRef<MassiveCore>(centre);
    orbiting_obj = NodeRef<Node2D>(orbiter);
    OrbitPath::Attached made = OrbitPath::attach(*this, *orbiter, b, "");
    a = made.a;
    // The field takes over the value of a only after attach has received b as it was set.
    if (b <= 0.0) {
        b = a;
    }
    orbit = NodeRef<Path2D>(made.orbit);
    path_follower = NodeRef<PathFollow2D>(made.follower);
    set_physics_process(true);
}

void BinaryMassivesSystem::_physics_process(double delta) {
    MassiveCore* centre = stationary_obj.get();
    Node2D* orbiter = orbiting_obj.get();
    PathFollow2D* follower = path_follower.get();
    if (centre == nullptr || orbiter == nullptr || follower == nullptr) {
        return;
    }
    // Measured anew each tick, before the follower moves, because the orbital speed depends on it:
    // the orbiter runs faster near the centre body and slower far from it.
    double r = centre->get_position().distance_to(follower->get_position());
    move_massive_along_path(centre->get_mass(), r, a, delta, follower);
    // Copied in global coordinates, since the orbiter and the follower need not share a parent.
    orbiter->set_global_position(follower->get_global_position());
}

void BinaryMassivesSystem::move_massive_along_path(double mass, double r, double a_axis,
                                                   double delta, PathFollow2D* path_follower_node) {
    OrbitPath::advance(*path_follower_node, mass, r, a_axis, delta, velocity_multiplier,
                       revolving_direction);
}

// Calls add up: a factor of 10 becomes 0.4 after one call and 0.016 after two, so each freez needs
// its own unfreez to get back to 10.
void BinaryMassivesSystem::freez() {
    velocity_multiplier /= 25.0;
}

void BinaryMassivesSystem::unfreez() {
    velocity_multiplier *= 25.0;
}

void BinaryMassivesSystem::_unhandled_input(InputEvent& event) {
    if (event.type == InputEvent::Type::Key && event.pressed && !event.echo) {
        if (event.keycode == keys::F3) {
            set_physics_process(false);
        } else if (event.keycode == keys::F4 && stationary_obj.get() != nullptr) {
            // An empty stationary_obj means that _ready gave up on the children or that the centre
            // is gone, so there is no motion to resume.
            set_physics_process(true);
        }
    }
    Node2D::_unhandled_input(event);
}

}  // namespace kv
