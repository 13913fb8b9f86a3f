/*
 * Builds a static overlay in its constructor: a full-screen root holding a strip at the bottom
 * edge, with the banner picture stretched over it. Root, strip and banner ignore the mouse, so
 * presses reach the controls underneath.
 */
#include "game/UI/AdPlaceholder.h"

#include "engine/ui/ColorRect.h"
#include "engine/ui/Control.h"
#include "engine/ui/TextureRect.h"
#include "game/Global/UITheme.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

/// Above the popups layer: a real banner covers everything the game draws.
constexpr int LAYER = 60;

// The strip's top and bottom are both anchored at 1, so the top margin of -HEIGHT lifts its upper
// edge 87 units above the bottom.
constexpr LayoutElement LAYOUT[] = {
    {"Strip", {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -AdPlaceholder::HEIGHT, 0.0f, 0.0f}},
    {"Strip/Banner", {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
};

}  // namespace

AdPlaceholder::AdPlaceholder() : CanvasLayer("AdPlaceholder") {
    set_layer(LAYER);
    auto* root = make_child<Control>("Root");
    root->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    root->set_mouse_filter(MouseFilter::Ignore);
    auto* strip = root->make_child<ColorRect>("Strip", UITheme::get().track);
    strip->set_mouse_filter(MouseFilter::Ignore);
    auto* banner = strip->make_child<TextureRect>("Banner");
    banner->set_texture(std::string("Assets/Imgs/Ads/banner.png"));
    banner->set_expand(true);
    banner->set_mouse_filter(MouseFilter::Ignore);
    Layout::apply(*root, LAYOUT);
}

}  // namespace kv
