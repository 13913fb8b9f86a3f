#include "game/Levels/Tutorials/TutorialTemplates.h"

#include <memory>
#include <mutex>

#include "engine/scene/Templates.h"
#include "game/Levels/Tutorials/AimingHint.h"
#include "game/Levels/Tutorials/FirstLevelTutorial.h"
#include "game/Levels/Tutorials/LaunchTutorial.h"
#include "game/Levels/Tutorials/Tutorial1.h"
#include "game/Levels/Tutorials/Tutorial2.h"
#include "game/UI/TutorialDialog.h"

namespace kv {

namespace {

void add_all() {
    Templates::add("Levels/0/0-Tutorial", [] { return std::make_unique<FirstLevelTutorial>(); });
    Templates::add("Levels/0/0-Tutorial-1", [] { return std::make_unique<Tutorial1>(); });
    Templates::add("Levels/0/0-Tutorial-2", [] { return std::make_unique<Tutorial2>(); });
    Templates::add("Levels/1/0-Tutorial", [] { return std::make_unique<LaunchTutorial>(); });
    Templates::add("Levels/1/16-Tutorial", [] { return std::make_unique<AimingHint>(); });
    Templates::add("UI/TutorialDialog", [] { return std::make_unique<TutorialDialog>(); });
}

}  // namespace

void register_tutorial_templates() {
    // Level builds run on many threads in the solver: register exactly once.
    static std::once_flag once;
    std::call_once(once, add_all);
}

}  // namespace kv
