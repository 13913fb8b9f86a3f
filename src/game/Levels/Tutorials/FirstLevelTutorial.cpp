#include "game/Levels/Tutorials/FirstLevelTutorial.h"

#include "engine/ui/Label.h"
#include "game/Levels/Tutorials/Tutorial1.h"
#include "game/Levels/Tutorials/Tutorial2.h"
#include "game/UI/UITheme.h"

namespace kv {

FirstLevelTutorial::FirstLevelTutorial() : Node2D("FirstLevelTutorial") {
    auto* intro = make_child<Label>("Tutorial0", "Fly to the planet!");
    intro->set_style(UITheme::get().title);
    intro->set_align(HAlign::Center);
    intro->set_rect({{0.0f, 60.0f}, {720.0f, 80.0f}});
    auto* first = make_child<Tutorial1>();
    auto* second = make_child<Tutorial2>();
    first->finished.connect(sigc::mem_fun(*second, &Tutorial2::_on_Tutorial1_finished));
    first->skipped.connect(sigc::mem_fun(*second, &Tutorial2::_on_Tutorial1_skip));
}

}  // namespace kv
