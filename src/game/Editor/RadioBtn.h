#pragma once

#include <sigc++/sigc++.h>

#include <optional>
#include <string>

#include "engine/ui/Control.h"
#include "game/Documents/LevelDocument.h"

namespace kv {

class TextureButton;

/// The editor's tool palette: a button for each kind the item table gives a tool
/// (BH1, OB, StarGateEntry, StarGateExit1, StarGateExit2), then Rotate. A kind's tool
/// opens with its unlock group; until then it shows the locked-tool picture and cannot
/// be chosen. The chosen tool shows pressed and cannot be chosen again until another is.
class RadioBtn : public Control {
  public:
    static constexpr const char* ROTATE = "Rotate";

    RadioBtn();

    /// The kind a tap on empty canvas now places; none for Rotate.
    sigc::signal<void(std::optional<LevelItemKind>)> action;

    void reset_buttons();
    /// Chooses a tool as its button would (none: Rotate).
    void choose(std::optional<LevelItemKind> kind);
    TextureButton* button(const std::string& name) const;

    void _ready() override;
};

}  // namespace kv
