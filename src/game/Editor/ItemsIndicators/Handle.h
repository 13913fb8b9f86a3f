#pragma once

#include <sigc++/sigc++.h>

#include "engine/render/Sprite.h"

namespace kv {

/// The handle of a star gate entry on the canvas: the player drags it onto an
/// exit to link the two. While it takes touches, a first-finger press or
/// release less than 50 units from its centre is its own.
class Handle : public Sprite {
  public:
    static constexpr float GRAB_DISTANCE = 50.0f;

    explicit Handle(std::string name = "Handle");

    /// Pressed (true) or released (false).
    sigc::signal<void(bool)> grab;
    bool takes_touches = false;

    float get_radius() const;
    void _unhandled_input(InputEvent& event) override;
};

}  // namespace kv
