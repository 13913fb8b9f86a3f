/*
 * Tests that failed checks end the process with a useful message, both for KV_ASSERT itself and
 * for the typed node lookup. The expected texts are regular expressions matched against the error
 * output, which is why their parentheses are escaped.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

TEST(AssertDeathTest, AFailedCheckStopsDebugBuildsWithItsMessage) {
    // This style runs the test program anew for the dying statement, which avoids forking while
    // other threads hold locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(asserts_are_fatal()) << "tests run the debug build";
    // Counts how often the macro evaluates its condition; it must be exactly once.
    int evaluated = 0;
    EXPECT_TRUE(KV_ASSERT(++evaluated == 1, "never shown"));
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(KV_ASSERT(evaluated == 2, "part '{}' of {} is missing", "Title", 3),
                 "part 'Title' of 3 is missing \\(failed: evaluated == 2\\)");
}

TEST(AssertDeathTest, ACheckedNodeLookupNamesThePathAndBothClasses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneTree tree;
    auto* card = tree.get_root()->make_child<Node2D>("Card");
    auto* title = card->make_child<Node2D>("Title");
    card->make_child<Node>("Plain");
    EXPECT_EQ(&card->get_node<Node2D>("Title"), title);
    EXPECT_DEATH(card->get_node<Node2D>("Subtitle"),
                 "'/root/Card' has no Node2D at 'Subtitle' \\(nothing is there\\)");
    EXPECT_DEATH(card->get_node<Node2D>("Plain"),
                 "'/root/Card' has no Node2D at 'Plain' \\(a Node is there\\)");
}
