#include "app/FirstScene.h"

#include "app/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "game/GameTemplates.h"
#include "game/Utils/LevelBuilder.h"

namespace kv {

std::unique_ptr<Node> make_first_scene(const AppOptions& options) {
    // A level document: the one asked for, else the sample showing every kind of body.
    register_game_templates();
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
