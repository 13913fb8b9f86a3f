/*
 * Draws an exit as two sprites of one picture: "Image", which stays visible, and the tinted
 * "Sprite" over it, shown only as a highlight. A dragged handle reports its position to
 * process_handle_movement, which switches the highlight and the selection square and tells whether
 * the exit was hit.
 */
#include "game/Editor/ItemsIndicators/StargateExitIndic.h"

#include "engine/render/Sprite.h"

namespace kv {

StargateExitIndic::StargateExitIndic(std::string name)
    : StargateExitIndic(std::move(name), LevelItemKind::SGEX1,
                        "Assets/Imgs/StarGate/swirl_exit.png") {}

StargateExitIndic::StargateExitIndic(std::string name, LevelItemKind kind,
                                     const std::string& picture)
    : Indicator(std::move(name), kind, picture) {
    add_to_group("stargate_exit");
    // The picture players see; "Sprite" (same picture) becomes the hover highlight.
    auto image = std::make_unique<Sprite>("Image", picture);
    add_child(std::move(image));
    // The first child draws beneath its later siblings, so the highlight covers the picture.
    move_child(find_child("Image"), 0);
    get_sprite()->set_modulate(Color::hex(0x3399ff, 0.8f));
    get_sprite()->hide();
}

bool StargateExitIndic::process_handle_movement(bool pressed, Vec2 canvas_point) {
    Sprite* sprite = get_sprite();
    Sprite* square = get_selection_square();
    // A call with `pressed` false never hits, so it clears the highlight wherever the point lies.
    const bool over = pressed && sprite->get_rect().has_point(to_local(canvas_point));
    if (over) {
        if (square) {
            square->hide();
        }
        sprite->show();
        return true;
    }
    if (square) {
        square->set_visible(selected);
        square->set_modulate(Color::hex(0x3399ff, 0.5f));
    }
    sprite->hide();
    return false;
}

}  // namespace kv
