#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>

namespace kv {

class Aimer;

/// What the top bar asks of the level it sits in (Level is one).
class HudLevel {
  public:
    virtual ~HudLevel() = default;
    /// Emitted at the moment of a win, with the stars earned.
    virtual sigc::signal<void(std::int64_t)>& hud_won() = 0;
    /// The level's aimer ("SpaceShip/Aimer"), or nullptr while there is none.
    virtual Aimer* hud_aimer() const = 0;
    virtual bool hud_hint_active() const = 0;
    /// Shows the level's hint.
    virtual void show_hint() = 0;
};

}  // namespace kv
