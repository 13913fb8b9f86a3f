/*
 * Checks that a layout table sizes the control it names, and that a table naming no control stops
 * the process with a message giving both names.
 */
#include <gtest/gtest.h>

#include "engine/ui/Control.h"
#include "game/UI/Layout.h"

using namespace kv;

TEST(LayoutDeathTest, ATableNamingNoControlStopsDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Control screen("Screen");
    screen.set_size({720, 1280});
    auto* title = screen.make_child<Control>("Title");
    static constexpr LayoutElement TABLE[] = {
        {"Title", {0.5f, 0.0f, 0.5f, 0.0f}, {-300, 120, 300, 220}},
    };
    Layout::apply(screen, TABLE);
    // Opposite anchors are equal, so the offsets alone give the size: 300 - (-300) = 600 by 220 -
    // 120 = 100.
    EXPECT_EQ(title->get_size(), Vec2(600, 100));
    static constexpr LayoutElement WRONG[] = {
        {"Titel", {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 0, 0}},
    };
    EXPECT_DEATH(Layout::apply(screen, WRONG), "layout of 'Screen': no control 'Titel'");
}
