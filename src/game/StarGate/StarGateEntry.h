#pragma once

#include <sigc++/sigc++.h>

#include <string>

#include "engine/core/Color.h"
#include "engine/physics/KinematicBody2D.h"
#include "engine/scene/NodePath.h"
#include "game/Documents/RecordedBody.h"
#include "game/Massive/Freezable.h"
#include "game/Player/CraftContact.h"

namespace kv {

class GatePairMark;

class DefaultPlayer;
class StarGateExit;

/// The entry of a star gate: a solid body (moved only by its owner, e.g. an
/// orbiting system) that swallows the spacecraft touching it and hands it to
/// the exit at `exit_path` (relative to the entry). Spins 0.01 rad per frame
/// while not frozen. The n-th entry of a level and its exit are tinted with the n-th
/// pair colour. Tagged "stargate". Parts: "CollisionShape2D", "Sprite", "PairMark".
class StarGateEntry : public KinematicBody2D,
                      public CraftContact,
                      public Freezable,
                      public RecordedBody {
  public:
    /// Its exit path (none: an unlinked gate).
    void apply_record(const ItemRecord& item) override;
    static constexpr double SPIN_PER_FRAME = 0.01;
    static constexpr float RADIUS = 32.0f;

    explicit StarGateEntry(std::string name = "StarGateEntry");

    /// The spacecraft entered (tools count the gates a flight uses).
    sigc::signal<void()> swallowed;

    /// The exit this entry sends to; a level setting.
    NodePath exit_path;
    /// 1, or 0 while frozen.
    int spin_factor = 1;

    /// The exit at `exit_path`, or nullptr when there is none.
    StarGateExit* get_exit() const;
    /// The spacecraft touched the entry: restart its exhaust, stop its ticks,
    /// and pass it to the exit (when there is one).
    void on_collision(DefaultPlayer* body) override;
    /// Same as on_collision, for a detection area's body-entered notification.
    void _on_StarGate_body_entered(Node* body);
    void freez() override { spin_factor = 0; }
    void unfreez() override { spin_factor = 1; }

    /// The tint of the `index`-th gate pair of a level (the palette repeats).
    static Color pair_color(int index);

    void _ready() override;
    void _process(double delta) override;

  private:
    void colour_pair();

    GatePairMark* mark_ = nullptr;  // a part, freed with the gate
};

}  // namespace kv
