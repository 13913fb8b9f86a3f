#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"

namespace kv {

/// What is held now: the "Click" action and the last pointer position. Fed by
/// the scene tree with every event before dispatch; "just pressed/released"
/// mean "during the current frame".
class InputState {
  public:
    void feed(const InputEvent& e, std::uint64_t frame);

    bool is_action_pressed(const std::string& action) const;
    bool is_action_just_pressed(const std::string& action) const;
    bool is_action_just_released(const std::string& action) const;
    /// Last pointer position in viewport design units.
    Vec2 pointer_position() const { return pointer_; }
    void set_frame(std::uint64_t frame) { frame_ = frame; }

  private:
    bool click_held_ = false;
    std::uint64_t click_pressed_frame_ = UINT64_MAX;
    std::uint64_t click_released_frame_ = UINT64_MAX;
    std::uint64_t frame_ = 0;
    Vec2 pointer_;
};

}  // namespace kv
