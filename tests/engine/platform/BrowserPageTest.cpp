/*
 * Checks the answers the page hook gives about a small scene. Paths start below the tree's root,
 * and each answer is JSON text that is parsed before it is compared.
 */
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "engine/platform/BrowserPage.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"

namespace kv {
namespace {

// The browser test reads the game through this hook: what a node shows, where.
TEST(BrowserPage, DescribesWhatANodeShows) {
    SceneTree tree;
    auto* card = tree.get_root()->make_child<Control>("Card");
    card->make_child<Label>("Caption", "12");
    auto* star = card->make_child<TextureRect>("Star1");
    star->set_texture(std::string("Assets/Imgs/golden_star.png"));
    star->set_position({30.0f, 40.0f});
    BrowserPage::attach(&tree);

    const auto caption = Json::parse(BrowserPage::describe("Card/Caption"));
    EXPECT_EQ(caption["text"], "12");
    const auto picture = Json::parse(BrowserPage::describe("Card/Star1"));
    EXPECT_EQ(picture["texture"], "Assets/Imgs/golden_star.png");
    EXPECT_EQ(picture["screen"], Json::array({30.0, 40.0}));
    // Children are listed by name, in the order they were added.
    EXPECT_EQ(Json::parse(BrowserPage::describe("Card"))["children"],
              Json::array({"Caption", "Star1"}));
    EXPECT_EQ(Json::parse(BrowserPage::describe("Card/Star9"))["exists"], false);

    // The tree is a local of this test, so the hook lets go of it first; after that even a path
    // that existed is reported as absent.
    BrowserPage::attach(nullptr);
    EXPECT_EQ(Json::parse(BrowserPage::describe("Card"))["exists"], false);
}

}  // namespace
}  // namespace kv
