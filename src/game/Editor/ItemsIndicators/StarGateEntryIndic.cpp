/*
 * Lets the player link a stargate entry to an exit by dragging a handle onto it, and draws the
 * link as a line. on_grab starts and ends the drag and _input moves the handle in between; a drop
 * on an exit goes to connect_node, any other drop to reset_handle_pos. While linked, the exit's
 * signals keep the line up to date and the handle is hidden; a tap on the line undoes the link. A
 * saved link is a path that apply_record keeps and load_exit resolves, which needs the exit to be
 * in the tree already.
 */
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Line2D.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/Editor/ItemsIndicators/Handle.h"
#include "game/Editor/ItemsIndicators/StargateExitIndic.h"

namespace kv {

namespace {
constexpr Vec2 HANDLE_REST{0.0f, -70.0f};
constexpr double SPRING_BACK = 0.5;
constexpr double SHAKE = 0.8;
}  // namespace

StarGateEntryIndic::StarGateEntryIndic(std::string name)
    : Indicator(std::move(name), LevelItemKind::SGE, "Assets/Imgs/StarGate/swirl_entry.png") {
    auto* line = make_child<Line2D>("Link");
    line->set_width(6.0f);
    line->set_default_color(Color::hex(0x3399ff, 0.8f));
    auto* handle = make_child<Handle>("Handle");
    handle->set_position(HANDLE_REST);
    handle->grab.connect(sigc::mem_fun(*this, &StarGateEntryIndic::on_grab));
    make_child<Tween>("Tween");
    set_process_input(true);
}

Handle* StarGateEntryIndic::get_handle() const {
    return get_node_as<Handle>("Handle");
}

Line2D* StarGateEntryIndic::get_line() const {
    return get_node_as<Line2D>("Link");
}

Tween* StarGateEntryIndic::get_tween() const {
    return get_node_as<Tween>("Tween");
}

void StarGateEntryIndic::enter_canvas() {
    Indicator::enter_canvas();
    // The handle stays off until select turns it on. Its position at this moment is the place
    // reset_handle_pos later springs back to.
    get_handle()->takes_touches = false;
    initial_handle_pos = get_handle()->get_position();
}

void StarGateEntryIndic::on_grab(bool state) {
    if (state) {
        handle_local_event = true;
        // Remembers where within the handle it was grabbed, so that the handle does not jump to
        // centre itself under the pointer on the first drag.
        initial_click_position =
            get_handle()->to_local(canvas_point(get_tree()->input().pointer_position()));
        return;
    }
    handle_local_event = false;
    const Vec2 at = canvas_point(get_tree()->input().pointer_position());
    // The first exit that accepts the drop point gets the link and ends the search; with none, the
    // handle springs back.
    for (Node* node : get_tree()->get_nodes_in_group("stargate_exit")) {
        auto* exit = dynamic_cast<StargateExitIndic*>(node);
        if (exit && exit->process_handle_movement(true, at)) {
            connect_node(exit);
            return;
        }
    }
    reset_handle_pos();
}

void StarGateEntryIndic::_input(InputEvent& event) {
    // The held handle follows every drag before anything else sees it.
    const bool drag = event.type == InputEvent::Type::TouchDrag ||
                      (event.type == InputEvent::Type::MouseMotion &&
                       get_tree()->input().is_action_pressed("Click"));
    if (handle_local_event && drag) {
        event.handled = true;
        const Vec2 at = canvas_point(event.position);
        // Takes off the grab offset: with the handle held at (5, -3) and the pointer at (40, 20)
        // in the entry's frame, the handle goes to (35, 23).
        move_handle(to_local(at) - initial_click_position);
        // During the drag every exit gets the pointer's position and the result is ignored; it
        // counts on release, in on_grab.
        for (Node* node : get_tree()->get_nodes_in_group("stargate_exit")) {
            if (auto* exit = dynamic_cast<StargateExitIndic*>(node)) {
                exit->process_handle_movement(true, at);
            }
        }
    }
    Indicator::_input(event);
}

// The line stops at the handle's rim: at (0, -70) with a radius of 20 it ends at (0, -50). With
// the centre closer than the radius the line shrinks to a point, and the length check avoids
// dividing by zero.
void StarGateEntryIndic::move_handle(Vec2 position) {
    Handle* handle = get_handle();
    handle->set_position(position);
    const float length = position.length();
    const float near_edge = std::max(0.0f, length - handle->get_radius());
    const Vec2 end = length > 0.0f ? position * (near_edge / length) : Vec2{};
    get_line()->set_points({Vec2{}, end});
}

void StarGateEntryIndic::connect_node(StargateExitIndic* exit) {
    exit->process_handle_movement(false, {});
    // Drops the links to a previous exit first, so that just the new one can redraw or reset the
    // line.
    exit_updated_.disconnect();
    exit_removed_.disconnect();
    connected_sgex = NodeRef<StargateExitIndic>(exit);
    exit_updated_ = exit->updated.connect(sigc::mem_fun(*this, &StarGateEntryIndic::update_line));
    exit_removed_ =
        exit->removed.connect(sigc::mem_fun(*this, &StarGateEntryIndic::on_exit_removed));
    update_line();
    // A linked entry has no use for the handle: the link is undone by tapping the line, and
    // reset_handle_pos then shows the handle again.
    get_handle()->takes_touches = false;
    get_handle()->hide();
}

// The spring-back animation is for an entry that stays in the tree. One that is leaving it just
// forgets the link and starts no tween.
void StarGateEntryIndic::on_exit_removed(Indicator* /*exit*/) {
    if (is_inside_tree() && !is_queued_for_deletion()) {
        reset_handle_pos();
    } else {
        exit_updated_.disconnect();
        exit_removed_.disconnect();
        connected_sgex = {};
    }
}

void StarGateEntryIndic::update_line() {
    StargateExitIndic* exit = connected_sgex.get();
    if (exit == nullptr) {
        return;
    }
    // The line's points are in the entry's frame, so the offset is turned back by the entry's
    // rotation: an exit 100 to the right of an entry turned by 90 degrees gives (0, -100).
    const Vec2 to_exit =
        (exit->get_global_position() - get_global_position()).rotated(-get_global_rotation());
    get_line()->set_points({Vec2{}, to_exit});
}

void StarGateEntryIndic::reset_handle_pos() {
    // The link goes before the animation starts; otherwise a moving exit would redraw the line
    // while move_handle is drawing it.
    exit_updated_.disconnect();
    exit_removed_.disconnect();
    connected_sgex = {};
    Handle* handle = get_handle();
    handle->show();
    Tween* tween = get_tween();
    tween->remove_all();
    tween->interpolate_method<Vec2>(
        this, [this](Vec2 p) { move_handle(p); }, handle->get_position(), initial_handle_pos,
        SPRING_BACK, Trans::Elastic, Ease::Out);
    // The handle can be grabbed again once the spring-back has run its half second, so a new drag
    // does not compete with the tween.
    tween->interpolate_callback(this, SPRING_BACK, [this] { get_handle()->takes_touches = true; });
    tween->start();
}

void StarGateEntryIndic::shake_handle() {
    Handle* handle = get_handle();
    const Vec2 rest = handle->get_position();
    Tween* tween = get_tween();
    // Starts 15 degrees round the entry's origin and swings back to where the handle was: from a
    // rest at (0, -70) it begins near (18, -68). The line swings along because move_handle draws
    // both.
    tween->interpolate_method<Vec2>(
        this, [this](Vec2 p) { move_handle(p); },
        rest.rotated(static_cast<float>(std::numbers::pi / 12.0)), rest, SHAKE, Trans::Elastic,
        Ease::Out);
    tween->start();
}

void StarGateEntryIndic::on_touch(InputEvent& touch) {
    if (is_linked() && touch.finger == 0 && touch.type == InputEvent::Type::TouchPress) {
        const std::vector<Vec2>& points = get_line()->get_points();
        if (points.size() == 2) {
            const Vec2 end = points[1];
            const float angle = std::atan2(end.y, end.x);
            // Turns the tap by the line's angle so that the line lies along the x axis and the
            // test becomes a plain rectangle. For a line to (0, 100), a tap at (3, 40) becomes
            // (40, -3): 40 along the line, 3 beside it.
            const Vec2 p = to_local(canvas_point(touch.position)).rotated(-angle);
            if (p.x >= 0.0f && p.x < end.length() && std::fabs(p.y) <= LINE_TAP_HALF_WIDTH) {
                touch.handled = true;
                reset_handle_pos();
            }
        }
    }
    Indicator::on_touch(touch);
}

bool StarGateEntryIndic::is_linked() const {
    // An exit on its way out (removed this frame) no longer counts as a link.
    const StargateExitIndic* exit = connected_sgex.get();
    return exit != nullptr && !exit->is_queued_for_deletion();
}

void StarGateEntryIndic::select() {
    Indicator::select();
    // The handle answers touches while the entry is selected and unlinked; unselect turns it off
    // in either case.
    if (!is_linked()) {
        get_handle()->takes_touches = true;
    }
}

void StarGateEntryIndic::unselect() {
    Indicator::unselect();
    get_handle()->takes_touches = false;
    log_debug("unselecting stargate");
}

void StarGateEntryIndic::move_to_mouse() {
    Indicator::move_to_mouse();
    update_line();
}

void StarGateEntryIndic::rotate_to_mouse() {
    Indicator::rotate_to_mouse();
    // The line lies in the entry's frame: turned with it, it would miss the exit.
    update_line();
}

void StarGateEntryIndic::things_changed() {
    Indicator::things_changed();
    // Covers changes of the entry itself; those of the exit arrive through its updated signal.
    // Without a link update_line does nothing, so the call needs no check.
    update_line();
}

void StarGateEntryIndic::load_exit() {
    if (!exit_path) {
        return;
    }
    // Only an exit of the same canvas: a stored path never reaches beyond the items.
    const Node* container = get_parent();
    // An entry can sit inside another item, so this climbs past all enclosing indicators to the
    // node that holds the items.
    while (dynamic_cast<const Indicator*>(container) != nullptr) {
        container = container->get_parent();
    }
    auto* exit = get_node_as<StargateExitIndic>(NodePath(*exit_path));
    if (exit && container && container->is_a_parent_of(exit)) {
        connect_node(exit);
    }
}

ItemRecord StarGateEntryIndic::to_record() const {
    ItemRecord r = Indicator::to_record();
    // An exit already queued for deletion is not written. The path is relative to this entry,
    // which is how load_exit looks it up.
    if (is_linked()) {
        r.exit_path = get_path_to(connected_sgex.get());
    }
    return r;
}

void StarGateEntryIndic::apply_record(const ItemRecord& record) {
    // Just keeps the path; the exit may not exist yet, so load_exit makes the link later.
    exit_path = record.exit_path;
}

}  // namespace kv
