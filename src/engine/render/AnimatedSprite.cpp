/*
 * Turns elapsed time into a frame number and draws that frame's picture. _process collects the
 * scaled delta and steps frame_ through the list that current() finds by name, and _draw asks
 * current_texture() for the result. Since the animations can be replaced between calls, the name
 * is looked up at each use and no pointer is kept.
 */
#include "engine/render/AnimatedSprite.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace kv {

void SpriteFrames::add_animation(const std::string& name, const std::vector<std::string>& pictures,
                                 float fps, bool loop) {
    Animation a;
    for (const auto& p : pictures) {
        a.frames.push_back(Texture::load(p));
    }
    a.fps = fps;
    a.loop = loop;
    animations[name] = std::move(a);
}

AnimatedSprite::AnimatedSprite(std::string name) : Node2D(std::move(name)) {
    set_process(true);
}

const SpriteFrames::Animation* AnimatedSprite::current() const {
    auto it = frames_.animations.find(animation_);
    return it == frames_.animations.end() ? nullptr : &it->second;
}

void AnimatedSprite::play(const std::string& animation) {
    if (!animation.empty() && animation != animation_) {
        set_animation(animation);
    } else if (playing_) {
        return;
    }
    playing_ = true;
}

void AnimatedSprite::set_animation(const std::string& a) {
    if (a == animation_) {
        return;
    }
    // The name isn't checked: with no such animation current() returns null and nothing is drawn.
    animation_ = a;
    frame_ = 0;
    elapsed_ = 0.0;
    frame_changed.emit();
}

void AnimatedSprite::set_frame(int f) {
    const auto* anim = current();
    int count = anim ? static_cast<int>(anim->frames.size()) : 0;
    frame_ = count > 0 ? std::clamp(f, 0, count - 1) : 0;
    elapsed_ = 0.0;
    frame_changed.emit();
}

TextureRef AnimatedSprite::current_texture() const {
    const auto* anim = current();
    if (!anim || anim->frames.empty()) {
        return nullptr;
    }
    // The modulo covers a list that became shorter after frame_ was set: frame 5 of 4 pictures
    // shows picture 1.
    return anim->frames[static_cast<std::size_t>(frame_) % anim->frames.size()];
}

void AnimatedSprite::_process(double delta) {
    const auto* anim = current();
    if (!playing_ || !anim || anim->frames.empty() || anim->fps <= 0.0f) {
        return;
    }
    elapsed_ += delta * speed_scale_;
    const double step = 1.0 / anim->fps;
    // A long delta crosses several frames: at 5 fps a step is 0.2 s, so 0.5 s advances two frames
    // and leaves 0.1 s. A listener can end the loop by calling stop().
    while (elapsed_ >= step && playing_) {
        elapsed_ -= step;
        // Careful: a listener below may change the animations; look it up again.
        anim = current();
        if (!anim || anim->frames.empty()) {
            return;
        }
        const int count = static_cast<int>(anim->frames.size());
        if (frame_ + 1 < count) {
            ++frame_;
            frame_changed.emit();
        } else if (anim->loop) {
            frame_ = 0;
            frame_changed.emit();
            animation_finished.emit();
        } else {
            // Cleared before the signal, so a listener that calls play() with another animation
            // isn't overruled.
            playing_ = false;
            animation_finished.emit();
        }
    }
}

void AnimatedSprite::_draw(Canvas& canvas) {
    TextureRef tex = current_texture();
    if (!tex) {
        return;
    }
    Vec2 s = tex->get_size();
    Vec2 pos = centered_ ? offset_ - s * 0.5f : offset_;
    canvas.draw_texture_rect(tex, Rect2{pos, s}, false, colors::WHITE, flip_h_, flip_v_);
}

}  // namespace kv
