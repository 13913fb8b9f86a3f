/*
 * Checks the platform layer from inside the test process. The headless platform is read back
 * through the records it keeps and the window it is built on; the desktop platform is exercised
 * through the log, SDL's event queue and a child program. The installed platform, the log sink and
 * the log level outlive a single test, so tests that change them reset them before their final
 * checks.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/sdl/DesktopPlatform.h"
#include "engine/scene/SceneTree.h"

namespace kv::test {

namespace {

// Holds the captured lines where both the sink function and the test can reach them; a test clears
// it before recording.
std::vector<std::string>& log_lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The view is copied into a string, since its text need not outlive the call.
void record_log(LogLevel, std::string_view m) {
    log_lines().emplace_back(m);
}

std::filesystem::path temp_dir(const std::string& leaf) {
    auto dir = std::filesystem::temp_directory_path() / ("kv_platform_" + leaf);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A detached child cannot be waited for, so this polls: up to 200 tries 10 ms apart, about two
// seconds. A file that is missing or still empty counts as not written yet, and an empty string
// means time ran out.
std::string read_when_written(const std::filesystem::path& p) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(p);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!s.empty()) {
            return s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

}  // namespace

TEST(HeadlessPlatform, RecordsWhatWouldLeaveTheProcess) {
    HeadlessPlatform p;
    Platform::install(&p);
    Platform& cur = Platform::current();
    EXPECT_EQ(&cur, &p);
    EXPECT_TRUE(cur.open_link("https://example.org/kelvora"));
    cur.vibrate(300);
    EXPECT_TRUE(cur.share({"/tmp/x.png", "Kelvora", "My level", "Try it"}));
    cur.show_keyboard();
    EXPECT_TRUE(cur.is_keyboard_shown());
    cur.hide_keyboard();
    EXPECT_FALSE(cur.is_keyboard_shown());
    EXPECT_EQ(cur.is_debug_build(), build::IS_DEBUG);
    // p is a local, so it is uninstalled before it goes away; its records stay readable below.
    Platform::install(nullptr);

    ASSERT_EQ(p.opened_links.size(), 1u);
    EXPECT_EQ(p.vibrations, std::vector<int>{300});
    ASSERT_EQ(p.shares.size(), 1u);
    EXPECT_EQ(p.shares[0].text, "Try it");
    EXPECT_NE(&Platform::current(), &p);  // the default platform is back
}

TEST(HeadlessPlatform, WindowFactsFollowTheHeadlessWindow) {
    WindowOptions wo;
    wo.headless = true;
    wo.size = {400, 800};
    Window window(wo);
    HeadlessPlatform p(&window);
    int changes = 0;
    p.window_size_changed.connect([&] { ++changes; });
    EXPECT_EQ(p.get_window_size(), (PixelSize{400, 800}));
    EXPECT_EQ(p.get_safe_area(), (PixelRect{0, 0, 400, 800}));
    EXPECT_TRUE(p.capture_screen().is_empty());
    p.set_window_size({500, 1000});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.get_window_size(), (PixelSize{500, 1000}));
    p.quit();
    EXPECT_TRUE(p.is_quit_requested());
    EXPECT_TRUE(window.is_quit_requested());
}

TEST(DesktopPlatform, DeviceIdIsTheMachineIdAndIsNeverLogged) {
    WindowOptions wo;
    wo.headless = true;
    Window window(wo);
    DesktopPlatform p(window);
    log_lines().clear();
    set_log_sink(record_log);
    set_log_level(LogLevel::Debug);
    std::string id = p.get_unique_id();
    p.vibrate(100);
    set_log_level(LogLevel::Info);
    set_log_sink(nullptr);
    // Must stop the test here: an empty id would be found in every line by the search below.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id, p.get_unique_id());
    std::ifstream machine("/etc/machine-id");
    std::string expected;
    // Compared only where the machine has such a file with a first line; elsewhere the id just has
    // to be non-empty and stable.
    if (std::getline(machine, expected) && !expected.empty()) {
        EXPECT_EQ(id, expected);
    }
    for (const auto& line : log_lines()) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
}

TEST(DesktopPlatform, PassesOnBackgroundAndForegroundFromSdl) {
    WindowOptions wo;
    wo.headless = true;
    Window window(wo);
    DesktopPlatform p(window);
    std::vector<std::string> seen;
    p.app_background.connect([&] { seen.push_back("background"); });
    p.app_foreground.connect([&] { seen.push_back("foreground"); });
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        // SDL returns 1 when the event was queued and 0 when a filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    SceneTree tree;
    window.poll_events(tree);
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground"}));
}

TEST(DesktopPlatform, ChildProgramsGetTheirArgumentsVerbatimWithoutAShell) {
    auto dir = temp_dir("spawn");
    auto out = dir / "argv.txt";
    // A name full of shell syntax arrives as one argument, untouched.
    const std::string tricky = "shot; rm -rf ~ $(id) `x` 'q'.png";
    // After the -c script, the next "sh" becomes $0, so the tricky name is $1 and the output path
    // $2. printf '%s' adds no newline, which lets the file be compared exactly.
    ASSERT_TRUE(DesktopPlatform::spawn_detached(
        {"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out.string()}));
    EXPECT_EQ(read_when_written(out), tricky);
    std::filesystem::remove_all(dir);
}

}  // namespace kv::test
