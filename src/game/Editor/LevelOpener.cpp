/*
 * Decides what the editor starts with and puts it on the canvas. open prefers an imported
 * document, then the level id it was given, then the one the save remembers; when none of them
 * loads, it places a player and a planet. The id and record go back through the reference
 * parameters, and the returned notices are for the player. import_picture only stores the level
 * and then opens the editor on its id.
 */
#include "game/Editor/LevelOpener.h"

#include "engine/core/Clock.h"
#include "game/Editor/Editor.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Global/UIHandler.h"
#include "game/Save/GameState.h"

namespace kv {

namespace {

// Both stand on the middle line of the 720 wide canvas, the player 280 above its bottom edge and
// the planet 300 below its top.
constexpr Vec2 NEW_PLAYER{360.0f, 1000.0f};
constexpr Vec2 NEW_PLANET{360.0f, 300.0f};

}  // namespace

std::vector<std::string> LevelOpener::open(GameState* store, const LevelDocument* to_import,
                                           Random& random, std::string& level_id,
                                           Json& level_dict) {
    std::vector<std::string> notices;
    std::string import_error;
    if (store && to_import) {
        level_id =
            Editor::import_document(*to_import, *store, Clock::current(), random, import_error);
    }
    if (store) {
        if (level_id.empty()) {
            // A failed import that leaves the id empty also ends here, so the remembered level
            // opens and the error is still told.
            level_id = store->get_level_in_editor_id();
        } else {
            // Remembered and written at once, so that the next opening without an id returns to
            // this level.
            store->set_level_in_editor_id(level_id);
            store->save_game_state();
        }
        const Json* stored = level_id.empty() ? nullptr : store->get_level(level_id);
        // An id the store does not know gives an empty record, which leads to a new level below.
        level_dict = stored ? *stored : Json::object();
    }
    bool loaded = false;
    if (!level_dict.empty()) {
        loaded = reader_.dict_to_editor(level_dict, items_);
        if (!loaded) {
            notices.push_back("This level cannot be opened: " + reader_.last_error());
            // Emptied so that the record matches the new level placed instead; the stored one is
            // not touched here.
            level_dict = Json::object();
        }
    }
    if (!loaded) {
        place_new_level();
    }
    if (!import_error.empty()) {
        // An import error takes precedence, so the notice about the cap is left out beside it.
        notices.push_back(import_error);
    } else if (!loaded && store && store->created_level_count() >= GameState::MAX_CREATED_LEVELS) {
        // Said before the player builds a level that could not be kept.
        const std::string cap = std::to_string(GameState::MAX_CREATED_LEVELS);
        notices.push_back("You keep " + cap + " of " + cap +
                          " levels: delete one in Levels to save a new one.");
    }
    return notices;
}

bool LevelOpener::import_picture(const Node& screen, GameState* store, const std::string& path,
                                 Random& random, std::string& error) {
    if (store == nullptr) {
        error = "There is no save file to import into.";
        return false;
    }
    const std::string id = Editor::import_picture(path, *store, Clock::current(), random, error);
    if (id.empty()) {
        return false;
    }
    // Without a UIHandler no window opens, but the import is stored and still counts as done.
    if (UIHandler* ui = UIHandler::of(screen)) {
        ui->run_editor_window(id);
    }
    return true;
}

void LevelOpener::place_new_level() {
    auto player = EditorItems::make(LevelItemKind::PLAYER);
    player->set_position(NEW_PLAYER);
    items_.add_child(std::move(player), true);
    auto planet = EditorItems::make(LevelItemKind::PLANET);
    planet->set_position(NEW_PLANET);
    items_.add_child(std::move(planet), true);
}

}  // namespace kv
