// Runs the real kelvora-cli lint on a small folder of built-in-style levels.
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

// A big planet above the start and heavy black holes that swallow every miss within a
// second, so the coarse grid flies quickly; the second level is the first one nudged.
std::string level(int planet_x) {
    return R"({"name":"Near","items":[{"item_type":0,"x":360,"y":900,"name":"Start"},)"
           R"({"item_type":1,"x":)" +
           std::to_string(planet_x) +
           R"(,"y":700,"name":"Home"},)"
           R"({"item_type":2,"x":60,"y":900,"mass":400,"name":"West"},)"
           R"({"item_type":2,"x":660,"y":900,"mass":400,"name":"East"},)"
           R"({"item_type":2,"x":360,"y":1200,"mass":400,"name":"South"}]})";
}

TEST(LintCli, PrintsOneLineOfFiguresPerLevelAndFindsTheNearOne) {
    const fs::path dir =
        fs::temp_directory_path() / ("kelvora_lint_cli_" + std::to_string(getpid()));
    fs::create_directories(dir / "0");
    std::ofstream(dir / "0" / "0.json") << level(360);
    std::ofstream(dir / "0" / "1.json") << level(370);
    const kv::test::ProgramRun r = run_cli({"lint", "--level", dir.string(), "--threads", "2"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<kv::Json> lints;
    while (std::getline(lines, line)) {
        lints.push_back(kv::Json::parse(line));
    }
    ASSERT_EQ(lints.size(), 2u);
    EXPECT_EQ(lints[0]["level"], "0-0");
    EXPECT_EQ(lints[0]["nearest"], "0-1");
    EXPECT_EQ(lints[0]["similarity"], 1.0);
    EXPECT_GT(lints[0]["win_share"].get<double>(), 0.0);
    // No hint: no figures around one, and the thresholds that need one fail.
    EXPECT_TRUE(lints[0]["three_star_area"].is_null());
    const auto fails = lints[1]["fails"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(fails.begin(), fails.end(), "similarity"), fails.end());
    EXPECT_NE(std::find(fails.begin(), fails.end(), "hint_inside_view"), fails.end());

    const kv::test::ProgramRun with_hint =
        run_cli({"lint", "--level", dir.string(), "--hint", (dir / "none.json").string()});
    EXPECT_EQ(with_hint.exit_code, 2);
    const kv::test::ProgramRun missing =
        run_cli({"lint", "--level", (dir / "missing.json").string()});
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_TRUE(missing.out.empty());
    fs::remove_all(dir);
}

}  // namespace
