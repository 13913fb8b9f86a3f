#pragma once

#include <string>

namespace kv {

class TextureButton;

/// Our button pictures come in threes: "<stem>_normal", "<stem>_pressed" and
/// "<stem>_disabled" under the art folder ("ui/home" → art/ui/home_normal.svg …).
class ButtonArt {
  public:
    /// Gives `button` the three pictures of `stem`, drawn to fill its rectangle.
    static void dress(TextureButton& button, const std::string& stem);
    /// The picture name of one state ("normal", "pressed", "disabled").
    static std::string picture(const std::string& stem, const char* state);
};

}  // namespace kv
