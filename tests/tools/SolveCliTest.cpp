// Runs the real kelvora-cli solve, fly --hint and validate on hint documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using kv::test::run_cli;
using CliRun = kv::test::ProgramRun;

// Each test gets its own scratch directory, made before the test body and removed with all its
// content afterwards. The process id and the test's name are both part of the path, so tests
// running at once in separate processes do not share files.
class SolveCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kelvora_solve_cli_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creating the nested folder creates its parent too, so this one call makes both. Tests
        // that write below hints/ rely on it, because an ofstream does not create folders.
        fs::create_directories(dir / "hints");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program under test opens it.
        std::ofstream(p) << text;
        return p.string();
    }

    fs::path dir;
};

// The craft starts touching its target: every launch wins on its first tick,
// so these runs check the program, not the search (LevelSolverTest does that).
const char* const NEAR_PLANET = R"({"items":[{"item_type":0,"x":360,"y":740,"name":"Start"},)"
                                R"({"item_type":1,"x":360,"y":700,"name":"Home"}]})";

TEST_F(SolveCli, PrintsOneLineThatIsTheSameForOneAndFourWorkers) {
    const std::string level = write("l.json", NEAR_PLANET);
    const CliRun one = run_cli({"solve", "--level", level, "--grid", "8,3", "--threads", "1"});
    ASSERT_EQ(one.exit_code, 0) << one.err;
    const CliRun four = run_cli({"solve", "--level", level, "--grid", "8,3", "--threads", "4"});
    ASSERT_EQ(four.exit_code, 0) << four.err;
    EXPECT_EQ(one.out, four.out);
    // A single newline means a single result line, so progress text on stdout would fail here.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1);
    const auto j = kv::Json::parse(one.out);
    const std::vector<std::string> keys = {"outcome",          "stars",      "drag",
                                           "wait_ticks",       "used_force", "win_share",
                                           "three_star_share", "evaluated"};
    std::vector<std::string> got;
    for (const auto& [key, value] : j.items()) {
        got.push_back(key);
    }
    // Both lists are sorted, so the test pins the exact set of fields but not their order: a field
    // added, dropped or renamed fails it.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = keys;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(j["outcome"], "win");
    EXPECT_EQ(j["stars"], 3);
}

// Follows one hint through three runs: solve writes it, validate accepts it as a hint, and fly
// replays it to the same win.
TEST_F(SolveCli, WritesAHintThatFlyReplaysToTheSameWin) {
    const std::string level = write("l.json", NEAR_PLANET);
    const std::string hint = (dir / "hints" / "0-0.json").string();
    const CliRun solved =
        run_cli({"solve", "--level", level, "--grid", "8,3", "--stars", "3", "--write-hint", hint});
    ASSERT_EQ(solved.exit_code, 0) << solved.err;
    const CliRun checked = run_cli({"validate", hint});
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_TRUE(kv::Json::parse(checked.out)["hint"].get<bool>());

    const CliRun flown = run_cli({"fly", "--level", level, "--hint", hint});
    ASSERT_EQ(flown.exit_code, 0) << flown.err;
    const auto fly = kv::Json::parse(flown.out);
    const auto solve = kv::Json::parse(solved.out);
    EXPECT_EQ(fly["outcome"], "win");
    EXPECT_EQ(fly["stars"], 3);
    // The two programs run separately, so equal force shows that the hint file alone carried the
    // launch over.
    EXPECT_EQ(fly["used_force"], solve["used_force"]);
}

TEST_F(SolveCli, RefusesBadInputWithOneLineAndExitTwo) {
    const std::string level = write("l.json", NEAR_PLANET);
    const std::string bad_hint = write("hints/bad.json", R"({"drag":[0,1],"line":[]})");
    // Covers a level that cannot be used, an absent file, absent options, a star count out of
    // range, a broken hint, options that exclude each other, and a flight without a launch. All
    // must end alike.
    const std::vector<std::vector<std::string>> runs = {
        {"solve", "--level", write("bad.json", R"({"items":[{"item_type":9,"x":0,"y":0}]})")},
        {"solve", "--level", (dir / "missing.json").string()},
        {"solve"},
        {"solve", "--level", level, "--stars", "4"},
        {"fly", "--level", level, "--hint", bad_hint},
        {"fly", "--level", level, "--hint", bad_hint, "--drag", "0,100"},
        {"fly", "--level", level},
        {"validate", bad_hint},
    };
    for (const auto& args : runs) {
        const CliRun r = run_cli(args);
        // The last argument is shown only when there are more than two, so {"solve"} is labelled
        // by its name alone.
        EXPECT_EQ(r.exit_code, 2) << args[0] << " " << (args.size() > 2 ? args.back() : "");
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
    // bad_hint has a drag and a line but no wait, so the message has to name that field.
    const CliRun hint = run_cli({"validate", bad_hint});
    EXPECT_NE(hint.err.find("\"wait_ticks\" is missing"), std::string::npos) << hint.err;
}

}  // namespace
