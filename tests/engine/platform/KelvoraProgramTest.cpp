/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * printed output and the files it leaves. Most tests go through kelvora(), which waits for the end
 * and collects stdout and stderr together. The flight clock test uses start_kelvora() and
 * wait_exit() instead, because it has to stop and resume a running child by its pid. Tests that
 * need files get an empty folder from temp_dir(), keep the game's data folder inside it and remove
 * it as their last step.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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
    // Stays -1 when the pipe cannot be opened or the program dies by a signal; a real exit code is
    // 0 to 255, so the two cannot be confused.
    int exit_code = -1;
    std::string output;  // stdout and stderr
};

// Wraps s in single quotes, between which the shell takes every character literally. A single
// quote cannot stand there itself, so each one closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'. An empty string becomes '', which still reaches the game as an
// argument; the empty --level case depends on that.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

/// Runs kelvora through the shell, after `shell_setup` (limits, say) when given.
ProgramRun kelvora(const std::vector<std::string>& args, const std::string& shell_setup = "") {
    // The dummy drivers let SDL start without a display or a sound device. exec puts the game in
    // the shell's place, so the status read below is the game's own: a death by signal is seen as
    // one and not turned into a shell exit code above 128.
    std::string cmd = shell_setup + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec " +
                      quote(KELVORA_GAME_PATH);
    for (const auto& a : args) {
        cmd += " " + quote(a);
    }
    cmd += " 2>&1";
    ProgramRun r;
    // Braces group the commands without a subshell, so limits and ignored signals from shell_setup
    // apply to the very process that becomes the game.
    FILE* p = popen(("{ " + cmd + "; }").c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    // Read to the end before pclose(), which closes the reading side: a game still writing would
    // then be hit by SIGPIPE.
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
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Starts kelvora headless without waiting (output discarded); the child's pid.
pid_t start_kelvora(const std::vector<std::string>& args) {
    // The parent gets the child's pid, or -1 when the fork fails; callers must check it before
    // using it.
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        // execv() takes writable pointers but does not change the strings. They belong to args,
        // which lives until the exec, and the list must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(KELVORA_GAME_PATH)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv() fails. _exit() skips the exit handlers and stdio buffers
        // copied from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    return pid;
}

// Blocks until the child ends and reaps it. A child merely stopped by SIGSTOP does not end the
// wait, since WUNTRACED is not passed; one killed by a signal gives -1.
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
    // Each case pairs the arguments with a piece of text the output must contain. The cases cover
    // a wrong kind of value, zero, a missing value, an empty one, a value where none belongs and
    // an unknown flag. 100x4097 goes just one past the size limit, and on one side only.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames"}, "needs a value"},
        {{"--window", "1080"}, "--window"},
        {{"--window", "0x100"}, "--window"},
        {{"--ads", "real"}, "--ads"},
        {{"--window", "8192x8192"}, "1 to 4096 on a side"},
        {{"--window", "100x4097"}, "1 to 4096 on a side"},
        {{"--headless=yes"}, "takes no value"},
        {{"--fly"}, "unknown option"},
        {{"--level", ""}, "--level"},
    };
    for (const Case& c : cases) {
        ProgramRun r = kelvora(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args[0];
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos);
    }
}

// A start removes the share pictures of earlier runs and nothing else: not what a user put
// into the folder, not what a link leads to, and nothing at all through a linked folder.
TEST(KelvoraProgram, AStartRemovesOnlyTheGamesOwnSharePictures) {
    namespace fs = std::filesystem;
    const auto dir = temp_dir("shares");
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "photo.jpg") << "a photo";
    // The name fits the pattern that is removed, so only the linked folder above it can keep this
    // file.
    std::ofstream(outside / "kelvora1700000001.png") << "named like ours, in a linked folder";
    const fs::path own = dir / "data" / "screenshots";
    fs::create_directories(own / "kelvora1700000002.png");  // a folder, not a picture
    struct Entry {
        std::string name;
        bool removed;
    };
    // Only the first name has digits and nothing else between "kelvora" and ".png". The others
    // miss by one thing each, such as no digits, a letter instead, or a further ending.
    const std::vector<Entry> entries{
        {"kelvora1700000000.png", true},      {"kelvora.png", false}, {"kelvoraX.png", false},
        {"kelvora1700000000.png.txt", false}, {"notes.txt", false},   {".hidden", false},
    };
    for (const Entry& e : entries) {
        std::ofstream(own / e.name) << "x";
    }
    // The link's name fits the pattern too, so both the link and the photo behind it must survive.
    fs::create_symlink(outside / "photo.jpg", own / "kelvora1700000003.png");
    fs::create_directories(dir / "linked");
    // For the second data folder the screenshots folder is itself a link, leading to the outside
    // folder.
    fs::create_directory_symlink(outside, dir / "linked" / "screenshots");

    for (const char* data : {"data", "linked"}) {
        ProgramRun r =
            kelvora({"--headless", "--frames", "2", "--data-dir", (dir / data).string()});
        ASSERT_EQ(r.exit_code, 0) << r.output;
    }
    for (const Entry& e : entries) {
        EXPECT_EQ(fs::exists(own / e.name), !e.removed) << e.name;
    }
    // is_symlink() looks at the link itself; exists() would follow it and answer for the photo.
    EXPECT_TRUE(fs::is_symlink(own / "kelvora1700000003.png")) << "a link is not ours to remove";
    EXPECT_TRUE(fs::is_directory(own / "kelvora1700000002.png"));
    EXPECT_TRUE(fs::exists(outside / "photo.jpg"));
    EXPECT_TRUE(fs::exists(outside / "kelvora1700000001.png")) << "never through a linked folder";
    fs::remove_all(dir);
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
    // Every seventh pixel each way is enough: 52 columns by 92 rows, ending at the first one that
    // differs from the corner.
    for (int y = 0; y < 640 && !varied; y += 7) {
        for (int x = 0; x < 360 && !varied; x += 7) {
            varied = !(img->get_pixel(x, y) == first);
        }
    }
    EXPECT_TRUE(varied);
    std::filesystem::remove_all(dir);
}

// Escape in a script is the phone's back button, as on the desktop: on the home screen
// it ends the game long before the frames asked for are run.
TEST(KelvoraProgram, AScriptedEscapeIsTheBackButton) {
    auto dir = temp_dir("escape");
    auto script = dir / "back.jsonl";
    std::ofstream(script) << R"({"frame": 5, "kind": "key", "key": "Escape"})"
                          << "\n";
    ProgramRun r = kelvora({"--headless", "--frames", "100000", "--input", script.string(),
                            "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Shows that the key line was accepted as an event and not skipped as malformed.
    EXPECT_NE(r.output.find("Input script: 1 events"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

// The flight clock must count frames: a run held up for longer than the five-second
// flight limit still shows the craft flying, exactly as an unhindered run does.
TEST(KelvoraProgram, HeadlessFlightTimeCountsFramesNotTheWallClock) {
    auto dir = temp_dir("frame_clock");
    const auto level = dir / "drift.json";
    // The first item stands at (360, 640), exactly where the script's press lands, so the drag
    // takes hold of it.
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
    // Both runs get the same level, script and frame count, but a screenshot and a data folder of
    // their own, because they run at the same time and must not touch each other's files.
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
    // Checked before any signal is sent: kill() with a pid of -1 would signal every process this
    // user may signal.
    ASSERT_GT(steady, 0);
    ASSERT_GT(held, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(held, SIGSTOP);
    // The stop alone outlasts the five-second limit, so a flight under way and timed by the wall
    // clock would be over once the child resumes.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    kill(held, SIGCONT);
    ASSERT_EQ(wait_exit(steady), 0);
    ASSERT_EQ(wait_exit(held), 0);

    auto a = Image::load((dir / "steady.png").string());
    auto b = Image::load((dir / "held.png").string());
    // Both pictures must have loaded before they are dereferenced below.
    ASSERT_TRUE(a && b);
    // Counts the pixels that differ. At 72 by 128 there are 9216 of them, so the 8 allowed are
    // under a tenth of a percent.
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

TEST(KelvoraProgram, HostileInputAndScreenshotPathsFailWithOneLine) {
    const auto dir = temp_dir("hostile");
    const std::string d = dir.string();
    const std::string fifo = d + "/pipe.jsonl";
    // Nobody writes to this pipe, so a plain blocking open for reading would hang. The game has to
    // refuse it by its file type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(d + "/bad.jsonl") << "not json\n{\"frame\": 1, \"kind\": \"wiggle\", \"x\": 1, "
                                       "\"y\": 2}\n";
    // The key x is written twice, which makes the line malformed instead of letting one of the
    // values win.
    std::ofstream(d + "/twice.jsonl") << R"({"frame": 1, "kind": "press", "x": 1, "x": 2, "y": 3})"
                                      << "\n";
    // One newline more than 1 << 20, so 1048577 bytes: the smallest size over the limit.
    std::ofstream(d + "/huge.jsonl") << std::string(1 << 20, '\n') << "\n";
    const std::string good = d + "/good.jsonl";
    std::ofstream(good) << R"({"frame": 0, "kind": "press", "x": 1, "y": 2})"
                        << "\n";
    std::filesystem::create_directories(d + "/folder.png");
    const std::string shot = d + "/shot.png";

    struct Case {
        std::string input;       // --input, or "" for none
        std::string screenshot;  // --screenshot
        std::string shell_setup;
        int exit_code;
        std::string line;  // the one line that says what went wrong
    };
    const std::string in = "kelvora: input script \"";
    const std::string not_written = "kelvora: the screenshot ";
    // Exit code 2 goes with an input script that is refused, 1 with a screenshot that cannot be
    // written. The text in each case is the full line expected, with the path and the reason
    // spelled out.
    const std::vector<Case> cases{
        {"/dev/zero", shot, "", 2, in + "/dev/zero\" is not a plain file"},
        {fifo, shot, "", 2, in + fifo + "\" is not a plain file"},
        {d, shot, "", 2, in + d + "\" is a folder, not a file"},
        {d + "/none.jsonl", shot, "", 2,
         in + d + "/none.jsonl\" cannot be opened (No such file or directory)"},
        {d + "/huge.jsonl", shot, "", 2, in + d + "/huge.jsonl\" is larger than 1048576 bytes"},
        {d + "/bad.jsonl", shot, "", 2,
         in + d +
             "/bad.jsonl\" has no usable event: 2 lines are malformed (first: line 1: not "
             "a JSON object)"},
        {d + "/twice.jsonl", shot, "", 2,
         in + d +
             "/twice.jsonl\" has no usable event: 1 line is malformed (first: line 1: x: a "
             "key is written twice)"},
        {good, "/dev/full", "", 1,
         not_written + "/dev/full was not written: /dev/full is not a plain file"},
        {good, d + "/folder.png", "", 1,
         not_written + d + "/folder.png was not written: " + d + "/folder.png is not a plain file"},
        // A full disk: writes past 32 KiB fail (and the signal for it is ignored).
        {good, shot, "ulimit -f 32; trap '' XFSZ; ", 1,
         not_written + shot + " was not written: cannot write " + shot + "."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless",
                                      "--frames",
                                      "2",
                                      "--window",
                                      "720x1280",
                                      "--level",
                                      KELVORA_SOURCE_DIR "/assets/levels/sample.json",
                                      "--data-dir",
                                      d + "/data",
                                      "--screenshot",
                                      c.screenshot};
        args.insert(args.end(), {"--input", c.input});
        ProgramRun r = kelvora(args, c.shell_setup);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.line << "\n" << r.output;
        // The line is said once; bad input is all that is said.
        const auto at = r.output.find(c.line);
        EXPECT_NE(at, std::string::npos) << r.output;
        // Searches again from one past the first hit. When the line is missing, npos + 1 wraps
        // round to 0 and this search finds nothing either, so only the check before it fails.
        EXPECT_EQ(r.output.find(c.line, at + 1), std::string::npos) << r.output;
        if (c.exit_code == 2) {
            EXPECT_EQ(r.output, c.line + "\n");
        }
        EXPECT_EQ(r.output.find("wrote"), std::string::npos) << r.output;
        // Holds for every case: where the screenshot goes elsewhere nothing may appear here, and a
        // write that fails halfway must not leave a partial picture.
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.line;
        // No temporary file may stay behind in the folder either.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(KelvoraProgram, ARunThatCannotPlaySaysSoOnceAndFails) {
    auto dir = temp_dir("cannot_play");
    const std::string data = (dir / "data").string();
    ProgramRun level = kelvora({"--headless", "--frames", "3", "--data-dir", data, "--level",
                                (dir / "missing.json").string()});
    EXPECT_EQ(level.exit_code, 2) << level.output;
    EXPECT_NE(level.output.find("kelvora: cannot play the level"), std::string::npos)
        << level.output;
    // The message already starts with the program's name, so it must not be logged with an error
    // prefix in front of that.
    EXPECT_EQ(level.output.find("kelvora error: kelvora:"), std::string::npos) << level.output;
    // Without a display (SDL's dummy driver) a windowed run points at the way out.
    ProgramRun windowed = kelvora({"--frames", "3", "--data-dir", data});
    EXPECT_EQ(windowed.exit_code, 1) << windowed.output;
    EXPECT_NE(windowed.output.find("--headless"), std::string::npos) << windowed.output;
    EXPECT_NE(windowed.output.find("xvfb-run"), std::string::npos) << windowed.output;
    // A headless run starts the game: the save is written into the data folder.
    ProgramRun home = kelvora({"--headless", "--frames", "3", "--data-dir", data});
    EXPECT_EQ(home.exit_code, 0) << home.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "snapshot.save"));
    std::filesystem::remove_all(dir);
}

}  // namespace kv::test
