/*
 * Checks the save command against the game's own store: a test writes a save through GameState,
 * lets the tool show or rewrite it, and looks at the result. Both work in one temporary folder,
 * where the save, the copies kept aside and the lock file lie side by side. Stores that write the
 * first save live in an inner block, so they are gone before a program runs. Exit code 2 stands
 * for bad arguments or an unusable save, and 1 for a folder whose lock cannot be had.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/DataDirLock.h"
#include "engine/render/Image.h"
#include "game/Save/GameState.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

using kv::test::run_cli;
using CliRun = kv::test::ProgramRun;

// GoogleTest builds a new fixture for each test, so each has its own TempDir. Pass the same flag
// to store() and args(), or the game and the tool will disagree about the format of the file.
class SaveCli : public ::testing::Test {
  protected:
    /// The game's store over the test folder, with the same device id as the tool is given.
    GameState store(bool encrypted) const {
        SaveOptions o;
        o.data_dir = dir_;
        o.mode = encrypted ? SaveFileMode::Encrypted : SaveFileMode::Plain;
        o.device_id = [] { return std::string("cli-test-device"); };
        return GameState(std::move(o));
    }
    std::vector<std::string> args(const char* verb, bool encrypted) const {
        std::vector<std::string> a{"save", verb, "--data-dir", dir_};
        if (encrypted) {
            // An encrypted save opens only with the device id it was written under, so this must
            // stay equal to the id in store().
            a.insert(a.end(), {"--encrypted", "--device-id", "cli-test-device"});
        }
        return a;
    }
    // Copies kept aside lie next to this file with a number and .bad added, such as
    // snapshot.save.1.bad.
    std::string path() const { return dir_ + "/snapshot.save"; }
    // Binary mode keeps encrypted bytes unchanged for the comparisons. A missing file reads as an
    // empty string, not as an error.
    std::string read(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // This must stay above dir_: members are initialised in the order they are declared, and dir_
    // takes its value from temp_.
    kv::test::TempDir temp_{"kelvora-cli"};
    const std::string dir_ = temp_.path();
};

}  // namespace

TEST_F(SaveCli, ShowPrintsTheMergedRecordAndTouchRewritesItInBothModes) {
    for (bool encrypted : {false, true}) {
        {
            GameState gs = store(encrypted);
            gs.add_to_balance(321);
            // Saved as "b" and then "a", so that the order of saving differs from the order of the
            // keys.
            gs.save_level({{"id", "b"}, {"name", "second"}});
            gs.save_level({{"id", "a"}, {"name", "first"}});
            ASSERT_TRUE(gs.save_game_state());
        }
        CliRun show = run_cli(args("show", encrypted));
        ASSERT_EQ(show.exit_code, 0) << show.out;
        Json shown = Json::parse(show.out);
        EXPECT_EQ(shown["balance"], 321);
        EXPECT_EQ(shown["owned_spaceships"], Json({"1"})) << "defaults are merged in";
        // "b" still comes first, so the levels keep the order they were saved in and are not
        // sorted by id.
        EXPECT_EQ(shown["created_levels"].begin().key(), "b");

        const std::string before = read(path());
        CliRun touch = run_cli(args("touch", encrypted));
        EXPECT_EQ(touch.exit_code, 0);
        const std::string after = read(path());
        if (encrypted) {
            EXPECT_NE(before, after) << "an encrypted rewrite takes a fresh nonce";
        } else {
            // Parsed before comparing, so only the content has to match and not the layout of the
            // text.
            EXPECT_EQ(Json::parse(before), Json::parse(after));
        }
        // The game must be able to read what the tool wrote, with the balance unchanged.
        GameState gs = store(encrypted);
        ASSERT_TRUE(gs.read_game_state());
        EXPECT_EQ(gs.get_balance(), 321);
        // The encrypted round must not start from the plain save of the first round.
        fs::remove(path());
    }
}

TEST_F(SaveCli, UnusableFileIsReportedAndKeptAsideByTouch) {
    {
        GameState gs = store(true);
        gs.add_to_balance(9);
        ASSERT_TRUE(gs.save_game_state());
    }
    const std::string encrypted = read(path());
    // Read as plain, the encrypted file is unusable; a wrong device makes it undecryptable.
    CliRun show_plain = run_cli(args("show", false));
    EXPECT_EQ(show_plain.exit_code, 2);
    // The tool still prints a record, but one of defaults: the balance is 0 and not the 9 that was
    // saved.
    EXPECT_EQ(Json::parse(show_plain.out)["balance"], 0);
    CliRun wrong_device =
        run_cli({"save", "show", "--data-dir", dir_, "--encrypted", "--device-id", "other"});
    EXPECT_EQ(wrong_device.exit_code, 2);
    EXPECT_EQ(read(path()), encrypted) << "show never changes the file";

    CliRun touch = run_cli(args("touch", false));
    // Touch still exits with 2 although it has dealt with the file, so a caller learns that the
    // save was lost. The old bytes are now in the .1.bad copy, and the show after it exits with 0.
    EXPECT_EQ(touch.exit_code, 2);
    EXPECT_EQ(read(path() + ".1.bad"), encrypted);
    EXPECT_EQ(run_cli(args("show", false)).exit_code, 0);
}

// Kept-aside numbers that reach the top start again from 1 without overwriting a kept save,
// and the oldest beyond the bound go.
TEST_F(SaveCli, KeptAsideSavesNeverOverwriteEachOtherAndArePruned) {
    std::ofstream(path() + ".999999999.bad") << "top";
    std::vector<std::string> bad;
    // Makes two more damaged saves than are kept. If KEPT_ASIDE is 5, these are 0 to 6, of which 2
    // to 6 stay, while 0, 1 and the "top" file go.
    for (int i = 0; i < SaveFile::KEPT_ASIDE + 2; ++i) {
        bad.push_back("damaged " + std::to_string(i));
        std::ofstream(path()) << bad.back();
        ASSERT_EQ(run_cli(args("touch", false)).exit_code, 2) << i;
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().extension() == ".bad") {
            kept.push_back(read(entry.path().string()));
        }
    }
    // A folder is listed in no fixed order. Sorting the texts gives the order they were made in
    // only while their numbers have one digit.
    std::sort(kept.begin(), kept.end());
    const std::vector<std::string> newest(bad.end() - SaveFile::KEPT_ASIDE, bad.end());
    EXPECT_EQ(kept, newest) << "each one kept, the last five";
}

TEST_F(SaveCli, MissingFolderShowsTheDefaultsAndBadArgumentsFail) {
    // Having no save yet counts as a fresh start and exits with 0, unlike a damaged save.
    CliRun show = run_cli({"save", "show", "--data-dir", dir_ + "/none"});
    EXPECT_EQ(show.exit_code, 0);
    EXPECT_EQ(Json::parse(show.out)["balance"], 0);
    EXPECT_NE(run_cli({"save", "show"}).exit_code, 0) << "--data-dir is required";
    EXPECT_NE(run_cli({"save", "erase", "--data-dir", dir_}).exit_code, 0);
}

TEST_F(SaveCli, AFolderInUseIsRefusedByTheToolAndASecondGameWithoutWriting) {
    {
        GameState gs = store(false);
        gs.add_to_balance(55);
        ASSERT_TRUE(gs.save_game_state());
    }
    const std::string saved = read(path());
    std::string error;
    // The test itself holds the lock in place of a running game, so the messages below must name
    // this process's id.
    auto running_game = DataDirLock::acquire(dir_, std::chrono::milliseconds(0), error);
    ASSERT_TRUE(running_game && running_game->held());
    const std::string in_use = "the data folder " + dir_ +
                               " is in use by another Kelvora program (process " +
                               std::to_string(getpid()) + ")";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<Case> cases{
        {{KELVORA_CLI_PATH, "save", "touch", "--data-dir", dir_},
         "save: " + in_use + "; nothing was written, try again once it has quit\n"},
        {{KELVORA_GAME_PATH, "--headless", "--frames", "1", "--data-dir", dir_},
         "kelvora: " + in_use + "; close it and start again\n"},
    };
    for (const Case& c : cases) {
        CliRun run = kv::test::run_program(c.args);
        EXPECT_EQ(run.exit_code, 1) << c.args[0];
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(read(path()), saved);
        // Only the save and the lock file may be there, so a refused program leaves no temporary
        // file and no copy kept aside.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "snapshot.save" || name == DataDirLock::FILE_NAME) << name;
        }
    }
    CliRun show = run_cli(args("show", false));
    EXPECT_EQ(show.exit_code, 0) << "reading beside a running game is safe";
    EXPECT_EQ(Json::parse(show.out)["balance"], 55);
    // Once the lock is released the same touch works, so the lock alone was what stopped it.
    running_game->release();
    EXPECT_EQ(run_cli(args("touch", false)).exit_code, 0);
}

// Whoever cannot take the lock writes no save: the tool stops with one line, the game plays
// on, saves nothing (not even the stamp a first start writes) and tells the player.
TEST_F(SaveCli, ALockThatCannotBeTakenStopsTheToolAndTheGameSavesNothing) {
    // Lies beside the data folder and not in it, so clearing the folder between cases leaves it
    // alone and the test has to remove it at the end.
    const std::string outside = temp_.path() + "-outside.txt";
    struct Case {
        const char* kind;
        std::function<void(const std::string& lock)> make;
    };
    const std::vector<Case> cases{
        {"a folder", [](const std::string& lock) { fs::create_directory(lock); }},
        {"a link",
         [&](const std::string& lock) {
             std::ofstream(outside) << "not ours";
             fs::create_symlink(outside, lock);
         }},
    };
    for (const Case& c : cases) {
        // Clears what the case before put in the lock's place. A link is removed itself, not the
        // file it points to.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            GameState gs = store(false);
            gs.add_to_balance(55);
            ASSERT_TRUE(gs.save_game_state());
        }
        const std::string saved = read(path());
        const std::string lock = dir_ + "/" + DataDirLock::FILE_NAME;
        c.make(lock);
        const std::string why =
            lock + " is " + c.kind + ", not the lock file; remove it; nothing was written\n";

        CliRun touch = run_cli(args("touch", false));
        EXPECT_EQ(touch.exit_code, 1) << c.kind;
        EXPECT_EQ(touch.err, "save: " + why);

        const std::string shot = dir_ + "/shot.png";
        CliRun game =
            kv::test::run_program({KELVORA_GAME_PATH, "--headless", "--frames", "30", "--window",
                                   "720x1280", "--data-dir", dir_, "--screenshot", shot});
        // Unlike the tool, the game runs to its end and exits with 0; only its message and the
        // unchanged save show that it had no lock.
        EXPECT_EQ(game.exit_code, 0) << c.kind << game.err;
        EXPECT_NE(game.err.find("nothing is saved in this run"), std::string::npos) << game.err;
        EXPECT_EQ(read(path()), saved) << c.kind;
        // The notice's panel, left of its text, across the top of the screen.
        auto picture = Image::load(shot);
        ASSERT_TRUE(picture) << c.kind;
        const Pixel p = picture->get_pixel(40, 100);
        // Within 6, red must be 30 to 42 and blue 72 to 84. The backdrop's 9 and 43 are far
        // outside, so the check fails if the panel is not drawn.
        EXPECT_NEAR(p.r, 36, 6) << c.kind;  // the backdrop there is about (9, 20, 43)
        EXPECT_NEAR(p.b, 78, 6) << c.kind;
        fs::remove(shot);
    }
    // The link led to this file, so a program that wrote through it would have changed the text.
    EXPECT_EQ(read(outside), "not ours");
    fs::remove(outside);
}

TEST_F(SaveCli, AnEmptyDataFolderIsRefusedEverywhere) {
    const std::vector<std::vector<std::string>> cases{
        {KELVORA_CLI_PATH, "save", "show", "--data-dir", ""},
        {KELVORA_CLI_PATH, "save", "touch", "--data-dir", ""},
        {KELVORA_CLI_PATH, "validate", "--level-id", "x", "--data-dir", ""},
        {KELVORA_CLI_PATH, "fly", "--level-id", "x", "--data-dir", "", "--drag", "0,300"},
        {KELVORA_GAME_PATH, "--headless", "--frames", "1", "--data-dir", ""},
    };
    for (const auto& c : cases) {
        CliRun run = kv::test::run_program(c);
        // An empty value is refused as a bad argument with 2, before it can become a lock failure
        // with 1.
        EXPECT_EQ(run.exit_code, 2) << c[1];
        EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
    }
}

// A save read near the read cap is always written back, inside the write cap: whatever a
// rewrite could not hold goes (unknown keys first, then created levels from the last), and
// the file as it was is kept aside.
TEST_F(SaveCli, ASaveNearTheReadCapIsWrittenBackWithinTheWriteCap) {
    // Levels far larger than the editor makes, each under its own key, up to just under the cap.
    std::string levels = R"({"balance":7,"created_levels":{)";
    const std::string level = R"({"name":")" + std::string(90000, 'n') + R"(","items":[]})";
    // Stops before a level that might not fit. The spare bytes cover its key with quotes, colon
    // and comma, and the closing brackets added after the loop.
    for (int n = 0; levels.size() + level.size() + 20 < SaveFile::MAX_PLAIN_BYTES - 11; ++n) {
        levels += (n == 0 ? "\"L" : ",\"L") + std::to_string(n) + "\":" + level;
    }
    levels += "}}\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // The text around the run of j takes 24 bytes, so the first save ends up 16 bytes under
    // MAX_PLAIN_BYTES.
    const std::vector<Case> cases{
        {"an unknown key",
         R"({"balance":7,"junk":")" + std::string(SaveFile::MAX_PLAIN_BYTES - 40, 'j') + "\"}\n"},
        {"created levels", levels}};
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(path()) << c.text;
        ASSERT_LE(c.text.size(), SaveFile::MAX_PLAIN_BYTES) << c.what;
        // The first touch has to shrink the save; the second must accept the result and stay
        // within the cap. Both exit with 0, as a save that is too long to write back is not an
        // unusable one.
        for (int round = 0; round < 2; ++round) {
            CliRun touch = run_cli(args("touch", false));
            EXPECT_EQ(touch.exit_code, 0) << c.what << touch.err;
            EXPECT_LE(fs::file_size(path()), SaveFile::MAX_WRITE_BYTES) << c.what;
        }
        // Holds the original text after both rounds, so the second touch did not replace the copy.
        EXPECT_EQ(read(path() + ".1.bad"), c.text) << c.what;
        const Json rewritten = Json::parse(read(path()));
        EXPECT_EQ(rewritten["balance"], 7) << c.what;
        // The case with junk never had a level, so L0 is expected only in the other one, where
        // dropping from the end spares it.
        EXPECT_EQ(rewritten["created_levels"].contains("L0"), c.text == levels) << "the first stay";
    }
}
