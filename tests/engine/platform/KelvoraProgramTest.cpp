#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace kv::test {

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::string output;  // stdout and stderr
};

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

ProgramRun kelvora(const std::vector<std::string>& args) {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quote(KELVORA_GAME_PATH);
    for (const auto& a : args) {
        cmd += " " + quote(a);
    }
    cmd += " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) {
        r.output.append(buf, n);
    }
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path temp_dir(const std::string& leaf) {
    // Per process: suites of several build trees may run on one machine at once.
    auto dir = std::filesystem::temp_directory_path() /
               ("kv_program_" + leaf + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Starts kelvora headless without waiting (output discarded); the child's pid.
pid_t start_kelvora(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(KELVORA_GAME_PATH)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(KelvoraProgram, BadFlagsExitWithCode2AndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames"},      {{"--frames", "0"}, "--frames"},
        {{"--frames"}, "needs a value"},        {{"--window", "1080"}, "--window"},
        {{"--window", "0x100"}, "--window"},    {{"--ads", "real"}, "--ads"},
        {{"--headless=yes"}, "takes no value"}, {{"--fly"}, "unknown option"},
        {{"--level", ""}, "--level"},
    };
    for (const Case& c : cases) {
        ProgramRun r = kelvora(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args[0];
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos);
    }
}

TEST(KelvoraProgram, HeadlessRunWritesAScreenshotOfTheWindowSize) {
    auto dir = temp_dir("shot");
    auto shot = (dir / "out.png").string();
    // Scripted touches on the demo's button, among lines that are skipped.
    auto script = dir / "input.jsonl";
    std::ofstream(script) << "{\"frame\": 1, \"kind\": \"press\", \"x\": 360, \"y\": 960}\n"
                          << "not json at all\n"
                          << "{\"frame\": 2, \"kind\": \"wiggle\", \"x\": 1, \"y\": 2}\n"
                          << "\n# a comment\n"
                          << "{\"frame\": 2, \"kind\": \"release\", \"finger\": 0, \"x\": 360, "
                             "\"y\": 960}\n"
                          << "{\"frame\": 3, \"kind\": \"press\", \"finger\": 4294967296, "
                             "\"x\": 1, \"y\": 2}\n";
    ProgramRun r = kelvora({"--headless", "--frames", "4", "--window=360x640", "--screenshot", shot,
                            "--input", script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("input.jsonl:2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("input.jsonl:3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("input.jsonl:7"), std::string::npos) << r.output;
    auto img = Image::load(shot);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->get_width(), 360);
    EXPECT_EQ(img->get_height(), 640);
    // Something was drawn: not one flat colour.
    Pixel first = img->get_pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < 640 && !varied; y += 7) {
        for (int x = 0; x < 360 && !varied; x += 7) {
            varied = !(img->get_pixel(x, y) == first);
        }
    }
    EXPECT_TRUE(varied);
    std::filesystem::remove_all(dir);
}

// The flight clock must count frames: a run held up for longer than the five-second
// flight limit still shows the craft flying, exactly as an unhindered run does.
TEST(KelvoraProgram, HeadlessFlightTimeCountsFramesNotTheWallClock) {
    auto dir = temp_dir("frame_clock");
    const auto level = dir / "drift.json";
    std::ofstream(level) << R"({"items": [{"item_type": 0, "x": 360, "y": 640},)"
                         << R"({"item_type": 1, "x": 680, "y": 1240, "mass": 1}]})";
    // Pull back from the craft and let go: it drifts upward, far from the planet.
    const auto script = dir / "launch.jsonl";
    std::ofstream(script) << R"({"frame": 0, "kind": "press", "x": 360, "y": 640})"
                             "\n"
                          << R"({"frame": 1, "kind": "drag", "x": 360, "y": 700})"
                             "\n"
                          << R"({"frame": 2, "kind": "drag", "x": 360, "y": 760})"
                             "\n"
                          << R"({"frame": 3, "kind": "release", "x": 360, "y": 760})"
                             "\n";
    auto args = [&](const std::string& shot) {
        return std::vector<std::string>{"--headless",
                                        "--frames",
                                        "300",
                                        "--window",
                                        "72x128",
                                        "--level",
                                        level.string(),
                                        "--input",
                                        script.string(),
                                        "--screenshot",
                                        (dir / shot).string(),
                                        "--data-dir",
                                        (dir / ("data_" + shot)).string()};
    };
    pid_t steady = start_kelvora(args("steady.png"));
    pid_t held = start_kelvora(args("held.png"));
    ASSERT_GT(steady, 0);
    ASSERT_GT(held, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(held, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    kill(held, SIGCONT);
    ASSERT_EQ(wait_exit(steady), 0);
    ASSERT_EQ(wait_exit(held), 0);

    auto a = Image::load((dir / "steady.png").string());
    auto b = Image::load((dir / "held.png").string());
    ASSERT_TRUE(a && b);
    int differing = 0;
    for (int y = 0; y < a->get_height(); ++y) {
        for (int x = 0; x < a->get_width(); ++x) {
            differing += a->get_pixel(x, y) == b->get_pixel(x, y) ? 0 : 1;
        }
    }
    // A wall-clock flight shows the countdown (hundreds of pixels even at this size); a
    // stray pixel was seen once under heavy load and is not what this test is about.
    EXPECT_LE(differing, 8) << "kept for a look: " << dir;
    if (differing <= 8) {
        std::filesystem::remove_all(dir);
    }
}

TEST(KelvoraProgram, UnreadableInputScriptFailsTheRun) {
    ProgramRun r = kelvora({"--headless", "--frames", "1", "--window", "90x160", "--input",
                            "/nonexistent/input.jsonl"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
}

}  // namespace kv::test
