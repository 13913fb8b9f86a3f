#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/platform/AdNetworkPlugin.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/GuiInput.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::test {

/// A headless game as the program starts it (Global with its store in a
/// temporary data folder, the simulated ad network, the screen manager on the
/// home screen), driven frame by frame with a fake clock and scripted touches.
struct MenuFixture : ::testing::Test {
    void SetUp() override { start(); }
    ~MenuFixture() override {
        tree.reset();
        std::filesystem::remove_all(data_dir);
    }

    /// A fresh tree on the same data folder, as after a restart of the game.
    void start() {
        tree.reset();
        tree = std::make_unique<SceneTree>();
        register_game_templates();
        LevelBuilder::register_built_in_levels();
        GuiInput::install(*tree);
        SaveOptions options;
        options.data_dir = data_dir.string();
        global = Global::start(*tree, options);
        prepare_store();
        ads = Ads::start(*tree, "test");
        network = std::dynamic_pointer_cast<TestAdNetwork>(
            AdNetworkPlugin::find(*tree, Ads::PLUGIN_NAME));
        ui = UIHandler::start(*tree);
        frames(3);
    }
    /// Changes the store before the first screen is built (saved, as a player's progress is).
    virtual void prepare_store() {}

    GameState& state() { return global->game_state; }

    void frame() {
        clock.advance_seconds(1.0 / 60.0);
        tree->step(1.0 / 60.0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void send(const InputEvent& e) {
        tree->push_input(e);
        frame();
    }
    /// A finger tap: press and release in two frames.
    void tap(Vec2 p) {
        send(InputEvent::touch_press(p));
        send(InputEvent::touch_release(p));
    }
    /// Taps the middle of the control at `path` (from the root), which must be on screen.
    void tap_node(const std::string& path) {
        auto* c = tree->get_root()->get_node_as<Control>(NodePath(path));
        ASSERT_NE(c, nullptr) << path;
        ASSERT_TRUE(c->is_visible_in_tree()) << path;
        tap(c->get_global_rect().center());
    }
    /// Waits until a rewarded video is loaded (the test network loads after about 1 s each).
    void wait_for_video() {
        for (int i = 0; i < 600 && !ads->is_video_loaded(); ++i) {
            frame();
        }
        ASSERT_TRUE(ads->is_video_loaded());
    }
    /// Runs a small level that suggests spacecraft "2".
    void run_suggesting_level() {
        LevelDocumentResult read = LevelDocumentReader::parse(R"({
          "__v__": 0, "name": "Suggests a craft",
          "settings": {"suggest_spaceship_key": "2"},
          "items": [
            {"item_type": 0, "x": 360, "y": 1150, "rotation": 0, "name": "Player"},
            {"item_type": 1, "x": 360, "y": 200, "rotation": 0, "name": "Planet"}
          ]})");
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_TRUE(ui->run_level_scene(LevelBuilder::make_factory(*read.document)));
        frames(3);
    }
    /// The state record as the save file on disk holds it now.
    Json saved() {
        SaveOptions options;
        options.data_dir = data_dir.string();
        GameState reread(options);
        reread.read_game_state();
        return reread.state();
    }

    std::filesystem::path data_dir =
        std::filesystem::temp_directory_path() /
        ("kelvora-menus-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeClock clock;
    std::unique_ptr<SceneTree> tree;
    Global* global = nullptr;
    Ads* ads = nullptr;
    std::shared_ptr<TestAdNetwork> network;
    UIHandler* ui = nullptr;
};

}  // namespace kv::test
