/*
 * Builds the level's record from the canvas and takes it through the store to the save file. save
 * is the centre: keep_work calls it for edited levels, leave goes on only after keep_work
 * succeeds, and play needs a save and a whole level. An empty record marks a fresh level, which
 * gets its id at its first successful store. attach must come before the other calls that reach
 * the canvas or the controls, since both pointers start null.
 */
#include "game/Editor/LevelKeeper.h"

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "game/Editor/Editor.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/EditorNotice.h"
#include "game/Editor/EditorUndo.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/Indicator.h"
#include "game/Editor/LevelCanvas.h"
#include "game/Editor/LevelRoom.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/PlayerCreatedLevel.h"

namespace kv {

namespace {

const char* const SAVE_FAILED =
    "Not saved: the save file could not be written. Your level stays open here.";

}  // namespace

GameState* LevelKeeper::state() const {
    Global* global = Global::of(screen_);
    return global ? &global->game_state : nullptr;
}

void LevelKeeper::show_name() const {
    const Json& record = level_.record;
    const auto it = record.find("name");
    // A missing name, or one that is not text, shows as empty.
    hud_->show_name(it != record.end() && it->is_string() ? it->get<std::string>() : "");
}

void LevelKeeper::show_notice(const std::string& text) const {
    hud_->notice()->show_text(text);
}

Json LevelKeeper::record_now(bool shake_handle) const {
    return record_now(shake_handle, random_);
}

Json LevelKeeper::record_now(bool shake_handle, Random& random) const {
    ChildrenDict d = reader_.children_to_dict(canvas_->placed(), shake_handle);
    if (level_.record.empty()) {
        return Editor::new_record(d, Clock::current(), random);
    }
    // Starts from a copy, so the id, the name and other fields outlive the edit; only the items
    // and their verdict are replaced.
    Json record = level_.record;
    record["items"] = d.children;
    record["all_is_well"] = d.all_is_well;
    return record;
}

bool LevelKeeper::save(bool shake_handle) {
    Json record = record_now(shake_handle);
    GameState* store = state();
    if (store) {
        if (GameState::LevelStoreResult kept = store->save_level(record); !kept) {
            // Refused by the store (too many levels, too large): nothing changes.
            show_notice("Not saved: " + kept.message + ".");
            return false;
        }
    }
    // Read before the next line fills the record, after which a fresh level could no longer be
    // told from a stored one.
    const bool fresh = level_.record.empty();
    level_.record = std::move(record);
    if (fresh) {
        level_.id = level_.record["id"].get<std::string>();
        if (store) {
            store->set_level_in_editor_id(level_.id);
        }
    }
    show_name();
    // By now the store and the open record both hold the level, so after a failed write another
    // save updates the same id instead of making a second level.
    if (store && !store->save_game_state()) {
        show_notice(SAVE_FAILED);
        return false;
    }
    return true;
}

bool LevelKeeper::keep_work() {
    // Nothing done since the level opened: nothing to keep (a fresh level is not stored).
    if (!undo_.can_undo()) {
        return true;
    }
    return save(false);
}

void LevelKeeper::leave(const std::function<void(UIHandler&)>& go) {
    if (!keep_work()) {
        return;
    }
    if (UIHandler* ui = UIHandler::of(screen_)) {
        go(*ui);
    }
}

void LevelKeeper::play() {
    // An unfinished level is still saved here; it just does not start.
    if (!save(true) || !level_.record.value("all_is_well", false)) {
        return;
    }
    const std::string id = level_.id;
    // Holds its own copy of the id, so the levels it makes keep it even if the editor opens
    // another level.
    reader_.make_created_level = [id]() -> std::unique_ptr<Level> {
        auto level = std::make_unique<PlayerCreatedLevel>();
        level->level_id = id;
        return level;
    };
    // Built from the record just saved; a null result means the items could not be turned into a
    // level, and last_error says why.
    std::unique_ptr<Level> level = reader_.dict_to_level(level_.record["items"]);
    if (!level) {
        show_notice("This level cannot be played: " + reader_.last_error());
        return;
    }
    if (UIHandler* ui = UIHandler::of(screen_)) {
        ui->run_level_scene(level->restart_factory);
    }
}

std::string LevelKeeper::refusal_for(LevelItemKind kind) const {
    // The limit on items is asked first, as it needs no save; the size in bytes is worked out only
    // when that passes.
    if (std::string full = LevelRoom::for_item(kind, canvas_->placed()); !full.empty()) {
        return full;
    }
    GameState* store = state();
    if (store == nullptr) {
        return "";
    }
    // The record with one more item of the kind (a system with the members it starts with).
    Random scratch;  // a fresh level's id, as long as the real one: no draw from random_
    Json record = record_now(false, scratch);
    const std::size_t now = to_json_text(record).size();
    // The probe is only written out as a record and never joins the canvas.
    std::unique_ptr<Indicator> probe = EditorItems::make(kind);
    Json item = probe->to_record().to_json();
    if (kind == LevelItemKind::OB) {
        // Its two black holes, named as long as a member may be.
        item["children"] =
            Json::array({EditorItems::make(LevelItemKind::BH)->to_record().to_json(),
                         EditorItems::make(LevelItemKind::BH)->to_record().to_json()});
    }
    record["items"].push_back(std::move(item));
    const std::size_t after = to_json_text(record).size();
    const std::string id = level_.record.value("id", "");
    // Judges the text size without and with the item against the store's room; a fresh level has
    // no id yet, so "new" takes its place.
    return LevelRoom::for_bytes(now, after, store->room_for_level(id.empty() ? "new" : id));
}

}  // namespace kv
