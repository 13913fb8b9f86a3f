#pragma once

#include "engine/ui/Container.h"

namespace kv {

/// Places its children in rows of `columns` cells, left to right and top to
/// bottom. Each column is as wide as its widest child's minimum, each row as
/// tall as its tallest; children fill their cells unless their size flags
/// shrink them.
class GridContainer : public Container {
  public:
    explicit GridContainer(std::string name = "GridContainer");

    int get_columns() const { return columns_; }
    /// At least 1.
    void set_columns(int columns);
    float get_h_separation() const { return h_sep_; }
    float get_v_separation() const { return v_sep_; }
    void set_separation(float h, float v);

    Vec2 get_minimum_size() const override;

  protected:
    void _sort() override;

  private:
    void measure(std::vector<float>& widths, std::vector<float>& heights) const;

    int columns_ = 1;
    float h_sep_ = 12.0f;
    float v_sep_ = 12.0f;
};

}  // namespace kv
