#pragma once

#include <string>

#include "engine/io/Json.h"
#include "engine/render/ClipsChildren.h"
#include "engine/ui/Control.h"

namespace kv {

class GridContainer;
class Label;
class ProgressBar;
class TextureRect;

/// One page of level selection (template "UI/LevelsGroup"), for one level
/// group: its title, and either its picture over a grid of level cards or,
/// while the group is locked, a panel with the stars still missing. The
/// fields are set before the page enters the screen; the page is built from
/// the state at that moment. It clips its content to its own rectangle, so a
/// page scrolled out of view costs nothing to draw.
class LevelsGroup : public Control, public ClipsChildren {
  public:
    LevelsGroup();

    std::string levels_group_key = "0";
    /// The group's catalog record ("name", "locked", "LEVELS_NBR", "required_stars", …).
    Json levels_group = Json::object();
    /// The player's stars over every level.
    int total_collected_stars = 0;

    /// Builds the cards anew: a level is open when it was won, when it is the
    /// group's first, or when the one before it was won.
    void update_levels_grid_ui();
    /// Shows how far the player's stars are from unlocking the group.
    void update_loader_ui();

    void _ready() override;
    bool get_children_clip_rect(Rect2& local_rect) const override {
        local_rect = {{}, get_size()};
        return true;
    }

  private:
    Label* title_ = nullptr;
    TextureRect* bg_ = nullptr;
    Control* loader_ = nullptr;
    ProgressBar* progress_ = nullptr;
    Label* missing_ = nullptr;
    Control* cards_ = nullptr;
    GridContainer* grid_ = nullptr;
};

}  // namespace kv
