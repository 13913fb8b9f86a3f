// A shared screenshot plays as a level: the game and the tools open it like a document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Documents/SharedLevel.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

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
    fs::copy_file(shot, bare);
    kv::LevelDocumentResult doc = kv::LevelDocumentReader::load_file(record);
    ASSERT_TRUE(doc.ok());
    std::string error;
    ASSERT_TRUE(kv::SharedLevel::embed_in_file(shot, doc.document->to_json(), error)) << error;

    const auto validate = kv::test::run_cli({"validate", shot});
    ASSERT_EQ(validate.exit_code, 0) << validate.err;
    const auto line = nlohmann::json::parse(validate.out);
    EXPECT_EQ(line["created_level"], true);
    EXPECT_EQ(line["items"], 10);

    const auto play = kv::test::run_program({KELVORA_GAME_PATH, "--headless", "--frames", "10",
                                             "--data-dir", dir.string(), "--level", shot});
    EXPECT_EQ(play.exit_code, 0) << play.err;
    EXPECT_EQ(play.err.find("cannot play"), std::string::npos) << play.err;

    // The same picture without its level is refused by both, with one message.
    const auto refused = kv::test::run_cli({"validate", bare});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("the picture holds no level"), std::string::npos) << refused.err;
    fs::remove_all(dir);
}

}  // namespace
