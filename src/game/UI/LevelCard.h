#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace kv {

class Label;
class TextureButton;
class TextureRect;

/// One level's card on a level-selection page (template "UI/Level"): the
/// level's number and its stars on a button that plays it, or a lock over it
/// while the level is closed. A closed card opens anyway once the next group
/// is unlocked. The fields are set before the card enters the screen.
class LevelCard : public Control {
  public:
    static constexpr const char* GOLDEN_STAR = "Assets/Imgs/star_golden_x1.png";
    static constexpr const char* BROWN_STAR = "Assets/Imgs/star_brown_x1.png";
    static constexpr float WIDTH = 116.0f;
    static constexpr float HEIGHT = 124.0f;

    LevelCard();

    /// Stars earned in the level, 0 to 3.
    int stars_number = 0;
    /// The level's key in its group ("0" to "24").
    std::string level_nbr = "0";
    /// The group's key.
    std::string levels_group = "0";
    /// Whether the level is open.
    bool active = false;

    /// Golden pictures for the earned stars, brown for the rest (all brown for a
    /// value outside 1 to 3).
    void set_stars_images();

    void _ready() override;

  private:
    void on_play_pressed();

    TextureButton* play_level_ = nullptr;
    TextureRect* overlay_ = nullptr;
    Label* caption_ = nullptr;
    TextureRect* stars_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace kv
