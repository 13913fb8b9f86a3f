/*
 * Assembles a pick-up item from child nodes and takes it from idling to collection and removal.
 * _ready connects the area's signal and starts the idle; the first accepted body then triggers
 * act_on, the per-frame chase and the shrinking fade, whose last step frees the item. The chase
 * has its own Tween because _process empties it each frame, which would otherwise wipe out the
 * fade and the queued removal.
 */
#include "game/Collectables/Collectable.h"

#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/Tween.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

Collectable::Collectable(std::string name, const std::string& picture) : Node2D(std::move(name)) {
    // Later code finds these children by name, so a renamed child must be renamed in the lookups
    // too.
    auto* area = make_child<Area2D>("Area2D");
    area->make_child<CollisionShape2D>("CollisionShape2D", RADIUS);
    make_child<Sprite>("Sprite", picture);
    make_child<AnimationPlayer>("AnimationPlayer");
    make_child<Tween>("Tween");
    make_child<Tween>("ChaseTween");
}

void Collectable::_ready() {
    Node2D::_ready();
    entered_ = get_node<Area2D>("Area2D").body_entered.connect(
        sigc::mem_fun(*this, &Collectable::_on_Area2D_body_entered));
    start_idle();
    // Frames are needed only for the chase, so processing stays off until pick-up.
    set_process(false);
}

void Collectable::add_idle_animation(std::shared_ptr<Animation> idle) {
    get_node<AnimationPlayer>("AnimationPlayer").add_animation("idle", std::move(idle));
}

void Collectable::play_idle() {
    // From the start each time, even if the last one is still running.
    auto& animator = get_node<AnimationPlayer>("AnimationPlayer");
    animator.stop(true);
    animator.play("idle");
}

void Collectable::_on_Area2D_body_entered(Node* body) {
    if (collected_ || body == nullptr || !body->is_in_group("player")) {
        return;
    }
    auto* player = dynamic_cast<DefaultPlayer*>(body);
    if (player == nullptr) {
        return;
    }
    // Set before act_on so that another notification arriving during it is turned away.
    // collided_with is filled only afterwards, so act_on must use its argument.
    collected_ = true;
    act_on(*player);
    collided_with = NodeRef<DefaultPlayer>(player);
    entered_.disconnect();
    set_process(true);
    start_pick_up_animation();
}

void Collectable::start_pick_up_animation() {
    Tween* tween = get_node_as<Tween>("Tween");
    if (tween == nullptr) {
        // Without a Tween nothing would call the removal callback, so the item goes at once; its
        // effect has already been applied.
        queue_free();
        return;
    }
    const double duration = animation_duration();
    tween->interpolate_property(this, &Node2D::set_scale, get_scale(), Vec2{END_SCALE, END_SCALE},
                                duration, Trans::Quad, Ease::Out);
    tween->interpolate_property(this, &CanvasItem::set_modulate, colors::WHITE,
                                Color{1.0f, 1.0f, 1.0f, 0.0f}, duration, Trans::Quad, Ease::Out);
    // Runs after the same duration as the shrink and fade, so the item goes when both have ended.
    tween->interpolate_callback(this, duration, [this] { queue_free(); });
    tween->start();
}

void Collectable::_process(double /*delta*/) {
    DefaultPlayer* player = collided_with.get();
    Tween* chase = get_node_as<Tween>("ChaseTween");
    if (player == nullptr || chase == nullptr) {
        return;
    }
    // Dropping the previous glide keeps old targets from competing for the position. Each new one
    // starts where the item is now, so it follows a moving craft.
    chase->remove_all();
    chase->interpolate_property(this, &Node2D::set_global_position, get_global_position(),
                                player->get_global_position(), CHASE_TIME, Trans::Quad, Ease::Out);
    chase->start();
}

}  // namespace kv
