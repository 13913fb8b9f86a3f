#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/platform/AdNetworkPlugin.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "engine/ui/GuiInput.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/Popup.h"
#include "game/Global/Screen.h"
#include "game/Global/UIHandler.h"
#include "game/Global/WinPopupBase.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/MechanicIntros.h"
#include "support/TempDir.h"

namespace kv::test {

/// Stand-ins for the screens and popups other parts of the game build: each records
/// what the manager handed it. This program replaces the real templates with them.
struct FakePopup : Popup {
    explicit FakePopup(std::string name) : Popup(std::move(name)) { slides_in = false; }
    bool on_back_request() override {
        ++back_requests;
        queue_free();
        return true;
    }
    int back_requests = 0;
};

struct FakeWinPopup : WinPopupBase {
    FakeWinPopup() : WinPopupBase("WinPopup") { slides_in = false; }
    void play_show_animation() override {
        shown_with_stars = stars_number;
        get_tree()->set_paused(true);
    }
    std::int64_t shown_with_stars = -1;
};

struct FakeScreen : Screen {
    FakeScreen() : Screen("Levels") {}
};

/// A level that takes the back request the way a level does: it opens the pause popup.
struct BackAwareLevel : Level {
    BackAwareLevel() : Level("Level") {}
    bool on_back_request() override {
        ++back_requests;
        return true;
    }
    void on_app_background() override { ++backgrounds; }
    int back_requests = 0;
    int backgrounds = 0;
};

/// An ad network that reports only what a test fires.
struct QuietAdNetwork : AdNetworkPlugin {
    void init(bool, AdCallbackTarget) override {}
    void load_banner(const std::string&) override {}
    void show_banner() override {}
    void hide_banner() override {}
    int get_banner_height() const override { return 0; }
    void load_interstitial(const std::string&) override {}
    void show_interstitial() override { ++interstitials_shown; }
    void load_rewarded_video(const std::string&) override {}
    void show_rewarded_video() override {}
    void resize() override {}
    int interstitials_shown = 0;
};

inline Level::Factory tiny_level() {
    static const Level::Factory factory = [] {
        LevelDocumentResult read = LevelDocumentReader::parse(
            R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
            R"({"item_type":1,"x":60,"y":60,"mass":0,"name":"Far"}]})");
        EXPECT_TRUE(read.ok()) << read.error;
        return LevelBuilder::make_factory(*read.document,
                                          [] { return std::make_unique<BackAwareLevel>(); });
    }();
    return factory;
}

/// A game tree as the program builds it (Global, Ads with a quiet network, UIHandler
/// with Main and PopupsLayer) on a fake clock and a fresh data folder, with every
/// built-in level "Levels/<g>/<l>" a tiny level.
struct FlowGame {
    explicit FlowGame(PixelSize window = {720, 1280}) : platform(nullptr, window) {
        Platform::install(&platform);
        register_game_templates();
        LevelBuilder::register_built_in_levels();  // before the stand-ins replace them
        for (const char* name : {"UI/PausePopup/PausePopup", "UI/PausePopup/PausePopupPlayerLevels",
                                 "UI/UnlockLevelsGroup", "UI/ThereIsNoMoreLevels", "UI/Settings",
                                 "UI/Shop", "UI/RateUs"}) {
            std::string leaf = std::filesystem::path(name).filename().string();
            Templates::add(name, [leaf] { return std::make_unique<FakePopup>(leaf); });
        }
        Templates::add("UI/WinPopup/WinPopup", [] { return std::make_unique<FakeWinPopup>(); });
        Templates::add("UI/Levels", [] { return std::make_unique<FakeScreen>(); });
        for (int g = 0; g < 3; ++g) {
            for (int l = 0; l < 25; ++l) {
                Level::Factory f = tiny_level();
                Templates::add("Levels/" + std::to_string(g) + "/" + std::to_string(l),
                               [f] { return f(); });
            }
        }
        GuiInput::install(tree);
        SaveOptions options;
        options.data_dir = dir;
        global = Global::start(tree, options);
        // The intro cards would pause the first level of each mechanic: these games have
        // met them all (the intro tests forget them again).
        for (const IntroCard::Page& page : MechanicIntros::pages()) {
            global->game_state.mark_intro_seen(page.key);
        }
        AdNetworkPlugin::install(tree, Ads::PLUGIN_NAME, network);
        ads = tree.get_root()->add_child(std::make_unique<Ads>(true));
        ui = UIHandler::start(tree);
    }
    ~FlowGame() { Platform::install(previous_platform); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.advance_seconds(1.0 / 60.0);
            tree.step(1.0 / 60.0);
        }
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    GameState& state() { return global->game_state; }
    Node* scene() { return ui->current_scene.get(); }
    /// Plays the built-in level and waits until it is on screen.
    BackAwareLevel* play(const std::string& group, const std::string& level) {
        global->play_level(group, level);
        step(2);
        return dynamic_cast<BackAwareLevel*>(scene());
    }
    /// Popups of type T (and name `name`, when given) under `parent`, not being freed.
    template <class T = Popup>
    std::vector<T*> popups_in(Node* parent, const std::string& name = "") {
        std::vector<T*> out;
        if (!parent) {
            return out;
        }
        for (Node* n : parent->get_children()) {
            auto* p = dynamic_cast<T*>(n);
            // Names may carry a number: a popup shown while its predecessor is being freed.
            if (p && !n->is_queued_for_deletion() &&
                n->get_name().find(name) != std::string::npos) {
                out.push_back(p);
            }
        }
        return out;
    }
    std::vector<Popup*> level_popups(const std::string& name = "") {
        return popups_in(scene() ? scene()->find_child("UI") : nullptr, name);
    }
    /// The save file as a fresh start would read it.
    GameState saved_state() {
        SaveOptions options;
        options.data_dir = dir;
        GameState saved(options);
        saved.read_game_state();
        return saved;
    }

    Platform* previous_platform = &Platform::current();
    HeadlessPlatform platform;
    FakeClock clock{0, 1'700'000'000};
    // Declared before the tree: removed after it, with whatever it wrote as it went.
    TempDir temp{"kelvora-flow"};
    const std::string dir = temp.path();
    SceneTree tree;
    std::shared_ptr<QuietAdNetwork> network = std::make_shared<QuietAdNetwork>();
    Global* global = nullptr;
    Ads* ads = nullptr;
    UIHandler* ui = nullptr;
};

struct FlowFixture : ::testing::Test, FlowGame {};

}  // namespace kv::test
