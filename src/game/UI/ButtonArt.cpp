/*
 * Derives the picture paths of a button's three states from one stem: "ui/play" with "pressed"
 * becomes "Assets/Imgs/ui/play_pressed.png".
 */
#include "game/UI/ButtonArt.h"

#include "engine/ui/TextureButton.h"

namespace kv {

std::string ButtonArt::picture(const std::string& stem, const char* state) {
    return "Assets/Imgs/" + stem + "_" + state + ".png";
}

void ButtonArt::dress(TextureButton& button, const std::string& stem) {
    button.set_normal_texture(picture(stem, "normal"));
    button.set_pressed_texture(picture(stem, "pressed"));
    button.set_disabled_texture(picture(stem, "disabled"));
    button.set_expand(true);
    button.set_keep_aspect(true);
}

}  // namespace kv
