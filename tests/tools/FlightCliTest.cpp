// Runs the real kelvora-cli predict and fly on small documents.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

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

// Runs the command-line tool on level files written to a folder made for the test, and checks its
// exit code, the JSON it prints and what it says on stderr. SetUp makes the folder before the test
// body and TearDown removes it with all that was written there. Most flights use one tiny level
// and a drag of 0,300, which launches upward at 300 * 0.0032 = 0.96. Refused input must exit with
// 2, print nothing on stdout and explain itself on stderr.
class FlightCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one program.
        dir = fs::temp_directory_path() /
              ("kelvora_flight_cli_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path reaches the tool. Writing a name again replaces the file, which the loop
    // over bad drags files relies on.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    fs::path dir;
};

// The planet is 400 above the start at the same x, as y grows downward, so a straight pull down
// flies right at it.
const char* const PLANET_LEVEL = R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
                                 R"({"item_type":1,"x":360,"y":700,"name":"Home"}]})";

TEST_F(FlightCli, PredictPrintsTheAimersPath) {
    const CliRun r =
        run_cli({"predict", "--level", write("l.json", PLANET_LEVEL).string(), "--drag", "0,300"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto j = kv::Json::parse(r.out);
    // The launch goes against the drag: 300 down gives -0.96 in y, which is up.
    EXPECT_NEAR(j["initial_velocity"][1].get<double>(), -300 * 0.0032, 1e-6);
    EXPECT_EQ(j["points_nbr"], 320);
    // Stops here on an empty list, since the lines below read its first and last points.
    ASSERT_FALSE(j["points"].empty());
    // Straight up toward the planet, offsets from the start, ending at its surface.
    EXPECT_LT(j["points"][0][1].get<double>(), 0.0);
    const double last_y = j["points"].back()[1].get<double>();
    // Adding the start's y of 1100 turns the offset into a level position. It must lie between the
    // planet's centre at 700 and 792.3, so last_y is between -400 and -307.7.
    EXPECT_GT(1100 + last_y, 700.0);
    EXPECT_LT(1100 + last_y, 700.0 + 58.3 + 24.0 + 10.0);
}

TEST_F(FlightCli, ToolsNeverOpenTheSoundOutputWhateverDriverTheEnvironmentNames) {
    // A sound driver named by the user used to be tried, and on a machine without a
    // sound card it printed its chatter on every run.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const fs::path level = write("l.json", PLANET_LEVEL);
    for (const char* command : {"fly", "predict"}) {
        const CliRun r = run_cli({command, "--level", level.string(), "--drag", "0,300"});
        EXPECT_EQ(r.exit_code, 0) << command;
        // A driver's chatter need not change the exit code, so stderr has to be empty as well.
        EXPECT_TRUE(r.err.empty()) << command << ": " << r.err;
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(FlightCli, FlyReportsTheOutcomeAndThePath) {
    const fs::path level = write("l.json", PLANET_LEVEL);
    const CliRun r = run_cli({"fly", "--level", level.string(), "--drag", "0,300"});
    // Without a clean exit there may be no JSON to parse, so the test stops here and shows the
    // tool's own message.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto j = kv::Json::parse(r.out);
    EXPECT_EQ(j["outcome"], "win");
    EXPECT_EQ(j["stars"], 2);  // 0.96 of 1.6
    EXPECT_NEAR(j["used_force"].get<double>(), 0.96, 1e-6);
    // The path holds one entry for each tick of the flight.
    EXPECT_EQ(j["path"].size(), j["ticks"].get<std::size_t>());

    // The same launch again with another craft and --trace, whose path entries also tell where the
    // bodies and the craft are. The win must not depend on the craft chosen here.
    const CliRun traced =
        run_cli({"fly", "--level", level.string(), "--drag", "0,300", "--trace", "--craft", "3"});
    ASSERT_EQ(traced.exit_code, 0) << traced.err;
    const auto t = kv::Json::parse(traced.out);
    EXPECT_EQ(t["outcome"], "win");
    // Bodies are keyed by their name in the document, and the planet is still at its written
    // position in the first entry.
    EXPECT_EQ(t["path"][0]["bodies"]["Home"], kv::Json::parse("[360.0, 700.0]"));
    EXPECT_TRUE(t["path"][0]["craft"].is_array());
}

TEST_F(FlightCli, ManyDragsFlyInOneProcessAsEachWouldAlone) {
    // A planet beside the path bends it; the stars of the sample collectables draw
    // from the shared generator, so a flight must not inherit the one before.
    const fs::path level =
        write("l.json", R"({"items":[{"item_type":0,"x":360,"y":1100,"name":"Start"},)"
                        R"({"item_type":1,"x":360,"y":500,"name":"Home"},)"
                        R"({"item_type":2,"x":200,"y":800,"mass":60,"name":"Side"},)"
                        R"({"item_type":7,"x":360,"y":800,"name":"Star"}]})");
    // The first launch comes back as the last one, so anything the flights between them leave
    // behind would show as a difference from the flight made alone.
    const std::vector<std::pair<std::string, int>> launches = {
        {"0,300", 0}, {"45,320", 30}, {"-70,260", 0}, {"0,300", 0}};
    std::string alone;
    std::string file;
    // Each launch flies in its own process and the outputs are joined in order, while the same
    // launches become lines of a drags file. The second one gives {"drag": [45,320], "wait_ticks":
    // 30}.
    for (const auto& [drag, wait] : launches) {
        const CliRun r = run_cli({"fly", "--level", level.string(), "--drag", drag, "--wait-ticks",
                                  std::to_string(wait), "--trace"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        alone += r.out;
        file += "{\"drag\": [" + drag + "], \"wait_ticks\": " + std::to_string(wait) + "}\n";
    }
    const CliRun batch = run_cli(
        {"fly", "--level", level.string(), "--drags", write("d.jsonl", file).string(), "--trace"});
    ASSERT_EQ(batch.exit_code, 0) << batch.err;
    // EXPECT_EQ would print both long traces on a mismatch; this prints only the short message.
    EXPECT_TRUE(batch.out == alone) << "the batch flies differently from single flights";

    // Repeated --drag lines up the same way, each with --wait-ticks.
    const CliRun repeated = run_cli(
        {"fly", "--level", level.string(), "--drag", "0,300", "--drag", "-70,260", "--trace"});
    ASSERT_EQ(repeated.exit_code, 0) << repeated.err;
    // A flight prints one line, so each newline ends a flight, and adding 1 steps past it. The
    // repeated run flies the first and third launches without a wait, so the expected text skips
    // the second flight, from first_end to second_end.
    const std::size_t first_end = alone.find('\n') + 1;
    const std::size_t second_end = alone.find('\n', first_end) + 1;
    const std::size_t third_end = alone.find('\n', second_end) + 1;
    EXPECT_TRUE(repeated.out ==
                alone.substr(0, first_end) + alone.substr(second_end, third_end - second_end));
}

TEST_F(FlightCli, ABadLineOfADragsFileNamesItsLine) {
    const std::string level = write("l.json", PLANET_LEVEL).string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"drag\": [0, 300]}\n[1, 2]\n", ":2: not a JSON object"},
        {"{\"drag\": [0]}\n", ":1: \"drag\" wants two numbers"},
        {"{\"drag\": [0, 1e9]}\n", ":1: the drag is out of range"},
        {"{\"drag\": [0, 300], \"wait_ticks\": -1}\n", ":1: \"wait_ticks\" wants"},
        {"{\"drag\": [0, 300], \"wait\": 4}\n", ":1: unknown field \"wait\""},
        {"{\"hint\": 3}\n", ":1: \"hint\" wants a file name"},
        {"\n", "no launches"},
    };
    for (const auto& [text, message] : cases) {
        const CliRun r =
            run_cli({"fly", "--level", level, "--drags", write("d.jsonl", text).string()});
        EXPECT_EQ(r.exit_code, 2) << text;
        // This holds for the first case too, so a good line must not be flown and printed before a
        // later line is refused.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Two launches cannot go into one hint, and the refusal must come before the hint file is
    // made.
    const CliRun two_hints = run_cli({"fly", "--level", level, "--drag", "0,300", "--drag", "0,310",
                                      "--write-hint", (dir / "h.json").string()});
    EXPECT_EQ(two_hints.exit_code, 2);
    EXPECT_FALSE(fs::exists(dir / "h.json"));
}

TEST_F(FlightCli, BadInputIsOneLineOnStderrAndExitTwo) {
    const fs::path good = write("good.json", PLANET_LEVEL);
    const std::vector<std::vector<std::string>> cases = {
        {"fly", "--level", write("bad.json", "{\"items\": [").string(), "--drag", "0,300"},
        {"predict", "--level",
         write("nan.json", R"({"items":[{"item_type":0,"x":NaN,"y":1}]})").string(), "--drag",
         "0,300"},
        {"fly", "--level", (dir / "missing.json").string(), "--drag", "0,300"},
        {"fly", "--level", good.string(), "--drag", "0;300"},
        {"fly", "--level", good.string(), "--drag", "inf,3"},
        {"predict", "--level", good.string(), "--drag", "0,300", "--craft", "../x"},
        {"fly", "--level", good.string(), "--drag", "0,300", "--wait-ticks", "-1"},
    };
    for (const auto& args : cases) {
        const CliRun r = run_cli(args);
        // The label reads the level path and the drag by position, so a new case must keep the
        // order command, --level, path, --drag, drag.
        EXPECT_EQ(r.exit_code, 2) << args[2] << " " << args[4];
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(FlightCli, OptionMisuseExitsTwoAndHelpZero) {
    const std::string good = write("good.json", PLANET_LEVEL).string();
    // Here stderr only has to say something; it is not held to one line as for bad input. Two
    // drags are misuse for predict, though fly accepts them.
    const std::vector<std::vector<std::string>> misuse = {
        {"fly", "--level", good},
        {"fly", "--level", good, "--drag", "0,300", "--wait-ticks", "abc"},
        {"predict", "--level", good, "--drag", "0,300", "--drag", "0,310"},
        {"no-such-command"},
    };
    for (const auto& args : misuse) {
        const CliRun r = run_cli(args);
        EXPECT_EQ(r.exit_code, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
    // Help exits with 0 even though the level and the drag are missing.
    EXPECT_EQ(run_cli({"fly", "--help"}).exit_code, 0);
}

}  // namespace
