#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/FlightRunner.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "support/FlyLevel.h"

namespace kv::test {

/// A far-off target that no test flight reaches.
inline const char* const FAR_TARGET = R"({"item_type":1,"x":60,"y":60,"mass":0,"name":"Far"})";

/// A started level with handy access to its craft and aimer.
struct CraftFixture {
    explicit CraftFixture(const std::string& items = FAR_TARGET) : runner(craft_level(items)) {
        std::string error;
        EXPECT_TRUE(runner.start("Default", error)) << error;
        runner.step_frame();
    }
    DefaultPlayer& craft() { return *runner.level()->player.get(); }
    Aimer& aimer() { return *runner.level()->aimer.get(); }
    /// Drags (tutorial style) and releases with the shaped drag.
    void launch(Vec2 drag) {
        aimer().rely_on_extern_on_inputs = true;
        aimer().external_mouse_position = drag;
        aimer().grab();
        aimer().start_aiming();
        runner.step_frame();
        aimer().release(aimer().modify_local_mouse_pos(drag));
    }
    FlightRunner runner;
};

}  // namespace kv::test
