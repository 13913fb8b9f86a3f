// The developer keys of debug builds, pressed in a running game: hint recording,
// the message display, the help, the imitated banner, the frame rate, screenshots
// and frame capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"
#include "engine/render/Image.h"
#include "engine/render/Line2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Label.h"
#include "game/Documents/HintDocument.h"
#include "game/Editor/Editor.h"
#include "game/Levels/DeveloperTools.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/Player/DefaultPlayer.h"
#include "game/UI/LevelGame.h"
#include "support/FlyLevel.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A small binary system off to the side: its moon's place at the release is part of
// the drawing, and it pulls a little on the straight winning launch.
constexpr const char* SIDE_SYSTEM =
    R"(,{"item_type":3,"x":110,"y":420,"rotation":0,"name":"Side","system_type":2,"b":0,)"
    R"("velocity_multiplier":7,"revolving_direction":1,"children":[)"
    R"({"item_type":2,"x":0,"y":0,"name":"Centre","mass":4,"anti_matter":false},)"
    R"({"item_type":2,"x":-60,"y":0,"name":"Moon","mass":2,"anti_matter":false}]})";

/// A headless window to draw into, made before the game and closed after it (the
/// game's pictures live on its renderer).
struct DrawingWindow {
    explicit DrawingWindow(bool drawn) {
        if (drawn) {
            WindowOptions options;
            options.size = {720, 1280};
            options.headless = true;
            window = std::make_unique<Window>(options);
            platform = std::make_unique<HeadlessPlatform>(window.get());
        }
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<HeadlessPlatform> platform;
};

/// The game with its developer tools; when `drawn`, every frame is drawn into a real
/// headless window, so screen captures hold pictures.
struct ToolsGame : DrawingWindow, test::LevelGame {
    explicit ToolsGame(const std::string& extra = "", bool drawn = false)
        : DrawingWindow(drawn), LevelGame(extra) {
        if (window) {
            Platform::install(DrawingWindow::platform.get());
            renderer = std::make_unique<Renderer>(*window);
            renderer->attach(tree);
        }
        step(3);
    }
    ~ToolsGame() {
        if (window) {
            Platform::install(&this->LevelGame::platform);
        }
    }
    void key(int code) {
        tree.push_input(InputEvent::key(code, true));
        tree.push_input(InputEvent::key(code, false));
        step();
    }
    DeveloperTools& tools() { return *DeveloperTools::of(*global); }
    /// The texts of the messages on screen now.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (Label* label : popups_in<Label>(ui->popups_layer(), "DebugMessage")) {
            out.push_back(label->get_text());
        }
        return out;
    }
    bool shows(const std::string& text) {
        const std::vector<std::string> shown = messages();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    fs::path data(const std::string& leaf) const { return fs::path(dir) / leaf; }

    std::unique_ptr<Renderer> renderer;
};

TEST(DeveloperTools, AHintRecordedDuringAWinningLaunchReplaysToThatWin) {
    ToolsGame game(SIDE_SYSTEM);
    Level* level = game.play("0", "3");
    ASSERT_NE(level, nullptr);
    game.step(40);  // the moon moves on: the launch waits for it
    game.key(keys::F1);
    EXPECT_EQ(game.messages(), std::vector<std::string>{"START RECORDING"});
    game.launch({0.0f, 100.0f});
    for (int i = 0; i < 300 && level->stars_number == 0; ++i) {
        game.step();
    }
    ASSERT_EQ(level->stars_number, 3) << "the launch wins";
    EXPECT_TRUE(game.shows("Hint is recorded with success!"));

    const fs::path file = game.data("Levels/Hints/0-3.json");
    EXPECT_EQ(game.tools().hint_path("0", "3"), file.string());
    const HintDocumentResult saved = HintDocument::load_file(file.string());
    ASSERT_TRUE(saved.ok()) << saved.error;
    const HintDocument& hint = *saved.document;
    EXPECT_GT(hint.wait_ticks, 40);
    ASSERT_EQ(hint.markers.size(), 1u) << "the moon's placeholder";

    // The replay path of the shipped hints flies the recorded launch to the same win.
    FlightOptions options;
    options.drag = hint.drag;
    options.wait_ticks = hint.wait_ticks;
    options.capture_hint = true;
    const FlightResult flown =
        test::fly_level([] { return Templates::instantiate_as<Level>("Levels/0/3"); }, options);
    EXPECT_EQ(flown.outcome, "win");
    EXPECT_EQ(flown.stars, 3);
    ASSERT_TRUE(flown.hint);
    // The moon stood where the replay's release finds it: the wait was counted right.
    EXPECT_EQ(to_json_text(flown.hint->to_json()["markers"]),
              to_json_text(hint.to_json()["markers"]));
    EXPECT_EQ(flown.hint->start, hint.start);
    ASSERT_EQ(flown.hint->line.size(), hint.line.size());
    for (std::size_t i = 0; i < hint.line.size(); i += 10) {
        // The drawn line is the one shown while aiming, a tick before the release.
        EXPECT_NEAR(flown.hint->line[i].distance_to(hint.line[i]), 0.0, 1.0) << i;
    }

    // The hint item of that level now shows the recorded drawing.
    game.seconds(1.0);
    Level* again = game.play("0", "3");
    ASSERT_NE(again, nullptr);
    again->show_hint();
    const auto* line = again->get_node_as<Line2D>("Hint/AimingLine");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->get_points().size(), hint.line.size());
    EXPECT_EQ(line->get_points().back(), hint.line.back());
}

TEST(DeveloperTools, KeysShowTheirMessagesAndEffects) {
    struct Case {
        const char* what;
        int key;
        bool in_level;
        std::function<void(ToolsGame&)> check;
    };
    const Case cases[] = {
        {"F2 outside a level", keys::F2, false,
         [](ToolsGame& g) {
             EXPECT_EQ(g.messages(), std::vector<std::string>{"Hatha mich level ya 3am"});
             g.seconds(2.1);
             EXPECT_TRUE(g.messages().empty()) << "gone after two seconds";
         }},
        {"H shows the help for four seconds", keys::H, false,
         [](ToolsGame& g) {
             EXPECT_EQ(g.messages(), std::vector<std::string>{DeveloperTools::HELP_TEXT});
             g.seconds(3.8);
             EXPECT_EQ(g.messages().size(), 1u);
             g.seconds(0.3);
             EXPECT_TRUE(g.messages().empty());
         }},
        {"F4 imitates a loaded banner", keys::F4, true,
         [](ToolsGame& g) {
             EXPECT_EQ(g.ads->banner_height(), DeveloperTools::BANNER_HEIGHT);
             EXPECT_NE(g.global->find_child("AdPlaceholder"), nullptr);
             // The level keeps its zoom ellipse clear of the banner.
             EXPECT_DOUBLE_EQ(g.level()->b, 640.0 - 128.0 - DeveloperTools::BANNER_HEIGHT / 2.0);
         }},
        {"F7 shows the frame rate", keys::F7, true,
         [](ToolsGame& g) {
             g.seconds(1.5);
             auto* label = g.ui->popups_layer()->get_node_as<Label>("FrameRate");
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->get_text(), "60");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolsGame game;
        if (c.in_level) {
            ASSERT_NE(game.play("0", "1"), nullptr);
        }
        game.key(c.key);
        c.check(game);
    }
}

TEST(DeveloperTools, ScreenshotsAndCapturedFramesGoToTheDataFolder) {
    ToolsGame game("", true);
    game.key(keys::F3);
    EXPECT_EQ(game.messages(), std::vector<std::string>{"Image saved with success!"});
    const std::string shot =
        (game.data("PlayStoreImgs") / (std::to_string(game.clock.unix_time()) + ".png")).string();
    const std::optional<Image> image = Image::load(shot);
    ASSERT_TRUE(image) << shot;
    EXPECT_EQ(image->get_width(), 720);
    EXPECT_EQ(image->get_height(), 1280);

    // The first capture only prepares the folder, and ends the game.
    game.key(keys::F5);
    EXPECT_TRUE(game.DrawingWindow::platform->is_quit_requested());
    std::ifstream marker(game.data("Videos/.gitignore"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(marker), {}), "\n");
    EXPECT_FALSE(game.tools().is_capturing());

    // The key is heard in the frame's input, before its tick: three frames, three images.
    game.key(keys::F5);
    EXPECT_TRUE(game.tools().is_capturing());
    game.step(2);
    game.key(keys::F6);
    EXPECT_FALSE(game.tools().is_capturing());
    for (int i = 0; i < 3; ++i) {
        const fs::path frame = game.data("Videos/img" + std::to_string(i) + ".png");
        const std::optional<Image> saved = Image::load(frame.string());
        ASSERT_TRUE(saved) << frame;
        EXPECT_EQ(saved->get_width(), 720);
    }
    EXPECT_FALSE(fs::exists(game.data("Videos/img3.png")));
    EXPECT_EQ(game.tools().captured_frames(), 0u);
}

TEST(DeveloperTools, AFolderThatCannotBeMadeGivesOneMessageAndNoFile) {
    ToolsGame game("", true);
    // A plain file where the images folder should be.
    std::ofstream(game.data("PlayStoreImgs")) << "in the way";
    game.key(keys::F3);
    const std::vector<std::string> shown = game.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Cannot create the folder"), std::string::npos) << shown[0];
    EXPECT_TRUE(fs::is_regular_file(game.data("PlayStoreImgs")));
}

TEST(DeveloperTools, AWinWithoutARecordedLaunchSavesNoHint) {
    ToolsGame game;
    ASSERT_NE(game.play("0", "2"), nullptr);
    game.key(keys::F1);
    game.level()->player->win.emit(0.0, 3200.0);
    EXPECT_FALSE(fs::exists(game.data("Levels/Hints/0-2.json")));
    EXPECT_TRUE(game.shows("No launch was recorded: the hint is not saved"));
}

// A created level has no hint of its own: recorded there, the hint would replace the
// active built-in level's.
TEST(DeveloperTools, ACreatedLevelRecordsNoHint) {
    ToolsGame game;
    Editor converter;
    converter.make_created_level = [] { return std::make_unique<PlayerCreatedLevel>(); };
    std::unique_ptr<Level> created = converter.dict_to_level(
        Json::parse(std::string("[") + test::LevelGame::TARGET_ABOVE + "]"));
    ASSERT_NE(created, nullptr) << converter.last_error();
    ASSERT_TRUE(game.ui->run_level_scene(created->restart_factory));
    game.step(15);
    ASSERT_NE(dynamic_cast<PlayerCreatedLevel*>(game.level()), nullptr);
    game.key(keys::F1);
    EXPECT_FALSE(game.shows("START RECORDING"));
    EXPECT_EQ(game.messages().size(), 1u);
    game.launch({0.0f, 100.0f});
    game.seconds(3.0);
    EXPECT_FALSE(fs::exists(game.data("Levels/Hints/0-0.json")));
}

}  // namespace
}  // namespace kv
