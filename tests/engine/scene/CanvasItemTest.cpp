/*
 * Checks what a 2D item takes from the nodes above it: transform, modulate, z index, visibility
 * and canvas layer. Each test builds a small tree, sets values on the parents and reads the
 * combined result from a child. Plain Nodes are put between items on purpose, since some values
 * stop at them and others pass through. The last test moves an item between parents after its
 * global values were read, so results kept from the old parent would show up.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace kv;

TEST(Node2D, GlobalTransformComposesParentsAndGlobalSettersInvertIt) {
    SceneTree tree;
    auto* parent = tree.get_root()->make_child<Node2D>("Parent");
    parent->set_position({100, 50});
    parent->set_rotation(static_cast<float>(PI / 2.0));
    parent->set_scale({2, 2});
    auto* child = parent->make_child<Node2D>("Child");
    child->set_position({10, 0});
    // Rotated a quarter turn clockwise on screen and doubled: local +x points down.
    EXPECT_TRUE(child->get_global_position().is_equal_approx({100, 70}, 1e-4f));
    child->set_global_position({80, 50});
    // The setter runs the same steps backwards: (80, 50) less (100, 50) is (-20, 0), turned back
    // it is (0, 20), and halved (0, 10).
    EXPECT_TRUE(child->get_position().is_equal_approx({0, 10}, 1e-4f));
    EXPECT_TRUE(child->to_local(child->to_global({3, 4})).is_equal_approx({3, 4}, 1e-4f));
    child->set_global_rotation(0.25f);
    EXPECT_NEAR(child->get_global_rotation(), 0.25f, 1e-5f);
}

TEST(CanvasItem, ModulateVisibilityAndZInheritAlongItemsOnly) {
    SceneTree tree;
    auto* a = tree.get_root()->make_child<Node2D>("A");
    a->set_modulate({1, 0.5f, 1, 0.5f});
    a->set_z_index(2);
    auto* b = a->make_child<Node2D>("B");
    b->set_modulate({0.5f, 1, 1, 0.5f});
    b->set_self_modulate({1, 1, 1, 0.5f});
    b->set_z_index(1);
    auto* gap = b->make_child<Node>("Plain");
    auto* c = gap->make_child<Node2D>("C");
    // Modulate multiplies channel by channel down the chain, so alpha is 0.5 × 0.5 = 0.25. Self
    // modulate is missing here and enters only the draw value, which halves alpha again to 0.125.
    EXPECT_EQ(b->get_inherited_modulate(), (Color{0.5f, 0.5f, 1, 0.25f}));
    EXPECT_EQ(b->get_draw_modulate(), (Color{0.5f, 0.5f, 1, 0.125f}));
    // Z indices add up: 2 from A and 1 from B.
    EXPECT_EQ(b->get_effective_z_index(), 3);
    EXPECT_EQ(c->get_inherited_modulate(), colors::WHITE);  // a plain node cuts the chain
    a->hide();
    // Unlike modulate, hiding A reaches C through the plain node, while C's own visible flag stays
    // as it was.
    EXPECT_FALSE(c->is_visible_in_tree());
    EXPECT_TRUE(c->is_visible());
}

TEST(CanvasItem, ItemsBelowAPlainNodeInsideALayerStayInThatLayer) {
    SceneTree tree;
    tree.set_canvas_transform(Transform2D::from_trs({-500, 0}, 0.0f, {1, 1}));
    auto* layer = tree.get_root()->make_child<CanvasLayer>("UI");
    layer->set_offset({0, 20});
    auto* holder = layer->make_child<Node>("Popups");
    auto* popup = holder->make_child<Node2D>("Popup");
    popup->set_position({5, 5});
    auto* world = tree.get_root()->make_child<Node2D>("World");
    EXPECT_EQ(popup->get_canvas_layer(), layer);
    // The layer's offset applies but the tree's canvas transform does not: (5, 5) + (0, 20) = (5,
    // 25). The world item below gets the shift of -500 instead.
    EXPECT_TRUE(popup->get_global_transform_with_canvas().origin.is_equal_approx({5, 25}));
    EXPECT_EQ(world->get_canvas_layer(), nullptr);
    EXPECT_TRUE(world->get_global_transform_with_canvas().origin.is_equal_approx({-500, 0}));
}

TEST(CanvasItem, ReparentedItemTakesItsNewParentsTransformAndModulate) {
    SceneTree tree;
    auto* a = tree.get_root()->make_child<Node2D>("A");
    a->set_position({100, 0});
    a->set_modulate({1, 1, 1, 0.5f});
    auto* plain = tree.get_root()->make_child<Node>("Plain");
    auto* item = a->make_child<Node2D>("Item");
    item->set_position({5, 0});
    EXPECT_TRUE(item->get_global_position().is_equal_approx({105, 0}));

    // remove_child returns the owning pointer and add_child_node takes it over, so item stays
    // valid. It keeps its local position (5, 0), and its global x falls from 105 to 5.
    plain->add_child_node(a->remove_child(item));
    EXPECT_TRUE(item->get_global_position().is_equal_approx({5, 0}));
    EXPECT_EQ(item->get_inherited_modulate(), colors::WHITE);

    auto* b = tree.get_root()->make_child<Node2D>("B");
    b->set_position({0, 40});
    b->add_child_node(plain->remove_child(item));
    item->set_global_position({0, 50});
    // The new parent sits at y = 40, so a global y of 50 leaves a local y of 10.
    EXPECT_TRUE(item->get_position().is_equal_approx({0, 10}));
}
