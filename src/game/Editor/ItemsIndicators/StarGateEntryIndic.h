#pragma once

#include <optional>
#include <string>

#include "engine/scene/NodeId.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/ItemsIndicators/StargateExitIndic.h"

namespace kv {

class Handle;
class Line2D;
class Tween;

/// A star gate entry on the canvas. Its handle, dragged onto an exit and let
/// go, links the two (the handle hides and a line runs to the exit); a tap on
/// that line, or the exit's removal, unlinks it and the handle springs back.
/// The handle can be taken only while the entry is selected, and again 0.5 s
/// after it sprang back.
class StarGateEntryIndic : public Indicator {
  public:
    static constexpr double RADIUS = 100.0;
    /// Half the width of the band around the link line that unlinks on a press.
    static constexpr float LINE_TAP_HALF_WIDTH = 15.0f;

    explicit StarGateEntryIndic(std::string name = "StarGateEntry");

    NodeRef<StargateExitIndic> connected_sgex;
    /// The stored link to restore when a level is loaded (see load_exit).
    std::optional<std::string> exit_path;
    Vec2 initial_handle_pos;
    Vec2 initial_click_position;
    bool handle_local_event = false;
    double get_item_radius() const override { return radius; }
    double radius = RADIUS;

    void select() override;
    void unselect() override;
    void move_to_mouse() override;
    void rotate_to_mouse() override;
    void things_changed() override;

    /// Links to the exit `exit_path` names, relative to this entry; no item, no link.
    void load_exit();
    /// The reminder that the entry wants a link: the handle wobbles for 0.8 s.
    void shake_handle();
    void connect_node(StargateExitIndic* exit);
    /// Unlinks (when linked) and springs the handle back over 0.5 s.
    void reset_handle_pos();
    void update_line();
    bool is_linked() const;

    Handle* get_handle() const;
    Line2D* get_line() const;

    ItemRecord to_record() const override;
    void apply_record(const ItemRecord& record) override;

    void _input(InputEvent& event) override;

  protected:
    void enter_canvas() override;
    void on_touch(InputEvent& touch) override;

  private:
    void on_grab(bool state);
    void move_handle(Vec2 position);
    void on_exit_removed(Indicator* exit);
    Tween* get_tween() const;

    sigc::connection exit_updated_;
    sigc::connection exit_removed_;
};

}  // namespace kv
