#pragma once

#include "engine/scene/SceneTree.h"

namespace kv::test {

inline constexpr double FRAME = 1.0 / 60.0;

/// Runs `n` headless frames of 1/60 s.
inline void step_frames(SceneTree& tree, int n) {
    for (int i = 0; i < n; ++i) {
        tree.step(FRAME);
    }
}

}  // namespace kv::test
