// Runs the real kelvora-cli generate and replays what it wrote with fly --hint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/Json.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using kv::test::run_cli;
using CliRun = kv::test::ProgramRun;

// Has the command-line tool generate a level with its hint, then feeds both files back to fly and
// validate. The level must also match a stored one byte for byte, so files are read whole and in
// binary mode here.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GenerateCli, WritesALevelAndAHintThatFlyToThreeStarsAndThatValidate) {
    const fs::path dir =
        fs::temp_directory_path() / ("kelvora_generate_cli_" + std::to_string(getpid()));
    // Makes the parent folder too, where the level goes.
    fs::create_directories(dir / "hints");
    const std::string level = (dir / "day.json").string();
    const std::string hint = (dir / "hints" / "day.json").string();
    // A cheap seed: its first candidate passes.
    const CliRun made = run_cli({"generate", "--seed", "20270127", "--difficulty", "3",
                                 "--level-out", level, "--hint-out", hint, "--threads", "2"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const auto line = kv::Json::parse(made.out);
    // This is the generator's own claim; the flight of the written hint below has to reach the
    // same three stars.
    EXPECT_EQ(line["stars"], 3);
    EXPECT_EQ(line["seed"], 20270127);
    // One seed and difficulty must give the same bytes each time, also with two threads. A change
    // to what the generator makes for this seed needs the stored level renewed.
    EXPECT_EQ(read_text(level), read_text(std::string(KELVORA_SOURCE_DIR) +
                                          "/tests/game/Levels/generated/20270127-3.json"));

    const CliRun flown = run_cli({"fly", "--level", level, "--hint", hint});
    ASSERT_EQ(flown.exit_code, 0) << flown.err;
    const auto flight = kv::Json::parse(flown.out);
    EXPECT_EQ(flight["outcome"], "win");
    EXPECT_EQ(flight["stars"], 3);
    EXPECT_EQ(run_cli({"validate", level, hint}).exit_code, 0);
    fs::remove_all(dir);
}

TEST(GenerateCli, RefusesADifficultyOutsideTheWeekAndAMissingSeed) {
    EXPECT_EQ(run_cli({"generate", "--seed", "1", "--difficulty", "8"}).exit_code, 2);
    EXPECT_EQ(run_cli({"generate", "--difficulty", "3"}).exit_code, 2);
}

}  // namespace
