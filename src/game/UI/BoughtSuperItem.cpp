/*
 * Builds the picture, the count label and two animations in the constructor, then fills in picture
 * and count in `_ready` from the store's entry for `super_item_key`. That entry is read only
 * there, so a quantity that changes later does not show on a tile already in place.
 */
#include "game/UI/BoughtSuperItem.h"

#include <cmath>

#include "engine/scene/AnimationPlayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/Global.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"
#include "game/UI/UIAnimations.h"

namespace kv {

namespace {

constexpr LayoutElement LAYOUT[] = {
    {"BG", {0, 0, 1, 1}, {4, 4, -4, -4}},
    {"Label", {1, 1, 1, 1}, {-70, -44, -2, 0}},
};

}  // namespace

BoughtSuperItem::BoughtSuperItem() : Control("BoughtSuperItem") {
    set_custom_minimum_size({SIZE, SIZE});
    set_size({SIZE, SIZE});
    set_mouse_filter(MouseFilter::Ignore);
    bg_ = make_child<TextureRect>("BG");
    bg_->set_expand(true);
    bg_->set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
    label_ = make_child<Label>("Label");
    label_->set_style(UITheme::get().number);
    label_->set_align(HAlign::Right);
    Layout::apply(*this, LAYOUT);
    player_ = UIAnimations::add_player(*this, "AnimationPlayer", *this);
    // The path "." in both animations is resolved from this root, one step above the player, so
    // the whole tile moves.
    player_->set_root_node(NodePath(".."));
    player_->add_animation("BuyItem", UIAnimations::pulse(".", 1.25f, 0.45, false));
    player_->add_animation("NewItem", UIAnimations::pop_in(".", 0.5));
}

void BoughtSuperItem::_ready() {
    Control::_ready();
    Global* global = Global::of(*this);
    const Json* owned = global ? global->game_state.get_owned_super_item(super_item_key) : nullptr;
    // Without a Global or an owned entry the tile stays in place, but with neither picture nor
    // count.
    if (!owned) {
        return;
    }
    bg_->set_texture("Assets/Imgs/SpecialItems/" + owned->value("thumb", std::string()) + ".png");
    // A missing "qte" counts as 0, and fractions are dropped: 2.7 shows as 2.
    const double qte = owned->value("qte", 0.0);
    label_->set_text(std::to_string(static_cast<long long>(std::floor(qte))));
}

void BoughtSuperItem::play_anim() {
    player_->play("BuyItem");
}

void BoughtSuperItem::play_new_item() {
    player_->play("NewItem");
}

const std::string& BoughtSuperItem::get_label_text() const {
    return label_->get_text();
}

}  // namespace kv
