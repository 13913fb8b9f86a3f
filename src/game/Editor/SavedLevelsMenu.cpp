/*
 * Shows the created levels from the store as rows and carries out what the rows ask for. open
 * pauses the tree and calls rebuild, which replaces the rows with the store's present records.
 * Deleting and renaming change the store and write the save here, while opening a level is only
 * passed on through edit_level.
 */
#include "game/Editor/SavedLevelsMenu.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "game/Editor/LevelListItem.h"
#include "game/Save/GameState.h"
#include "game/UI/Layout.h"

namespace kv {

namespace {

constexpr LayoutElement LAYOUT[] = {
    {"Title", {0.0f, 0.0f, 1.0f, 0.0f}, {20.0f, 16.0f, -20.0f, 76.0f}},
    {"Scroll", {0.0f, 0.0f, 1.0f, 1.0f}, {20.0f, 90.0f, -20.0f, -20.0f}},
};

}  // namespace

SavedLevelsMenu::SavedLevelsMenu() : PopupPanel("SavedLevelsMenu") {
    // The menu pauses the tree itself, so it must go on processing during the pause or its buttons
    // would be dead.
    set_pause_mode(PauseMode::Process);
    set_size({640.0f, 900.0f});
    make_child<Label>("Title", title_for(0));
    auto* scroll = make_child<ScrollContainer>("Scroll");
    // A column: rows come and go without anyone placing them.
    auto* list = scroll->make_child<VBoxContainer>("LevelsList");
    list->set_separation(0.0f);
    auto* empty = list->make_child<Label>("Empty", "No levels yet: build one and press Save.");
    empty->set_autowrap(true);
    empty->set_custom_minimum_size({0.0f, 110.0f});
    Layout::apply(*this, LAYOUT);
    popup_hide.connect([this] {
        if (SceneTree* tree = get_tree()) {
            // The timer has to run while the tree is paused, or the game would never resume. It
            // captures the tree and not the menu, so it does not depend on the menu still being
            // there.
            tree->create_timer(RESUME_DELAY, true)->timeout.connect([tree] {
                tree->set_paused(false);
            });
        }
    });
}

void SavedLevelsMenu::open() {
    if (SceneTree* tree = get_tree()) {
        tree->set_paused(true);
    }
    rebuild();
    popup_centered();
}

// Counts only level rows: the Empty label shares the list, and a row waiting for deletion is no
// longer a level.
int SavedLevelsMenu::row_count() const {
    int rows = 0;
    for (Node* child : get_node_or_null("Scroll/LevelsList")->get_children()) {
        if (dynamic_cast<LevelListItem*>(child) && !child->is_queued_for_deletion()) {
            ++rows;
        }
    }
    return rows;
}

void SavedLevelsMenu::rebuild() {
    auto* list = get_node_as<VBoxContainer>("Scroll/LevelsList");
    for (Node* child : list->get_children()) {
        if (dynamic_cast<LevelListItem*>(child)) {
            list->remove_child(child);  // gone at once: the rebuilt rows take the names
        }
    }
    // Without a store the list is treated as empty: the Empty label shows and the title counts 0.
    std::vector<Json*> levels = state ? state->get_created_levels() : std::vector<Json*>{};
    list->get_node<Label>("Empty").set_visible(levels.empty());
    // The cap shows before the player meets it.
    get_node<Label>("Title").set_text(title_for(levels.size()));
    for (Json* record : levels) {
        const std::string id = record->value("id", "");
        // A record with a missing name, or one that is not text, still gets a row, with an empty
        // name, so it can be renamed or deleted.
        const std::string name = record->contains("name") && (*record)["name"].is_string()
                                     ? (*record)["name"].get<std::string>()
                                     : "";
        auto* row = list->add_child(std::make_unique<LevelListItem>(id, name), true);
        row->edit.connect([this](const std::string& level) { edit_level.emit(level); });
        row->delete_request.connect(sigc::mem_fun(*this, &SavedLevelsMenu::on_delete));
        row->rename.connect(sigc::mem_fun(*this, &SavedLevelsMenu::on_rename));
    }
}

std::string SavedLevelsMenu::title_for(std::size_t levels) {
    return "Your levels: " + std::to_string(levels) + " of " +
           std::to_string(GameState::MAX_CREATED_LEVELS);
}

void SavedLevelsMenu::on_delete(const std::string& id) {
    if (!state) {
        return;
    }
    state->delete_level(id);
    state->save_game_state();
    // Careful: the row that asked is being removed; finish its press first.
    call_deferred([this] { rebuild(); });
}

// An id the store does not know ends here, with no save and no signal. Otherwise the record is
// changed and saved first, and update_name comes last so the editor can bring its open copy in
// line. The list is not rebuilt, so the row that asked stays in place.
void SavedLevelsMenu::on_rename(const std::string& id, const std::string& name) {
    Json* record = state ? state->get_level(id) : nullptr;
    if (record == nullptr) {
        return;
    }
    (*record)["name"] = name;
    state->save_level(*record);
    state->save_game_state();
    update_name.emit(id, name);
}

}  // namespace kv
