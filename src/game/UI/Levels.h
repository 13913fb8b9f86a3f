#pragma once

#include "game/Global/Screen.h"

namespace kv {

class AnimationPlayer;
class BoxContainer;
class DiscretSwip;
class TextureButton;

/// Level selection (template "UI/Levels"): one page per level group, side by
/// side in catalog order, paged by the arrows `GoLeft` and `GoRight` or by
/// swiping, always at rest on a whole page; `HomeBtn` and the back request
/// return home. The page of `levels_group_key_to_focus` shows first.
///
/// The pages are 720 units wide (`window_width`); on a wider window the
/// paging area keeps that width, centred, so every page is reached whole.
class Levels : public Screen {
  public:
    /// Seconds of an arrow's page turn.
    static constexpr double ANIMATION_DURATION = 0.3;

    Levels();

    /// Page width in design units.
    float window_width = 720.0f;

    /// Brings the scroll to the nearest whole page and enables each arrow while
    /// there is a page on its side.
    void update_btns_state();
    /// Pages are clipped to the paging area, except on elongated devices.
    void update_clip_content();

    DiscretSwip* swipe() const { return swipe_; }
    /// The page index now shown.
    int current_page() const;

    bool on_back_request() override;
    void _ready() override;

  private:
    void turn_page(int direction);
    void on_home_pressed();
    void go_home();

    DiscretSwip* swipe_ = nullptr;
    BoxContainer* pages_ = nullptr;
    TextureButton* go_left_ = nullptr;
    TextureButton* go_right_ = nullptr;
    TextureButton* home_btn_ = nullptr;
    AnimationPlayer* left_anim_ = nullptr;
    AnimationPlayer* right_anim_ = nullptr;
    bool leaving_ = false;
};

}  // namespace kv
