#pragma once

#include <sigc++/sigc++.h>

#include <string>

#include "engine/ui/BoxContainer.h"

namespace kv {

/// One row of the saved-levels list: the level's name (editable: confirming
/// a non-empty text renames it), and the buttons Edit and Delete at their own
/// width; the name takes the rest of the row.
class LevelListItem : public HBoxContainer {
  public:
    static constexpr float HEIGHT = 110.0f;
    static constexpr float CONTROL_HEIGHT = 70.0f;
    static constexpr float BUTTON_FONT_SIZE = 28.0f;
    /// The Delete button's caption once pressed: a second press deletes.
    static constexpr const char* CONFIRM_DELETE = "Sure?";

    LevelListItem(std::string id, const std::string& name);

    std::string id;
    sigc::signal<void(const std::string&)> edit;
    sigc::signal<void(const std::string&)> delete_request;
    sigc::signal<void(const std::string&, const std::string&)> rename;

    void _ready() override;
};

}  // namespace kv
