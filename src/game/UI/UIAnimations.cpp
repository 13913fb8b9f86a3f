/*
 * Builds scale and move animations as keyed tracks that find their control by path. The caller
 * adds each to a player; add_player makes that player and centres the target's pivot, without
 * which scaling need not stay centred.
 */
#include "game/UI/UIAnimations.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/ui/Control.h"

namespace kv {

std::shared_ptr<Animation> UIAnimations::pulse(const std::string& path, float peak, double length,
                                               bool loop) {
    auto anim = std::make_shared<Animation>(length, loop);
    // The beat is uneven: with a length of 1.0 it peaks at 0.4 and takes 0.6 to return, and equal
    // first and last keys let it loop without a jump.
    anim->add_value_track(path, &Control::set_scale)
        .key(0.0, Vec2{1.0f, 1.0f}, Trans::Quad, Ease::Out)
        .key(length * 0.4, Vec2{peak, peak}, Trans::Quad, Ease::InOut)
        .key(length, Vec2{1.0f, 1.0f});
    return anim;
}

std::shared_ptr<Animation> UIAnimations::pop_in(const std::string& path, double length) {
    auto anim = std::make_shared<Animation>(length, false);
    anim->add_value_track(path, &Control::set_scale)
        .key(0.0, Vec2{0.0f, 0.0f}, Trans::Back, Ease::Out)
        .key(length * 0.7, Vec2{1.15f, 1.15f}, Trans::Quad, Ease::InOut)
        .key(length, Vec2{1.0f, 1.0f});
    return anim;
}

std::shared_ptr<Animation> UIAnimations::bob(const std::string& path, Vec2 rest, float height,
                                             double length) {
    auto anim = std::make_shared<Animation>(length, true);
    anim->add_value_track(path, &Control::set_position)
        .key(0.0, rest, Trans::Quad, Ease::InOut)
        .key(length * 0.5, rest - Vec2{0.0f, height}, Trans::Quad, Ease::InOut)
        .key(length, rest);
    return anim;
}

AnimationPlayer* UIAnimations::add_player(Node& parent, const std::string& name, Control& target) {
    auto* player = parent.make_child<AnimationPlayer>(name);
    target.set_pivot_offset(target.get_size() * 0.5f);
    // Follows later size changes; the reference is held by the target's own signal, so it goes
    // when the target does.
    target.resized.connect([&target] { target.set_pivot_offset(target.get_size() * 0.5f); });
    return player;
}

}  // namespace kv
