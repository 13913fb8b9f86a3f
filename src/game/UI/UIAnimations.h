#pragma once

#include <memory>
#include <string>

#include "engine/core/Vec2.h"

namespace kv {

class Animation;
class AnimationPlayer;
class Control;
class Node;

/// The small animations the menus share: a pulse that draws the eye, a pop
/// that greets something new and a gentle bob. Each scales or moves the
/// control at `path` (from the player's parent) about its centre; the
/// control's pivot is set by `add_player`.
class UIAnimations {
  public:
    /// One beat up to `peak` times the size and back (looping: an endless beat).
    static std::shared_ptr<Animation> pulse(const std::string& path, float peak, double length,
                                            bool loop);
    /// Grows from nothing past full size and settles.
    static std::shared_ptr<Animation> pop_in(const std::string& path, double length);
    /// An endless slow rise and fall by `height` units from `rest`.
    static std::shared_ptr<Animation> bob(const std::string& path, Vec2 rest, float height,
                                          double length);
    /// Adds an AnimationPlayer named `name` under `parent` and centres the pivot of
    /// `target` so scaling grows it in place.
    static AnimationPlayer* add_player(Node& parent, const std::string& name, Control& target);
};

}  // namespace kv
