#pragma once

#include "engine/scene/CanvasLayer.h"

namespace kv {

/// Debug builds: where a banner would stand, drawn at the bottom edge over every screen
/// (the banner picture on a dark strip, 87 design units high), so layouts can be checked
/// against a banner without an ad network. The template "UI/AdPlaceholder".
class AdPlaceholder : public CanvasLayer {
  public:
    static constexpr float HEIGHT = 87.0f;

    AdPlaceholder();
};

}  // namespace kv
