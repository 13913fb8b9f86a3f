/*
 * Creates the greeting, the target arrow and both tutorials, and links the tutorials through
 * signals so that the second follows the first. Once in the tree, it finds the target and
 * recomputes the arrow's position every frame, while the animation moves only the arrow's offset.
 * The two motions therefore add up instead of overwriting each other.
 */
#include "game/Levels/Tutorials/FirstLevelTutorial.h"

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/Global/UITheme.h"
#include "game/Levels/Level.h"
#include "game/Levels/Tutorials/Tutorial1.h"
#include "game/Levels/Tutorials/Tutorial2.h"
#include "game/Massive/MassiveCore.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

/// Between the target and the craft, clear of the dialog under the HUD.
constexpr LayoutElement GREETING = {"Tutorial0", {0.0f, 0.5f, 1.0f, 0.5f}, {0, 260, 0, 340}};
/// The arrow's tip stays this far above the target's surface while it bobs.
constexpr float ARROW_GAP = 70.0f;
constexpr float ARROW_BOB = 24.0f;

}  // namespace

FirstLevelTutorial::FirstLevelTutorial() : Node2D("FirstLevelTutorial") {
    auto* intro = make_child<Label>(GREETING.path, "Fly to the planet!");
    intro->set_style(UITheme::get().title);
    intro->set_align(HAlign::Center);
    Layout::place(*intro, GREETING);

    auto* arrow = make_child<Sprite>("TargetArrow", "Assets/Imgs/Tutorial/arrow.png");
    // Stays hidden until _ready() has found a target to point at.
    arrow->hide();
    auto* player = make_child<AnimationPlayer>("AnimationPlayer");
    auto bob = std::make_shared<Animation>(1.0, true);
    // One looping second: the offset goes from 0 down to ARROW_BOB at 0.5 s and back to 0, so the
    // loop joins without a jump.
    bob->add_value_track("TargetArrow", &Sprite::set_offset)
        .key(0.0, Vec2{}, Trans::Quad, Ease::InOut)
        .key(0.5, Vec2{0.0f, ARROW_BOB}, Trans::Quad, Ease::InOut)
        .key(1.0, Vec2{});
    player->add_animation(ARROW_ANIMATION, bob);

    auto* first = make_child<Tutorial1>();
    auto* second = make_child<Tutorial2>();
    // Connected during construction, before either tutorial can emit or receive anything.
    first->finished.connect(sigc::mem_fun(*second, &Tutorial2::_on_Tutorial1_finished));
    first->skipped.connect(sigc::mem_fun(*second, &Tutorial2::_on_Tutorial1_skip));
}

void FirstLevelTutorial::_ready() {
    Node2D::_ready();
    // The bodies have entered the tree by now; this layer draws in screen space.
    const std::vector<Node*> targets = get_tree()->get_nodes_in_group("target");
    // With several nodes in the group, the first one is used. With none, the arrow stays hidden
    // and the tutorials still run.
    target_ = targets.empty() ? nullptr : dynamic_cast<Node2D*>(targets.front());
    auto* arrow = get_node_as<Sprite>("TargetArrow");
    if (!target_.get() || !arrow) {
        return;
    }
    point_arrow();
    arrow->show();
    set_process(true);
    // Tutorial1 frees it when its demonstration ends.
    if (auto* player = get_node_as<AnimationPlayer>("AnimationPlayer")) {
        player->play(ARROW_ANIMATION);
    }
}

void FirstLevelTutorial::_process(double delta) {
    Node2D::_process(delta);
    point_arrow();
}

void FirstLevelTutorial::point_arrow() {
    const Node2D* target = target_.get();
    auto* arrow = get_node_as<Sprite>("TargetArrow");
    // Also the normal case after Tutorial1 has freed the arrow, while this node keeps processing.
    if (!target || !arrow) {
        return;
    }
    Vec2 at = target->get_global_position();
    // The nearest Level above converts the world position to this layer's coordinates; without
    // one, the world position is used as it is.
    for (Node* n = get_parent(); n; n = n->get_parent()) {
        if (auto* running = dynamic_cast<Level*>(n)) {
            at = running->tutorial_position(at);
            break;
        }
    }
    const auto* body = dynamic_cast<const MassiveCore*>(target);
    const float radius = body ? static_cast<float>(body->get_radius()) : 0.0f;
    const float half = arrow->get_rect().size.y / 2.0f;
    // Leaves room for the bob and half the picture. With radius 100 and a picture 80 high, the
    // arrow sits 100 + 70 + 24 + 40 = 234 above the centre, so at the lowest bob its tip is still
    // 70 above the surface.
    arrow->set_position(at - Vec2{0.0f, radius + ARROW_GAP + ARROW_BOB + half});
}

}  // namespace kv
