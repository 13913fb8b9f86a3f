#pragma once

#include <memory>
#include <string>

#include "engine/ui/Control.h"
#include "game/Global/SystemRequestHandler.h"

namespace kv {

struct LevelDocument;

/// Base of the full-screen interfaces (home, level selection, editor): a control
/// that fills its parent ("Main") and lays its children out with Layout. UIHandler
/// creates screens from templates ("UI/Home", "UI/Levels", "Editor/LevelsEditor"),
/// sets the fields below before adding them, and slides them by their position.
/// The root takes no touches itself (its buttons do).
class Screen : public Control, public SystemRequestHandler {
  public:
    explicit Screen(std::string name);

    /// Level selection: the group shown first (set by UIHandler).
    std::string levels_group_key_to_focus;
    /// Editor: the created level to open ("" lets the editor pick).
    std::string level_id;
    /// Editor: a level from outside (a level file, a shared picture) to keep as a new
    /// created level and open instead.
    std::shared_ptr<const LevelDocument> level_to_import;

    /// The entrance shown once when the game starts (home screen).
    virtual void play_land_animation() {}
    /// Screens let the back request through by default.
    bool on_back_request() override { return false; }
};

}  // namespace kv
