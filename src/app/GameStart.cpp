#include "app/GameStart.h"

#include "engine/scene/SceneTree.h"
#include "game/GameTemplates.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Utils/LevelBuilder.h"

namespace kv {

bool GameStart::start(SceneTree& tree, const AppOptions& options, std::string& error) {
    register_game_templates();
    std::unique_ptr<Level> level;
    if (!options.level.empty()) {
        LevelBuildResult built = LevelBuilder::build_from_file(options.level);
        if (!built.ok()) {
            error = "cannot play the level " + options.level + ": " + built.error;
            return false;
        }
        level = std::move(built.level);
        level->set_name("Level");
    }
    Global::start(tree);
    Ads::start(tree, options.ads == AppOptions::Ads::Test ? "test" : "none");
    if (level) {
        tree.get_root()->add_child(std::move(level));
    }
    UIHandler::start(tree);
    return true;
}

}  // namespace kv
