#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "engine/scene/Node.h"

namespace kv {

/// The scene the game starts with (added under the tree's root).
std::unique_ptr<Node> make_first_scene(const AppOptions& options);

}  // namespace kv
