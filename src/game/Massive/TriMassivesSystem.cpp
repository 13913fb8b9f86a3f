/*
 * Carries two orbiters around a centre body by stepping a path follower for each and copying the
 * follower's position to its orbiter. _ready picks out the three children, has OrbitPath build
 * both paths and then turns physics steps on. The y semi-axes must be set before _ready, since the
 * paths are built from them there, whereas the speed factors and directions are read on each step,
 * so freez and unfreez act from the next one.
 */
#include "game/Massive/TriMassivesSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Path2D.h"
#include "engine/scene/PathFollow2D.h"
#include "game/Massive/MassiveCore.h"
#include "game/Massive/OrbitPath.h"

namespace kv {

TriMassivesSystem::TriMassivesSystem(std::string name) : Node2D(std::move(name)) {
    add_to_group("moving_massives");
}

void TriMassivesSystem::apply_record(const ItemRecord& item) {
    b1 = item.b.at(0);
    b2 = item.b.at(1);
    velocity_multiplier1 = item.velocity_multiplier.at(0);
    velocity_multiplier2 = item.velocity_multiplier.at(1);
    revolving_direction1 = item.revolving_direction.at(0);
    revolving_direction2 = item.revolving_direction.at(1);
}

void TriMassivesSystem::_ready() {
    Node2D::_ready();
    // An unset direction is made explicit here, so later readers of the field see the direction in
    // use.
    if (revolving_direction1 == 0) {
        revolving_direction1 = Clock_Wise;
    }
    if (revolving_direction2 == 0) {
        revolving_direction2 = Clock_Wise;
    }
    // Steps stay off until both orbits exist; the early returns below therefore leave the system
    // at rest, with no paths made.
    set_physics_process(false);
    if (get_child_count() < 3) {
        return;
    }
    auto* centre = dynamic_cast<MassiveCore*>(get_child(0));
    auto* first = dynamic_cast<Node2D*>(get_child(1));
    auto* second = dynamic_cast<Node2D*>(get_child(2));
    if (centre == nullptr || first == nullptr || second == nullptr) {
        log_warn("{}: the first child must be a massive body and the next two 2D items",
                 get_name());
        return;
    }
    stationary_obj = NodeRef<MassiveCore>(centre);
    orbiting_obj1 = NodeRef<Node2D>(first);
    orbiting_obj2 = NodeRef<Node2D>(second);
    OrbitPath::Attached one = OrbitPath::attach(*this, *first, b1, "1");
    a1 = one.a;
    // The field takes the value the path already uses: with b1 = 0 and the orbiter 300 from the
    // origin, a1 and b1 both become 300.
    b1 = b1 > 0.0 ? b1 : a1;
    orbit1 = NodeRef<Path2D>(one.orbit);
    path_follower1 = NodeRef<PathFollow2D>(one.follower);
    OrbitPath::Attached two = OrbitPath::attach(*this, *second, b2, "2");
    a2 = two.a;
    b2 = b2 > 0.0 ? b2 : a2;
    orbit2 = NodeRef<Path2D>(two.orbit);
    path_follower2 = NodeRef<PathFollow2D>(two.follower);
    set_physics_process(true);
}

void TriMassivesSystem::_physics_process(double delta) {
    MassiveCore* centre = stationary_obj.get();
    // Without its centre there is no mass to drive the motion, so both orbiters stay where they
    // are.
    if (centre == nullptr) {
        return;
    }
    // The orbiters are stepped separately, so losing one does not stop the other.
    step_orbiter(*centre, orbiting_obj1, path_follower1, a1, delta, velocity_multiplier1,
                 revolving_direction1);
    step_orbiter(*centre, orbiting_obj2, path_follower2, a2, delta, velocity_multiplier2,
                 revolving_direction2);
}

void TriMassivesSystem::step_orbiter(MassiveCore& centre, const NodeRef<Node2D>& orbiter,
                                     const NodeRef<PathFollow2D>& follower, double a, double delta,
                                     double velocity_multiplier, int revolving_direction) {
    Node2D* body = orbiter.get();
    PathFollow2D* on_path = follower.get();
    if (body == nullptr || on_path == nullptr) {
        return;
    }
    // The distance is taken before the move and sets the speed of this step. With a = 100, 2 ÷ r −
    // 1 ÷ a is 0.03 at r = 50 and 0.01 at r = 100, so the orbiter is about 1.73 times as fast at
    // the nearer point.
    double r = centre.get_position().distance_to(on_path->get_position());
    move_massive_along_path(centre.get_mass(), r, a, delta, on_path, velocity_multiplier,
                            revolving_direction);
    // Global coordinates are used because the follower sits under the path and the orbiter under
    // the system.
    body->set_global_position(on_path->get_global_position());
}

void TriMassivesSystem::move_massive_along_path(double mass, double r, double a, double delta,
                                                PathFollow2D* path_follower_node,
                                                double velocity_multiplier,
                                                int revolving_direction) {
    OrbitPath::advance(*path_follower_node, mass, r, a, delta, velocity_multiplier,
                       revolving_direction);
}

// Steps keep running while frozen, just slower: a factor of 1 becomes 0.04. Calls have to be
// paired with unfreez, as two in a row divide by 625.
void TriMassivesSystem::freez() {
    velocity_multiplier1 /= 25.0;
    velocity_multiplier2 /= 25.0;
}

void TriMassivesSystem::unfreez() {
    velocity_multiplier1 *= 25.0;
    velocity_multiplier2 *= 25.0;
}

}  // namespace kv
