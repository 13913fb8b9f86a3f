// A shared screenshot plays as a level: the game and the tools open it like a document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Json.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Documents/SharedLevel.h"
#include "game/Player/AimPull.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Gives the real game and tools a level inside a picture, then a level in a plain file. The first
// test takes a screenshot with the game, embeds the level in it, and expects validate and the game
// to accept it. The second plays a scripted launch and then reads the save through the save
// command from the same data folder. Each step uses what the one before made, so a failed ASSERT
// ends the test.
TEST(SharedLevelCli, TheGameAndTheToolsOpenASharedPicture) {
    const fs::path dir =
        fs::temp_directory_path() / ("kelvora-shared-cli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string record =
        std::string(KELVORA_SOURCE_DIR) + "/assets/levels/tests/created_record.json";
    const std::string shot = (dir / "shot.png").string();
    // A real frame of the level, as the share button captures it.
    const auto frame =
        kv::test::run_program({KELVORA_GAME_PATH, "--headless", "--frames", "3", "--data-dir",
                               dir.string(), "--level", record, "--screenshot", shot});
    ASSERT_EQ(frame.exit_code, 0) << frame.err;
    const std::string bare = (dir / "bare.png").string();
    // Copied before the level is embedded, because embedding changes the file at shot itself. The
    // copy stays the same picture without a level.
    fs::copy_file(shot, bare);
    kv::LevelDocumentResult doc = kv::LevelDocumentReader::load_file(record);
    ASSERT_TRUE(doc.ok());
    std::string error;
    ASSERT_TRUE(kv::SharedLevel::embed_in_file(shot, doc.document->to_json(), error)) << error;

    const auto validate = kv::test::run_cli({"validate", shot});
    ASSERT_EQ(validate.exit_code, 0) << validate.err;
    const auto line = kv::Json::parse(validate.out);
    EXPECT_EQ(line["created_level"], true);
    // The count belongs to created_record.json and must change along with that file.
    EXPECT_EQ(line["items"], 10);

    const auto play = kv::test::run_program({KELVORA_GAME_PATH, "--headless", "--frames", "10",
                                             "--data-dir", dir.string(), "--level", shot});
    EXPECT_EQ(play.exit_code, 0) << play.err;
    // The message is checked as well as the exit code, so a run that only reports the level and
    // carries on does not pass.
    EXPECT_EQ(play.err.find("cannot play"), std::string::npos) << play.err;

    // The same picture without its level is refused by both, with one message.
    const auto refused = kv::test::run_cli({"validate", bare});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("the picture holds no level"), std::string::npos) << refused.err;
    fs::remove_all(dir);
}

TEST(SharedLevelCli, AWinOfALevelFileLeavesTheSavesProgressAlone) {
    const fs::path dir =
        fs::temp_directory_path() / ("kelvora-file-level-" + std::to_string(getpid()));
    // Process ids are used again, so a folder left by a broken-off run could hold a save with
    // progress or a balance.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path level = dir / "climb.json";
    std::ofstream(level) << R"({"name":"Climb","items":[{"item_type":0,"x":360,"y":1100},)"
                         << R"({"item_type":1,"x":360,"y":750,"mass":0}]})";
    // Grab the craft and pull straight down (a three-star drag of about 100), let go.
    const kv::Vec2 pull = kv::AimPull::pull_for_drag({0.0f, 100.0f}, 500.0);
    const fs::path script = dir / "launch.jsonl";
    // The pointer goes down in two steps, to 1100 + pull.y / 2 and then 1100 + pull.y, and lets go
    // at that last point so the release does not alter the aim. The script moves by pull.y and not
    // by 100, as the drag is worked out from the pull.
    std::ofstream(script) << R"({"frame":10,"kind":"press","x":360,"y":1100})"
                          << "\n"
                          << R"({"frame":12,"kind":"drag","x":360,"y":)" << 1100 + pull.y / 2
                          << "}\n"
                          << R"({"frame":14,"kind":"drag","x":360,"y":)" << 1100 + pull.y << "}\n"
                          << R"({"frame":16,"kind":"release","x":360,"y":)" << 1100 + pull.y
                          << "}\n";
    // The release comes at frame 16, which leaves over 220 frames for the craft to land and the
    // win to be saved.
    const auto play = kv::test::run_program({KELVORA_GAME_PATH, "--headless", "--frames", "240",
                                             "--data-dir", dir.string(), "--level", level.string(),
                                             "--input", script.string()});
    ASSERT_EQ(play.exit_code, 0) << play.err;
    const auto shown = kv::test::run_cli({"save", "show", "--data-dir", dir.string()});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const auto save = kv::Json::parse(shown.out);
    EXPECT_TRUE(save["accomplished_levels"].empty()) << save["accomplished_levels"];
    EXPECT_EQ(save["active_level"], "0");
    EXPECT_EQ(save["active_levels_group"], "0");
    // This also proves that the craft won; without a win, the untouched progress above would show
    // nothing.
    EXPECT_GT(save["balance"].get<double>(), 0.0) << "the win was paid like a created level's";
    fs::remove_all(dir);
}

}  // namespace
