#pragma once

#include <array>
#include <memory>

#include "engine/scene/NodeId.h"
#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

class HSlider;
class Line2D;

/// An orbiting system on the canvas: a centre black hole and one or two
/// orbiters, all member items on the system's x axis (they move only along
/// it, by tenth steps, and collide only with each other), with a preview of
/// each orbit and a panel for each orbit's second semi-axis (b), speed,
/// direction and the orbiter's kind, plus Add / Delete of the second orbiter.
///
/// Orbit k's semi-axis along x (a_k) is always |x| of orbiter k; b_k is the
/// player's, except that a circular orbit (b = a) stays circular while its
/// orbiter is dragged. The centre is held at x ≤ 0, and so are the orbiters: a
/// level starts every orbiter at (−a, 0), so that is where the editor shows it (a
/// stored orbiter at +x opens at −x, the same orbit). The kind lists offer the
/// orbiter kinds the player has unlocked.
class OrbitingSystemIndic : public Indicator {
  public:
    /// The panel's height with one orbiter section, and what the second adds.
    static constexpr float PANEL_HEIGHT = 360.0f;
    static constexpr float SECOND_SECTION_HEIGHT = 290.0f;

    explicit OrbitingSystemIndic(std::string name = "OrbitingSystem");

    NodeRef<Indicator> obj_center;
    NodeRef<Indicator> orbiting_obj1;
    NodeRef<Indicator> orbiting_obj2;
    int system_type = 2;
    int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    double velocity_multiplier1 = 10.0, velocity_multiplier2 = 10.0;
    int revolving_direction1 = -1, revolving_direction2 = -1;
    bool b_gui_update = true;

    /// Members made by the conversion, placed under the system when it enters
    /// the canvas (orbiter 2 only for a triple system).
    void hand_over(std::unique_ptr<Indicator> centre, std::unique_ptr<Indicator> orbiter1,
                   std::unique_ptr<Indicator> orbiter2);
    /// Centre, orbiter 1 and (triple systems) orbiter 2.
    std::vector<Indicator*> get_items() const;

    void move_to_mouse() override;
    void rotate_to_mouse() override;

    /// Orbit k (1 or 2): a from the orbiter, the b slider's bounds from a, the preview.
    void redraw_orbit(int k);
    /// The b slider of orbit k moved to v.
    void on_b_slider(int k, double v);
    /// Replaces orbiter k by a new member of `kind` (one the kind table offers as an orbiter).
    void change_orbiter_kind(int k, LevelItemKind kind);
    void add_second_orbiter();
    void delete_second_orbiter();

    Line2D* get_orbit(int k) const;
    HSlider* get_b_slider(int k) const;

    ItemRecord to_record() const override;
    void apply_record(const ItemRecord& record) override;

  protected:
    void enter_canvas() override;
    void fill_panel() override;

  private:
    void adopt(Indicator* member, int slot);
    void on_member_updated(int slot);
    void follow_orbiter(int k);
    void show_second_section(bool on);
    int& a_of(int k) { return k == 1 ? a1 : a2; }
    int& b_of(int k) { return k == 1 ? b1 : b2; }
    NodeRef<Indicator>& slot_ref(int slot);
    void build_panel();
    /// The kind lists: the open orbiter kinds, and each orbiter's own kind.
    void fill_kind_lists();

    std::array<std::unique_ptr<Indicator>, 3> pending_;
    std::array<sigc::connection, 3> select_links_;
    std::array<sigc::connection, 3> update_links_;
};

}  // namespace kv
