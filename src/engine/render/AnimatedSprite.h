#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// Named animations, each a list of pictures shown at `fps`, looping or not.
struct SpriteFrames {
    struct Animation {
        std::vector<TextureRef> frames;
        float fps = 5.0f;
        bool loop = true;
    };
    std::map<std::string, Animation> animations;

    /// Adds (or replaces) an animation from picture names.
    void add_animation(const std::string& name, const std::vector<std::string>& pictures,
                       float fps = 5.0f, bool loop = true);
    bool has_animation(const std::string& name) const { return animations.count(name) != 0; }
};

/// Shows the frames of one animation of its SpriteFrames, advancing while
/// playing (in `_process`). Centred on its position like Sprite. A non-looping
/// animation stops on its last frame and sends `animation_finished`; a looping
/// one sends it at each wrap.
class AnimatedSprite : public Node2D {
  public:
    explicit AnimatedSprite(std::string name = "AnimatedSprite");

    SpriteFrames& get_sprite_frames() { return frames_; }
    void set_sprite_frames(SpriteFrames f) { frames_ = std::move(f); }

    /// Starts `animation` (or the current one when empty) from its first frame
    /// unless it is already playing.
    void play(const std::string& animation = "");
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    const std::string& get_animation() const { return animation_; }
    void set_animation(const std::string& a);
    int get_frame() const { return frame_; }
    void set_frame(int f);
    float get_speed_scale() const { return speed_scale_; }
    void set_speed_scale(float s) { speed_scale_ = s; }
    bool is_centered() const { return centered_; }
    void set_centered(bool c) { centered_ = c; }
    Vec2 get_offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    void set_flip_h(bool f) { flip_h_ = f; }
    void set_flip_v(bool f) { flip_v_ = f; }

    /// The picture shown now, or nullptr.
    TextureRef current_texture() const;

    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

    sigc::signal<void()> animation_finished;
    sigc::signal<void()> frame_changed;

  private:
    const SpriteFrames::Animation* current() const;

    SpriteFrames frames_;
    std::string animation_ = "default";
    int frame_ = 0;
    double elapsed_ = 0.0;
    bool playing_ = false;
    float speed_scale_ = 1.0f;
    bool centered_ = true;
    Vec2 offset_;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace kv
