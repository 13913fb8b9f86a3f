#pragma once

#include "engine/ui/Container.h"

namespace kv {

/// Lines its children up in a column (vertical) or a row, each at its
/// minimum size along the line plus a share of the room left (for children
/// with the EXPAND size flag, by stretch ratio), `separation` apart. Across
/// the line children fill the box unless their size flags shrink them.
/// Without expanding children the line sits by `alignment`.
class BoxContainer : public Container {
  public:
    enum class Alignment { Begin, Center, End };

    BoxContainer(bool vertical, std::string name);

    bool is_vertical() const { return vertical_; }
    float get_separation() const { return separation_; }
    void set_separation(float s);
    Alignment get_alignment() const { return alignment_; }
    void set_alignment(Alignment a);

    Vec2 get_minimum_size() const override;

  protected:
    void _sort() override;

  private:
    bool vertical_;
    float separation_ = 12.0f;
    Alignment alignment_ = Alignment::Begin;
};

/// A column of controls.
class VBoxContainer : public BoxContainer {
  public:
    explicit VBoxContainer(std::string name = "VBoxContainer")
        : BoxContainer(true, std::move(name)) {}
};

/// A row of controls.
class HBoxContainer : public BoxContainer {
  public:
    explicit HBoxContainer(std::string name = "HBoxContainer")
        : BoxContainer(false, std::move(name)) {}
};

}  // namespace kv
