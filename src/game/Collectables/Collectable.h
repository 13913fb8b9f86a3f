#pragma once

#include <sigc++/sigc++.h>
#include <memory>
#include <string>

#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Animation;
class Area2D;
class DefaultPlayer;
class Tween;

/// A small item the spacecraft picks up by flying through it (it blocks
/// nothing). On the first body tagged "player" entering its "Area2D" it acts
/// on the craft once, then chases it for a moment while shrinking to 0.1 and
/// fading out over `animation_duration()` seconds, and frees itself. Parts:
/// "Area2D" (with its circle), "Sprite", "AnimationPlayer" ("idle"),
/// "Tween" (pick-up), "ChaseTween". Units: design units and seconds.
class Collectable : public Node2D {
  public:
    static constexpr float RADIUS = 30.0f;
    static constexpr double CHASE_TIME = 0.1;
    static constexpr float END_SCALE = 0.1f;

    Collectable(std::string name, const std::string& picture);

    /// The craft that picked the item up (empty before).
    NodeRef<DefaultPlayer> collided_with;

    /// The detection area's notification: picks the item up for a "player" body.
    void _on_Area2D_body_entered(Node* body);
    /// True once picked up.
    bool is_collected() const { return collected_; }

    void _ready() override;
    /// The chase: every frame, glide toward the craft's present position over 0.1 s.
    void _process(double delta) override;

  protected:
    /// What the item does to the craft.
    virtual void act_on(DefaultPlayer& player) = 0;
    /// Length of the pick-up animation.
    virtual double animation_duration() const = 0;
    /// Starts the idle animations.
    virtual void start_idle() = 0;
    /// Plays "idle" once.
    void play_idle();
    /// Gives the AnimationPlayer its "idle" animation.
    void add_idle_animation(std::shared_ptr<Animation> idle);

  private:
    void start_pick_up_animation();

    sigc::connection entered_;
    bool collected_ = false;
};

}  // namespace kv
