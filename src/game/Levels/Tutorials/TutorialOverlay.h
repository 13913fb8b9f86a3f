#pragma once

#include <string>

#include "engine/core/Vec2.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/NodeId.h"

namespace kv {

class Aimer;
class Button;
class Level;
class Panel;
class Sprite;
class Tween;

/// Common ground of the overlays a built-in level shows over its play: finding
/// the running level and its aimer (the craft arrives after the overlay has
/// started, so callers poll), the finger picture, the animator and a small
/// dialog with two buttons. Lives in the level's "UI" layer, so its
/// coordinates are screen coordinates.
class TutorialOverlay : public Node2D {
  public:
    /// Seconds between two looks for the craft.
    static constexpr double SEARCH_PERIOD = 0.1;
    /// The fingertip sits this far right and below the finger node's position.
    static constexpr Vec2 FINGER_TIP{64.0f, 20.0f};

    explicit TutorialOverlay(std::string name);

    /// The running level: UIHandler's current scene when it is a level, else
    /// the level this overlay is part of.
    Level* level() const;
    /// The level's "SpaceShip/Aimer", or nullptr while there is none.
    Aimer* find_aimer() const;

  protected:
    Tween* animator() const;
    /// Adds the finger picture "Finger" (hidden).
    Sprite* make_finger();
    Sprite* finger() const;
    void set_finger_pressed(bool pressed) const;
    /// Adds "DialogWindow" with `text` and the buttons "PlayTutorial" and "Skip".
    Panel* make_dialog(const std::string& text);
    Button* dialog_button(const std::string& name) const;
    /// Adds a text panel of `name` at the top of the screen.
    Panel* make_note(const std::string& name, const std::string& text);
    void click() const;
    /// Slides the aimer's external drag vector to `to`.
    void slide_drag(Vec2 to, double duration) const;
    void slide_finger(Vec2 to, double duration) const;

    NodeRef<Aimer> aimer_;
};

}  // namespace kv
