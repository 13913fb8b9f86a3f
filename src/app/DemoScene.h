#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Sprite;
class Line2D;
class CPUParticles2D;
class Node2D;
class Label;
class Button;
class Control;
class CanvasLayer;

/// The scene shown until the game screens exist: a ringed planet in deep
/// space with a moon and a spacecraft in orbit, the craft's dotted path ahead
/// of it, exhaust and sparkle particles, a title, a button that fires a burst
/// and a slider for the orbit speed. Lays itself out for the design size (any
/// height from 1280 up) and again when it changes.
class DemoScene : public Node {
  public:
    DemoScene();

    void _ready() override;
    void _process(double delta) override;

    /// Angle of the craft on its orbit (radians), for tests.
    double get_orbit_angle() const { return ship_angle_; }
    int get_launch_count() const { return launches_; }

  private:
    void layout();
    void on_play();
    void on_speed(double value);
    void update_path();

    Node2D* world_ = nullptr;
    Sprite* planet_ = nullptr;
    Sprite* ring_ = nullptr;
    Sprite* halo_ = nullptr;
    Sprite* moon_ = nullptr;
    Sprite* ship_ = nullptr;
    Line2D* path_ = nullptr;
    CPUParticles2D* exhaust_ = nullptr;
    CPUParticles2D* sparkles_ = nullptr;
    CPUParticles2D* burst_ = nullptr;
    CanvasLayer* ui_ = nullptr;
    Label* title_ = nullptr;
    Label* subtitle_ = nullptr;
    Label* speed_label_ = nullptr;
    Button* play_ = nullptr;
    Control* slider_ = nullptr;

    double ship_angle_ = -0.6;
    double moon_angle_ = 2.2;
    double speed_ = 0.5;
    int launches_ = 0;
};

}  // namespace kv
