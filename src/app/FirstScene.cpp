#include "app/FirstScene.h"

#include "app/DemoScene.h"
#include "engine/core/Log.h"
#include "game/GameTemplates.h"
#include "game/Utils/LevelBuilder.h"

namespace kv {

std::unique_ptr<Node> make_first_scene(const AppOptions& options) {
    register_game_templates();
    // Until the home screen exists: the level asked for with --level (`make run`
    // asks for the sample level that shows every kind of body), else the demo of
    // the drawing path. A level that cannot be played falls back to the demo.
    if (options.level.empty()) {
        return std::make_unique<DemoScene>();
    }
    LevelBuildResult built = LevelBuilder::build_from_file(options.level);
    if (built.ok()) {
        return std::move(built.level);
    }
    log_error("kelvora: cannot play the level {}: {}", options.level, built.error);
    return std::make_unique<DemoScene>();
}

}  // namespace kv
