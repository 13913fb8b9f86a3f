#pragma once

#include <sigc++/sigc++.h>
#include <string>
#include <vector>

#include "engine/physics/CollisionObject2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

class PhysicsBody2D;

/// A detection area: blocks nothing, and after each physics tick reports the
/// bodies whose circles overlap its circles (strictly) and whose layer shares
/// a bit with the area's mask. `body_entered` fires once per entry, `body_exited`
/// when an overlapping body leaves (or leaves the tree). A paused area reports
/// nothing until it runs again; an area that stops monitoring forgets what it
/// held without signals, and reports as entering whatever overlaps when it
/// starts again.
class Area2D : public CollisionObject2D {
  public:
    explicit Area2D(std::string name = "Area2D");

    void set_monitoring(bool on);
    bool is_monitoring() const { return monitoring_; }

    /// Bodies overlapping at the last check, in the order they entered.
    std::vector<PhysicsBody2D*> get_overlapping_bodies() const;
    bool overlaps_body(const Node* body) const;

    /// Runs the overlap check now (the tree calls it after each physics tick).
    void check_overlaps();

    void _tick(TickPhase phase, double delta) override;

    sigc::signal<void(Node*)> body_entered;
    sigc::signal<void(Node*)> body_exited;

  protected:
    void on_physics_enter() override;
    void on_physics_exit() override;

  private:
    bool monitoring_ = true;
    std::vector<NodeId> inside_;
};

}  // namespace kv
