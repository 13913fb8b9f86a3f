#pragma once

#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

/// A black hole on the canvas: its mass (slider) sizes it by the body's own
/// rule, radius 30 × (|mass| ÷ 100 + 1)^0.4; the anti-matter check box shows
/// the sign and the level's anti-matter picture, and never changes the size.
class BlackHoleIndic : public Indicator {
  public:
    static constexpr double DEFAULT_RADIUS = 30.0;
    static constexpr const char* PICTURE = "Assets/Imgs/Massive/black_hole.png";
    static constexpr const char* ANTI_MATTER_PICTURE = "Assets/Imgs/Massive/anti_matter_hole.png";

    explicit BlackHoleIndic(std::string name = "BlackHole");

    double mass = 100.0;
    bool anti_matter = false;
    double get_item_radius() const override { return radius; }
    double radius = DEFAULT_RADIUS;

    void set_mass(double v);
    void set_anti_matter(bool on);
    void update_texture();

    ItemRecord to_record() const override;
    void apply_record(const ItemRecord& record) override;

  protected:
    void enter_canvas() override;
    void fill_panel() override;
};

}  // namespace kv
