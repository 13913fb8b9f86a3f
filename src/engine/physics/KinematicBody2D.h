#pragma once

#include <optional>
#include <string>

#include "engine/core/Transform2D.h"
#include "engine/physics/KinematicCollision.h"
#include "engine/physics/PhysicsBody2D.h"

namespace kv {

/// A body that moves only when told to. `move_and_collide` sweeps its circles
/// against the circles of every other body whose layer shares a bit with this
/// body's mask, stops at the first contact and leaves a small gap
/// (`SAFE_MARGIN` units) so the next move does not start overlapping. A move
/// that starts overlapping reports the contact at once and does not move.
class KinematicBody2D : public PhysicsBody2D {
  public:
    /// Gap left between circles after a move stops at a contact, design units.
    static constexpr float SAFE_MARGIN = 0.01f;

    explicit KinematicBody2D(std::string name = "KinematicBody2D")
        : PhysicsBody2D(std::move(name)) {}

    /// Moves by `displacement` (canvas units) up to the first contact and
    /// reports it; no contact means the whole move was made. A zero
    /// displacement only reports an existing overlap. A non-finite one is
    /// refused (logged once): nothing moves and nothing is reported.
    std::optional<KinematicCollision> move_and_collide(Vec2 displacement);

    /// Would a move by `displacement` from the global pose `from` touch a body?
    /// Moves nothing. When `out` is given it receives the contact.
    bool test_move(const Transform2D& from, Vec2 displacement,
                   KinematicCollision* out = nullptr) const;
};

}  // namespace kv
