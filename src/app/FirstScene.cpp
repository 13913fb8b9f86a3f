#include "app/FirstScene.h"

#include "app/DemoScene.h"

namespace kv {

std::unique_ptr<Node> make_first_scene(const AppOptions& /*options*/) {
    return std::make_unique<DemoScene>();
}

}  // namespace kv
