/*
 * Runs the slide of a popup's content and the fade of its shade, both on the tween that UIHandler
 * shares. The constructor builds the nodes, _ready() starts the entrance, and slide_out_and_free()
 * reverses the slide and ends the popup. Meanwhile the banner signal can shrink the content at any
 * moment, even in mid-slide.
 */
#include "game/Global/Popup.h"

#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/ColorRect.h"
#include "game/Global/Ads.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"

namespace kv {

Popup::Popup(std::string name) : Control(std::move(name)) {
    set_pause_mode(PauseMode::Process);
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    shade_ = make_child<ColorRect>("Shade", UITheme::get().shade_behind_popup);
    shade_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    content_ = make_child<Control>("Content");
    content_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    content_->set_mouse_filter(MouseFilter::Ignore);
}

Control* Popup::content() const {
    return content_;
}

void Popup::keep_clear_of_banner() {
    const Ads* ads = get_tree() ? Ads::find(*get_tree()) : nullptr;
    const float banner = ads ? static_cast<float>(ads->covered_height()) : 0.0f;
    // Read before the new layout and put back after it, so a running slide goes on from where it
    // was. A banner 100 high gives a bottom margin of -100.
    const Vec2 at = content_->get_position();
    content_->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    content_->set_margins(0.0f, 0.0f, 0.0f, -banner);
    content_->set_position(at);
}

void Popup::_exit_tree() {
    // The slot holds this popup, so it must be cut before the popup goes.
    banner_.disconnect();
    Control::_exit_tree();
}

void Popup::_ready() {
    Control::_ready();
    if (Ads* ads = Ads::find(*get_tree())) {
        banner_ = ads->banner_load_finished.connect([this] { keep_clear_of_banner(); });
        // A banner that loaded earlier sends no signal now, so its height is taken at once.
        if (ads->covered_height() > 0.0) {
            keep_clear_of_banner();
        }
    }
    UIHandler* ui = UIHandler::of(*this);
    Tween* tween = ui ? ui->get_tween() : nullptr;
    if (!slides_in || !tween) {
        return;
    }
    const float height = get_tree()->get_design_size().y;
    const Color shade = shade_->get_color();
    tween->interpolate_property(content_, &Control::set_position, Vec2{0.0f, height}, Vec2{},
                                UIHandler::TRANSLATION_DURATION, Trans::Quad, Ease::Out);
    tween->interpolate_property(shade_, &ColorRect::set_color, shade.with_alpha(0.0f), shade,
                                UIHandler::TRANSLATION_DURATION, Trans::Quad, Ease::Out);
    tween->start();
}

void Popup::slide_out_and_free() {
    UIHandler* ui = UIHandler::of(*this);
    Tween* tween = ui ? ui->get_tween() : nullptr;
    if (!tween || !get_tree()) {
        queue_free();
        return;
    }
    const float height = get_tree()->get_design_size().y;
    // A popup on its way out no longer takes touches.
    set_mouse_filter(MouseFilter::Ignore);
    tween->interpolate_property(content_, &Control::set_position, content_->get_position(),
                                Vec2{0.0f, height}, UIHandler::TRANSLATION_DURATION, Trans::Quad,
                                Ease::In);
    // Runs as long as the slide, so the popup is freed when the content is out.
    tween->interpolate_callback(this, UIHandler::TRANSLATION_DURATION, [this] { queue_free(); });
    tween->start();
}

}  // namespace kv
