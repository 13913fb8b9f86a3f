#pragma once

#include <sigc++/sigc++.h>

#include <string>

#include "engine/ui/PopupPanel.h"

namespace kv {

class GameState;

/// The list of the player's created levels, newest last, under a title that counts them
/// against the most a save keeps ("Your levels: 12 of 50"): rename a level in place, open
/// it in the editor, or delete it (a second press confirms). The game
/// pauses while it shows and resumes 0.1 s after it closes.
class SavedLevelsMenu : public PopupPanel {
  public:
    static constexpr double RESUME_DELAY = 0.1;

    SavedLevelsMenu();

    /// The store the list reads and writes (the editor's Global's).
    GameState* state = nullptr;

    sigc::signal<void(const std::string&)> edit_level;
    sigc::signal<void(const std::string&, const std::string&)> update_name;

    /// Pauses the game, rebuilds the list and shows it centred.
    void open();
    void rebuild();
    /// The rows now listed.
    int row_count() const;
    /// The title over `levels` kept levels.
    static std::string title_for(std::size_t levels);

  private:
    void on_delete(const std::string& id);
    void on_rename(const std::string& id, const std::string& name);
};

}  // namespace kv
