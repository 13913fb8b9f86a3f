/*
 * Ties template names to the overlay and dialog classes built for them, behind a call that may be
 * repeated from several threads.
 */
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
    Templates::add<FirstLevelTutorial>("Levels/0/0-Tutorial");
    Templates::add<Tutorial1>("Levels/0/0-Tutorial-1");
    Templates::add<Tutorial2>("Levels/0/0-Tutorial-2");
    Templates::add<LaunchTutorial>("Levels/1/0-Tutorial");
    Templates::add<AimingHint>("Levels/1/16-Tutorial");
    Templates::add<TutorialDialog>("UI/TutorialDialog");
}

}  // namespace

void register_tutorial_templates() {
    // Level builds run on many threads in the solver: register exactly once.
    static std::once_flag once;
    // A thread that arrives while add_all is still running waits for it to end, so the templates
    // are in place for every caller once this returns.
    std::call_once(once, add_all);
}

}  // namespace kv
