#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node2D.h"

namespace kv {

/// A line of text centred on the node's position (design units), used for the
/// level's countdown number and short notices.
class LevelText : public Node2D {
  public:
    explicit LevelText(std::string name = "Label") : Node2D(std::move(name)) {}

    void set_text(std::string text) { text_ = std::move(text); }
    const std::string& get_text() const { return text_; }
    void set_font_size(float size) { size_ = size; }
    void set_color(Color color) { color_ = color; }

    void _draw(Canvas& canvas) override;

  private:
    std::string text_;
    float size_ = 160.0f;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace kv
