#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace kv {

/// A picture in a rectangle. Without `expand` its minimum size is the
/// picture's natural size. The stretch mode says how the picture fills the
/// rectangle. Passes the pointer on to its parent control.
class TextureRect : public Control {
  public:
    enum class Stretch {
        Scale,
        Tile,
        Keep,
        KeepCentered,
        KeepAspect,
        KeepAspectCentered,
        KeepAspectCovered
    };

    explicit TextureRect(std::string name = "TextureRect");

    void set_texture(const std::string& picture);
    void set_texture(TextureRef texture);
    const TextureRef& get_texture() const { return texture_; }
    bool get_expand() const { return expand_; }
    void set_expand(bool e);
    Stretch get_stretch_mode() const { return stretch_; }
    void set_stretch_mode(Stretch s) { stretch_ = s; }
    void set_flip_h(bool f) { flip_h_ = f; }
    void set_flip_v(bool f) { flip_v_ = f; }

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

  private:
    TextureRef texture_;
    bool expand_ = false;
    Stretch stretch_ = Stretch::Scale;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace kv
