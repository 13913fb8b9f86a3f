/*
 * Looks for the setting among the direct children of the tree's root: the first that is a
 * SoundSwitch answers, and without a tree or a switch sounds are on.
 */
#include "game/Save/SoundSwitch.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace kv {

bool SoundSwitch::sounds_on(const Node& node) {
    if (!node.get_tree()) {
        return true;
    }
    for (const Node* child : node.get_tree()->get_root()->get_children()) {
        if (const auto* sound_switch = dynamic_cast<const SoundSwitch*>(child)) {
            return sound_switch->sounds_enabled();
        }
    }
    return true;
}

}  // namespace kv
