#pragma once

#include <sigc++/sigc++.h>

#include <string>
#include <vector>

#include "engine/ui/Control.h"
#include "game/Editor/Actions.h"

namespace kv {

class TextureButton;

/// The editor's tool palette: one button per tool (BH1, OB, StarGateEntry,
/// StarGateExit1, StarGateExit2, Rotate). The orbiting-system tool opens with
/// level group "1", the star gate tools with group "2"; until then they show
/// the locked-tool picture and cannot be chosen. The chosen tool shows pressed
/// and cannot be chosen again until another one is.
class RadioBtn : public Control {
  public:
    struct Tool {
        const char* button;
        Actions action;
        const char* picture;
        const char* needs_group;  ///< "" when never locked
    };
    static const std::vector<Tool>& tools();

    RadioBtn();

    sigc::signal<void(Actions)> action;
    /// The unlocked group keys, read once when the palette enters.
    std::vector<std::string> unlocked_groups;

    void reset_buttons();
    /// Chooses a tool as its button would.
    void choose(Actions tool);
    TextureButton* button(const std::string& name) const;

    void _ready() override;
};

}  // namespace kv
