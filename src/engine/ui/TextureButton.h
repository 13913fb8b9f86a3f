#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"

namespace kv {

/// A button drawn with pictures: normal, pressed and disabled (by picture
/// name, e.g. "Assets/Imgs/Buttons/pause_normal.png"). A missing pressed or
/// disabled picture is drawn as the normal one, darkened or greyed. Without
/// `expand` the button has the normal picture's natural size; with it the
/// picture fills the rectangle (keeping its aspect when `keep_aspect`).
class TextureButton : public BaseButton {
  public:
    explicit TextureButton(std::string name = "TextureButton");

    void set_normal_texture(const std::string& picture);
    void set_normal_texture(TextureRef texture);
    void set_pressed_texture(const std::string& picture);
    void set_pressed_texture(TextureRef texture);
    void set_disabled_texture(const std::string& picture);
    void set_disabled_texture(TextureRef texture);
    const TextureRef& get_normal_texture() const { return normal_; }
    const TextureRef& get_pressed_texture() const { return pressed_tex_; }
    const TextureRef& get_disabled_texture() const { return disabled_tex_; }

    bool get_expand() const { return expand_; }
    void set_expand(bool expand);
    bool get_keep_aspect() const { return keep_aspect_; }
    void set_keep_aspect(bool keep) { keep_aspect_ = keep; }
    bool is_flipped_h() const { return flip_h_; }
    void set_flip_h(bool f) { flip_h_ = f; }

    /// The picture for the current state and the tint it is drawn with.
    const TextureRef& current_texture(Color* tint = nullptr) const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    TextureRef normal_;
    TextureRef pressed_tex_;
    TextureRef disabled_tex_;
    bool expand_ = false;
    bool keep_aspect_ = false;
    bool flip_h_ = false;
};

}  // namespace kv
