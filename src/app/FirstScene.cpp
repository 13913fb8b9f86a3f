#include "app/FirstScene.h"

#include "app/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "game/GameTemplates.h"
#include "game/Utils/LevelBuilder.h"

namespace kv {

std::unique_ptr<Node> make_first_scene(const AppOptions& options) {
    register_game_templates();
    // Until the home screen exists `make run` plays: the level asked for with
    // --level, else the sample level that shows every kind of body. The demo
    // stays as the fallback when the document cannot be played.
    const std::string path =
        options.level.empty() ? Assets::path("levels/sample.json") : options.level;
    LevelBuildResult built = LevelBuilder::build_from_file(path);
    if (built.ok()) {
        return std::move(built.level);
    }
    log_error("kelvora: cannot play the level {}: {}", path, built.error);
    return std::make_unique<DemoScene>();
}

}  // namespace kv
