#include "app/GameStart.h"

#include "engine/platform/BrowserPage.h"
#include "engine/platform/DeviceId.h"
#include "engine/scene/SceneTree.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/PlayerCreatedLevel.h"

namespace kv {

std::unique_ptr<Global> GameStart::prepare(const std::string& saves_refused) {
    if (BrowserPage::is_in_browser()) {
        return nullptr;  // no threads to derive on, and the browser's page gives the device id
    }
    // Both desktop platforms (window and headless) key the save with this machine's id; the
    // platform itself is installed only once the window is open.
    SaveOptions save;
    save.device_id = [] { return machine_device_id(); };
    save.saves_refused = saves_refused;
    auto global = std::make_unique<Global>(std::move(save));
    global->game_state.derive_key_ahead();
    return global;
}

bool GameStart::start(SceneTree& tree, const AppOptions& options, std::unique_ptr<Global> early,
                      const std::string& saves_refused, std::string& error) {
    register_game_templates();
    std::unique_ptr<Level> level;
    if (!options.level.empty()) {
        // A level from a file (or a link) plays as a created one: its own win window, no
        // built-in level's progress, and the pencil keeps a copy in the editor.
        LevelDocumentResult read = LevelDocumentReader::load_file(options.level);
        LevelBuildResult built;
        if (read.ok()) {
            auto source = std::make_shared<const LevelDocument>(*read.document);
            built = LevelBuilder::build(*source, [source] {
                auto root = std::make_unique<PlayerCreatedLevel>();
                root->source = source;
                return root;
            });
        } else {
            built.error = read.error;
        }
        if (!built.ok()) {
            error = "cannot play the level " + options.level + ": " + built.error;
            return false;
        }
        level = std::move(built.level);
        level->set_name("Level");
    }
    // Before the state is read, so the save key's derivation overlaps this too.
    LevelBuilder::register_built_in_levels();
    if (early) {
        Global::start(tree, std::move(early));
    } else {
        SaveOptions save;
        save.saves_refused = saves_refused;
        Global::start(tree, std::move(save));
    }
    Ads::start(tree, options.ads == AppOptions::Ads::Test ? "test" : "none");
    if (level) {
        tree.get_root()->add_child(std::move(level));
    }
    UIHandler::start(tree);
    return true;
}

}  // namespace kv
