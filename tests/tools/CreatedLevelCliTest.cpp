// The flight tools read created levels straight from a save file, as the game does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/Save/GameState.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kv::test::run_cli;

// The id and the number of items are repeated in the tests: lookups use "17000000042.5" and
// validation must report 3 items, so change them together.
const char* const RECORD = R"({"__v__": 0, "id": "17000000042.5", "name": "01-02-2030 10:00",
    "items": [{"item_type": 0, "x": 360, "y": 1100, "rotation": 0, "name": "Player"},
              {"item_type": 1, "x": 360, "y": 700, "rotation": 0, "name": "Planet"},
              {"item_type": 2, "x": 200, "y": 900, "rotation": 0, "name": "BlackHole",
               "mass": 50, "anti_matter": false}],
    "all_is_well": true})";

// Writes a level into a save file through GameState and builds the command lines that read it
// back, so the tool is tested against a save made by the game's own code.
class CreatedLevelCli : public ::testing::Test {
  protected:
    /// Stores RECORD in the save file of the test folder, plain or encrypted.
    void store(bool encrypted) const {
        kv::SaveOptions o;
        o.data_dir = dir;
        o.mode = encrypted ? kv::SaveFileMode::Encrypted : kv::SaveFileMode::Plain;
        // The same text is passed as --device-id by source(); an encrypted save is expected to be
        // unusable with another one.
        o.device_id = [] { return std::string("cli-test-device"); };
        kv::GameState state(std::move(o));
        // The level has to be in the state before the state is written out. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(state.save_level(kv::Json::parse(RECORD)));
        ASSERT_TRUE(state.save_game_state());
    }
    // Gives the options that select a stored level; the encryption flags are added only on
    // request, so a test can deliberately read a save in the wrong mode.
    std::vector<std::string> source(const std::string& id, bool encrypted) const {
        std::vector<std::string> a = {"--level-id", id, "--data-dir", dir};
        if (encrypted) {
            a.insert(a.end(), {"--encrypted", "--device-id", "cli-test-device"});
        }
        return a;
    }
    // `head` is taken by value, so the caller's list is left alone while the tail is appended.
    static std::vector<std::string> with(std::vector<std::string> head,
                                         const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    // Must stay declared before `dir`, which is initialised from its path.
    kv::test::TempDir temp_{"kelvora-created-cli"};
    const std::string dir = temp_.path();
};

// Flies the record once from a plain document to get a reference output, then repeats the flight
// from a plain and from an encrypted save. Both must print exactly the same, so the way a level is
// stored cannot affect its flight.
TEST_F(CreatedLevelCli, FliesPredictsAndValidatesAStoredLevelAsItsDocument) {
    const fs::path doc = fs::path(dir) / "record.json";
    std::ofstream(doc) << RECORD;
    const auto from_file = run_cli({"fly", "--level", doc.string(), "--drag", "0,300"});
    ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
    for (bool encrypted : {false, true}) {
        store(encrypted);
        const auto src = source("17000000042.5", encrypted);
        const auto fly = run_cli(with({"fly", "--drag", "0,300"}, src));
        ASSERT_EQ(fly.exit_code, 0) << fly.err;
        EXPECT_EQ(fly.out, from_file.out);
        const auto predict = run_cli(with({"predict", "--drag", "0,300"}, src));
        ASSERT_EQ(predict.exit_code, 0) << predict.err;
        EXPECT_FALSE(kv::Json::parse(predict.out)["points"].empty());
        const auto validate = run_cli(with({"validate"}, src));
        ASSERT_EQ(validate.exit_code, 0) << validate.err;
        const auto v = kv::Json::parse(validate.out);
        EXPECT_EQ(v["created_level"], true);
        EXPECT_EQ(v["items"], 3);
        // Clears the plain save, so the encrypted round starts without one and cannot pass by
        // reading the earlier file.
        fs::remove(fs::path(dir) / "snapshot.save");
    }
}

TEST_F(CreatedLevelCli, AMissingLevelOrUnusableSaveIsOneLineAndExitTwo) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        const char* expected;
    };
    // One encrypted save serves the whole table; each case goes wrong in the way it is asked for,
    // by id, device, mode or folder.
    store(true);
    const Case cases[] = {
        {"unknown id", with({"fly", "--drag", "0,300"}, source("nope", true)), "no created level"},
        {"wrong device",
         {"validate", "--level-id", "17000000042.5", "--data-dir", dir, "--encrypted",
          "--device-id", "other-device"},
         "cannot be used"},
        {"plain read of an encrypted save", with({"predict", "--drag", "0,1"}, source("1", false)),
         "cannot be used"},
        {"no save at all",
         {"fly", "--drag", "0,300", "--level-id", "1", "--data-dir", dir + "/empty"},
         "no save file"},
    };
    for (const Case& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.label;
        // Nothing may reach stdout on failure, so a script reading it never takes an error for a
        // result.
        EXPECT_TRUE(r.out.empty()) << c.label << ": " << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.label << ": " << r.err;
    }
    // Either a document or a stored level, never both, and an id needs its save.
    for (const std::vector<std::string>& misuse :
         {with({"fly", "--drag", "0,1", "--level", "x.json"}, source("1", false)),
          std::vector<std::string>{"fly", "--drag", "0,1", "--level-id", "1"},
          std::vector<std::string>{"fly", "--drag", "0,1"}}) {
        const auto r = run_cli(misuse);
        // The lists have 9, 5 and 3 arguments, so the printed size tells which one failed.
        EXPECT_EQ(r.exit_code, 2) << misuse.size();
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
