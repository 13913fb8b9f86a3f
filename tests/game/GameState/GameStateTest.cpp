/*
 * Checks the player's record, first its defaults and rules in memory, then how it is written, read
 * back, merged and rescued on disk. The disk tests share a folder per test, and a new GameState on
 * the same path stands in for a restart. Reading leaves a file it cannot use where it is, and the
 * next save moves it aside under a numbered .bad name; many tests look for .1.bad to tell whether
 * anything was judged lost. Faults are injected step by step to show that a crash during a save
 * still leaves a whole record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/FaultInjectingFileSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/Save/GameState.h"
#include "support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

/// A fresh folder per test, removed afterwards.
class GameStateFiles : public ::testing::Test {
  protected:
    // Options that differ in nothing but the mode still name the same file. The device id feeds
    // the encryption, so two states can read each other's encrypted saves only if given the same
    // device. The lambda keeps its own copy of the name.
    SaveOptions options(SaveFileMode mode, std::string device = "device-a") const {
        SaveOptions o;
        o.data_dir = dir_;
        o.mode = mode;
        o.device_id = [device] { return device; };
        o.kdf = KdfParams::minimal();
        return o;
    }
    std::string save_path() const { return dir_ + "/snapshot.save"; }
    // A missing file reads as empty text, not as an error, so comparing the result with known
    // non-empty bytes also tests that the file exists. Binary mode keeps the bytes of encrypted
    // files as they are.
    std::string read_bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write_bytes(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    /// Writes `record` merged into nothing: the file holds exactly this JSON.
    void write_plain(const Json& record) const { write_bytes(save_path(), record.dump() + "\n"); }

    kv::test::TempDir temp_{"kelvora-state"};
    // Must stay below temp_: members are initialised in the order of their declaration, and this
    // one asks temp_ for its path.
    const std::string dir_ = temp_.path();
};

// Also used after a failed read, to show that nothing from the unusable file got into the record.
// The ASSERT ends just this function, not the test that called it.
void expect_defaults(GameState& gs) {
    EXPECT_EQ(gs.get_balance(), 0);
    EXPECT_TRUE(gs.does_he_owns_spaceship("1"));
    EXPECT_EQ(gs.get_spaceship_in_use_key(), "1");
    ASSERT_NE(gs.get_owned_super_item("bulb"), nullptr);
    EXPECT_EQ((*gs.get_owned_super_item("bulb"))["qte"], 3);
    EXPECT_EQ(gs.get_owned_super_item("freez"), nullptr);
    EXPECT_TRUE(gs.get_sounds());
    EXPECT_TRUE(gs.get_vibration());
    EXPECT_EQ(gs.get_active_level_path(), "Levels/0/0");
    EXPECT_FALSE(gs.levels_groups()["0"]["locked"].get<bool>());
    EXPECT_TRUE(gs.levels_groups()["1"]["locked"].get<bool>());
    EXPECT_TRUE(gs.levels_groups()["2"]["locked"].get<bool>());
    EXPECT_TRUE(gs.get_created_levels().empty());
}

/// A record with some progress, to tell a read file from the defaults.
void make_progress(GameState& gs) {
    gs.add_to_balance(1234);
    gs.set_level_progress("0", "3", 2);
    gs.unlock_levels_group("1");
    gs.set_sounds(false);
    gs.save_level({{"__v__", 0}, {"id", "lvl-b"}, {"name", "B"}, {"items", Json::array()}});
}

}  // namespace

TEST(GameState, FreshInstallHoldsTheDefaults) {
    GameState gs;
    expect_defaults(gs);
    const std::vector<std::string> keys{"__v__",
                                        "sounds",
                                        "vibration",
                                        "active_level",
                                        "active_levels_group",
                                        "accomplished_levels",
                                        "unlocked_groups",
                                        "balance",
                                        "spaceship_in_use",
                                        "owned_spaceships",
                                        "super_items",
                                        "last_time_rate_us_popup_shown",
                                        "last_edited_level_id",
                                        "created_levels"};
    // The keys are compared by position as well as by name, so a new key has to be added to the
    // list above at the place where the record holds it.
    std::vector<std::string> got;
    for (auto& [k, v] : gs.state().items()) {
        got.push_back(k);
    }
    EXPECT_EQ(got, keys);
    EXPECT_EQ(gs.get_owned_super_item("bulb")->dump(),
              R"({"name":"Hint","thumb":"bulb-thumb","file":"bulb","qte":3})");
}

TEST(GameState, BestRatingIsKept) {
    struct Case {
        std::vector<int> wins;
        int expected;
    };
    // A repeated or lower rating changes nothing, so 2, 2, 1 ends at 2 and is not added up.
    for (const Case& c : {Case{{3, 2}, 3}, Case{{2, 3}, 3}, Case{{1}, 1}, Case{{2, 2, 1}, 2}}) {
        GameState gs;
        for (int stars : c.wins) {
            gs.set_level_progress("1", "7", stars);
        }
        ASSERT_NE(gs.get_level_progress("1", "7"), nullptr);
        EXPECT_EQ((*gs.get_level_progress("1", "7"))["stars_number"], c.expected);
    }
    GameState gs;
    EXPECT_EQ(gs.get_level_progress("0", "0"), nullptr);
    gs.set_level_progress("0", "0", 3);
    gs.set_level_progress("0", "1", 2);
    gs.set_level_progress("2", "24", 1);
    // The total runs over all groups: 3 + 2 in group 0 and 1 in group 2.
    EXPECT_EQ(gs.get_total_stars_number(), 6);
    // A level not yet won and a group that does not exist both give null, so callers have one case
    // to handle.
    EXPECT_EQ(gs.get_level_progress("0", "5"), nullptr);
    EXPECT_EQ(gs.get_level_progress("9", "0"), nullptr);
}

TEST(GameState, SteppingLevelsAndGroups) {
    GameState gs;
    ASSERT_TRUE(gs.set_active_level("23"));
    EXPECT_TRUE(gs.increment_current_level());
    EXPECT_EQ(gs.get_active_level(), "24");
    // A group has levels 0 to 24, so the step from 24 fails and leaves the level where it was;
    // moving to the next group is a separate call.
    EXPECT_FALSE(gs.increment_current_level());
    EXPECT_EQ(gs.get_active_level(), "24");

    EXPECT_FALSE(gs.increment_current_levels_group()) << "group 1 is locked";
    EXPECT_EQ(gs.get_active_levels_group_key(), "0");
    gs.unlock_levels_group("1");
    EXPECT_TRUE(gs.increment_current_levels_group());
    EXPECT_EQ(gs.get_active_levels_group_key(), "1");
    EXPECT_EQ(gs.get_active_level(), "24") << "the caller resets the level";
    gs.unlock_levels_group("2");
    EXPECT_TRUE(gs.increment_current_levels_group());
    EXPECT_FALSE(gs.increment_current_levels_group()) << "there is no group 3";
    EXPECT_EQ(gs.get_active_levels_group_key(), "2");
    // Group 0 is open without being listed here.
    EXPECT_EQ(gs.get_unlocked_levels_group(), Json({"1", "2"}));

    // Keys must match exactly: "01" is refused although it reads as 1. The key becomes part of the
    // level path, so text such as "../../x" must not get through.
    for (const char* bad : {"25", "-1", "01", "x", "", "../../x"}) {
        EXPECT_FALSE(gs.set_active_level(bad)) << bad;
    }
    EXPECT_FALSE(gs.set_active_levels_group("3"));
    // Group 2 and level 24 are what the last successful calls set; the refused ones have left no
    // trace.
    EXPECT_EQ(gs.get_active_level_path(), "Levels/2/24");
}

TEST(GameState, BuyingAndUsingTable) {
    struct Case {
        const char* what;
        double balance;
        std::function<bool(GameState&)> act;
        bool result;
        double balance_after;
    };
    // A price equal to the balance is enough: 700 buys ship 2 and leaves 0, while 699 buys nothing
    // and stays 699.
    const std::vector<Case> cases{
        {"ship at exactly the balance", 700, [](GameState& g) { return g.buy_spaceship("2"); },
         true, 0},
        {"ship one coin short", 699, [](GameState& g) { return g.buy_spaceship("2"); }, false, 699},
        {"unknown ship", 9999, [](GameState& g) { return g.buy_spaceship("9"); }, false, 9999},
        {"hints", 500, [](GameState& g) { return g.buy_super_item("bulb"); }, true, 0},
        {"unknown item", 9999, [](GameState& g) { return g.buy_super_item("x"); }, false, 9999},
        {"freez not owned", 0, [](GameState& g) { return g.use_super_item("freez"); }, false, 0},
    };
    for (const Case& c : cases) {
        GameState gs;
        gs.add_to_balance(c.balance);
        std::vector<double> emitted;
        // Connected after the balance is filled, so the list holds what the action emits and not
        // the deposit.
        gs.balance_changed.connect([&emitted](double b) { emitted.push_back(b); });
        EXPECT_EQ(c.act(gs), c.result) << c.what;
        EXPECT_EQ(gs.get_balance(), c.balance_after) << c.what;
        // A success emits once with the new balance. A refusal must emit nothing, or listeners
        // would react to a purchase that did not happen.
        EXPECT_EQ(emitted, c.result ? std::vector<double>{c.balance_after} : std::vector<double>{})
            << c.what;
    }
}

TEST(GameState, SuperItemQuantities) {
    GameState gs;
    // Refers to the entry inside the record, so the uses below show in it without another fetch.
    Json& bulb = *gs.get_owned_super_item("bulb");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(gs.use_super_item("bulb"));
    }
    EXPECT_FALSE(gs.use_super_item("bulb"));
    // A used-up item stays in the record with a quantity of 0; it is not removed.
    EXPECT_EQ(bulb["qte"], 0);
    // Enough for both purchases: the hints take 500, as in the table above, and the rest must
    // cover the freez.
    gs.add_to_balance(1000);
    EXPECT_TRUE(gs.buy_super_item("bulb"));
    // One purchase of hints adds three uses to the 0 left, while one purchase of freez, below,
    // adds a single use.
    EXPECT_EQ((*gs.get_owned_super_item("bulb"))["qte"], 3);
    EXPECT_TRUE(gs.buy_super_item("freez"));
    EXPECT_EQ(gs.get_owned_super_item("freez")->dump(),
              R"({"name":"Freez","thumb":"freez-thumb","file":"freez","qte":1})");
    // A key outside the catalog adds no entry, so the count stays at two.
    gs.own_super_item("nothing");
    EXPECT_EQ(gs.get_owned_super_items().size(), 2u);
}

TEST(GameState, SpaceshipUse) {
    GameState gs;
    std::vector<std::string> used;
    gs.spaceship_in_use_changed.connect([&used](const std::string& k) { used.push_back(k); });
    EXPECT_FALSE(gs.use_spaceship("3")) << "not owned";
    gs.own_spaceship("3");
    EXPECT_TRUE(gs.use_spaceship("3"));
    // Owning a key does not check the catalog, so using it has to: being owned is not enough.
    gs.own_spaceship("Default");
    EXPECT_FALSE(gs.use_spaceship("Default")) << "not a catalog spacecraft";
    EXPECT_EQ(gs.get_spaceship_in_use_key(), "3");
    EXPECT_EQ(gs.get_spaceship_in_use()["name"], "VentureStar");
    // One entry, from the one call that succeeded; the refused calls emit nothing.
    EXPECT_EQ(used, std::vector<std::string>{"3"});
    EXPECT_EQ(gs.get_spaceship("6"), nullptr);
}

TEST(GameState, CreatedLevelsKeepTheirPlaceAndGettersAreLive) {
    GameState gs;
    for (const char* id : {"c", "a", "b"}) {
        EXPECT_TRUE(gs.save_level({{"id", id}, {"name", id}}));
    }
    // Saving under a known id replaces the entry where it stands, so "renamed" stays second and
    // does not move to the end.
    EXPECT_TRUE(gs.save_level({{"id", "a"}, {"name", "renamed"}}));
    // The result converts to bool, and a level without an id has no key to be stored under.
    EXPECT_FALSE(gs.save_level({{"name", "no id"}}));
    gs.delete_level("missing");
    std::vector<std::string> order;
    for (Json* level : gs.get_created_levels()) {
        order.push_back((*level)["name"]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"c", "renamed", "b"}));

    (*gs.get_level("b"))["name"] = "live";
    // The getter hands out a pointer into the record, so a write through it is already a change to
    // what will be saved.
    EXPECT_EQ(gs.state()["created_levels"]["b"]["name"], "live");
    gs.get_accomplished_levels()["0"]["1"] = {{"stars_number", 2}};
    EXPECT_EQ(gs.get_total_stars_number(), 2);
    gs.delete_level("c");
    EXPECT_EQ(gs.get_level("c"), nullptr);
    EXPECT_EQ(gs.get_created_levels().size(), 2u);
}

TEST_F(GameStateFiles, RoundTripInBothModes) {
    for (SaveFileMode mode : {SaveFileMode::Plain, SaveFileMode::Encrypted}) {
        // Clears the file of the mode before, so that the first read below finds nothing and
        // returns false.
        fs::remove(save_path());
        {
            GameState gs(options(mode));
            EXPECT_FALSE(gs.read_game_state());
            make_progress(gs);
            ASSERT_TRUE(gs.save_game_state());
        }
        const std::string bytes = read_bytes(save_path());
        // Compares two truths: the amount must be missing from the bytes exactly when the mode is
        // encrypted.
        EXPECT_EQ(bytes.find("1234") == std::string::npos, mode == SaveFileMode::Encrypted);
        if (mode == SaveFileMode::Plain) {
            // An encrypted file ends in a random byte, which may well be a newline.
            EXPECT_EQ(bytes.back(), '\n');
        }
        GameState gs(options(mode));
        ASSERT_TRUE(gs.read_game_state());
        EXPECT_EQ(gs.get_balance(), 1234);
        EXPECT_EQ(gs.get_level_stars("0", "3"), 2);
        EXPECT_FALSE(gs.get_sounds());
        EXPECT_FALSE(gs.levels_groups()["1"]["locked"].get<bool>());
        EXPECT_TRUE(gs.levels_groups()["2"]["locked"].get<bool>());
        ASSERT_NE(gs.get_level("lvl-b"), nullptr);
        // A record that comes back whole must not be treated as damaged.
        EXPECT_FALSE(fs::exists(save_path() + ".1.bad"));
    }
}

TEST_F(GameStateFiles, ProgressReadAndSavedWithTheKeyDerivedAhead) {
    {
        GameState gs(options(SaveFileMode::Encrypted));
        make_progress(gs);
        ASSERT_TRUE(gs.save_game_state());
    }
    {
        GameState gs(options(SaveFileMode::Encrypted));
        // Has to come before the read, which then uses the key made ahead. The state after it
        // derives nothing ahead and must still open the file, so both ways have to give the same
        // key.
        gs.derive_key_ahead();
        ASSERT_TRUE(gs.read_game_state());
        EXPECT_EQ(gs.get_balance(), 1234);
        // 1234 - 1135 leaves the 99 that the last state expects.
        gs.add_to_balance(-1135);
        ASSERT_TRUE(gs.save_game_state());
    }
    GameState gs(options(SaveFileMode::Encrypted));
    ASSERT_TRUE(gs.read_game_state());
    EXPECT_EQ(gs.get_balance(), 99);
}

TEST_F(GameStateFiles, NumbersComeBackAsRealsEqualToWholeValues) {
    {
        GameState gs(options(SaveFileMode::Plain));
        make_progress(gs);
        gs.save_game_state();
    }
    GameState gs(options(SaveFileMode::Plain));
    ASSERT_TRUE(gs.read_game_state());
    const Json& stars = (*gs.get_level_progress("0", "3"))["stars_number"];
    // Whole numbers come back from the file as reals. Code that asks for an integer type would
    // miss them, while comparing with 2 still holds.
    EXPECT_TRUE(stars.is_number_float());
    EXPECT_EQ(stars, 2);
    EXPECT_TRUE(gs.state()["balance"].is_number_float());
    EXPECT_TRUE((*gs.get_owned_super_item("bulb"))["qte"].is_number_float());
    EXPECT_EQ((*gs.get_owned_super_item("bulb"))["qte"], 3);
    EXPECT_TRUE(gs.use_super_item("bulb"));
    // The stored 2.0 and the new 2 must count as the same rating, leaving the total at 2.
    gs.set_level_progress("0", "3", 2);
    EXPECT_EQ(gs.get_total_stars_number(), 2);
}

TEST_F(GameStateFiles, CreatedLevelsKeepTheirOrderAcrossARestart) {
    // Neither sorted by text nor by number, so a container that sorts its keys would give another
    // order.
    const std::vector<std::string> ids{"zeta", "alpha", "mid", "10", "2"};
    {
        GameState gs(options(SaveFileMode::Plain));
        for (const auto& id : ids) {
            gs.save_level({{"id", id}, {"name", id}});
        }
        gs.save_game_state();
    }
    // The second round reads what the first one wrote back, which catches an order that is lost on
    // rewriting a loaded record.
    for (int restart = 0; restart < 2; ++restart) {
        GameState gs(options(SaveFileMode::Plain));
        ASSERT_TRUE(gs.read_game_state());
        std::vector<std::string> got;
        for (Json* level : gs.get_created_levels()) {
            got.push_back((*level)["id"]);
        }
        EXPECT_EQ(got, ids);
        gs.save_game_state();
    }
}

// A hand-edited or damaged save: the key is what the editor and the list go by.
TEST_F(GameStateFiles, ACreatedLevelIsKnownByItsKeyWhateverItsIdSays) {
    write_plain({{"created_levels",
                  {{"a", {{"name", "no id"}}},
                   {"b", {{"id", "elsewhere"}, {"name", "wrong id"}}},
                   {"c", {{"id", 3}, {"name", "number id"}}}}}});
    GameState gs(options(SaveFileMode::Plain));
    ASSERT_TRUE(gs.read_game_state());
    for (const char* key : {"a", "b", "c"}) {
        Json* level = gs.get_level(key);
        ASSERT_NE(level, nullptr) << key;
        // The key is written over an id that is missing, different or not even text.
        EXPECT_EQ((*level)["id"], key);
        // Saving the level again therefore updates its own entry, which is why the count stays at
        // three.
        EXPECT_TRUE(gs.save_level(*level)) << key;
    }
    EXPECT_EQ(gs.get_created_levels().size(), 3u);
}

TEST_F(GameStateFiles, StoredRecordMergesShallowly) {
    // Merging works on the top level: a stored key replaces the whole default under it. The
    // super_items here name just the freez, so the default hints are gone and not mixed in.
    write_plain({{"__v__", 7},
                 {"balance", 42},
                 {"unlocked_groups", {"1", "7"}},
                 {"super_items",
                  {{"freez", {{"name", "Freez"}, {"thumb", "t"}, {"file", "f"}, {"qte", 2}}}}},
                 {"future_key", {{"kept", true}}}});
    GameState gs(options(SaveFileMode::Plain));
    ASSERT_TRUE(gs.read_game_state());
    // The version is set to the game's own number, whatever the file said.
    EXPECT_EQ(gs.state()["__v__"], 1);
    EXPECT_EQ(gs.get_balance(), 42);
    EXPECT_TRUE(gs.get_created_levels().empty()) << "a missing key keeps its default";
    EXPECT_EQ(gs.get_owned_super_item("bulb"), nullptr) << "a stored object replaces the default";
    EXPECT_FALSE(gs.levels_groups()["1"]["locked"].get<bool>());
    // The unknown group "7" in the stored list opens nothing and does not spoil the "1" next to
    // it.
    EXPECT_TRUE(gs.levels_groups()["2"]["locked"].get<bool>());
    ASSERT_TRUE(gs.save_game_state());
    // Neither the other version, the unknown group nor the unknown key counts as damage.
    EXPECT_FALSE(fs::exists(save_path() + ".1.bad"));
    auto back = Json::parse(read_bytes(save_path()));
    EXPECT_EQ(back["__v__"], 1);
    // A key this game does not know goes through a read and a save unchanged, so saving does not
    // drop it.
    EXPECT_EQ(back["future_key"]["kept"], true);
}

TEST_F(GameStateFiles, StarItemsAndIntroCardsReadAsNoneFromOlderSavesAndSurviveBetterWins) {
    // A save from before star items and intro cards were kept.
    write_plain({{"accomplished_levels", {{"0", {{"15", {{"stars_number", 2}}}}}}}});
    GameState gs(options(SaveFileMode::Plain));
    ASSERT_TRUE(gs.read_game_state());
    EXPECT_EQ(gs.get_level_collected_stars("0", "15"), 0);
    EXPECT_FALSE(gs.is_intro_seen("star"));
    EXPECT_EQ(gs.set_level_collected_stars("0", "16", 2), 0) << "only a won level keeps them";
    // The return value is the gain over the best so far, not the new total: from nothing to 2
    // gives 2, then 1 gives 0, then 3 gives 1.
    EXPECT_EQ(gs.set_level_collected_stars("0", "15", 2), 2);
    EXPECT_EQ(gs.set_level_collected_stars("0", "15", 1), 0) << "the best is kept";
    EXPECT_EQ(gs.set_level_collected_stars("0", "15", 3), 1) << "one more than the best";
    // Raises the rating from 2 to 3 on the same entry. Replacing the entry instead of updating it
    // would drop the collected stars.
    gs.set_level_progress("0", "15", 3);
    gs.mark_intro_seen("star");
    gs.mark_intro_seen("star");
    ASSERT_TRUE(gs.save_game_state());

    GameState back(options(SaveFileMode::Plain));
    ASSERT_TRUE(back.read_game_state());
    EXPECT_EQ(back.get_level_stars("0", "15"), 3);
    EXPECT_EQ(back.get_level_collected_stars("0", "15"), 3) << "a better rating keeps them";
    EXPECT_TRUE(back.is_intro_seen("star"));
    // Marking the card twice has left one entry.
    EXPECT_EQ(back.state()["seen_intros"].size(), 1u);
    EXPECT_FALSE(fs::exists(save_path() + ".1.bad"));
}

TEST_F(GameStateFiles, WrongTypedValuesKeepTheirDefaultsAndTheFileIsKeptAside) {
    struct Case {
        Json stored;
        std::function<void(GameState&)> check;
    };
    // Most rows set a wrong value beside a good one, since only the wrong one may fall back: a
    // balance of "lots" becomes 0 while the sounds setting is kept. In lists and nested entries,
    // just the bad element is dropped.
    const std::vector<Case> cases{
        {{{"balance", "lots"}, {"sounds", false}},
         [](GameState& g) {
             EXPECT_EQ(g.get_balance(), 0);
             EXPECT_FALSE(g.get_sounds());
         }},
        {{{"active_level", "../../etc"}, {"balance", 5}},
         [](GameState& g) { EXPECT_EQ(g.get_active_level_path(), "Levels/0/0"); }},
        {{{"accomplished_levels", {{"0", {{"1", {{"stars_number", 3}}}, {"2", 9}}}}}},
         [](GameState& g) {
             EXPECT_EQ(g.get_total_stars_number(), 3);
             EXPECT_EQ(g.get_level_progress("0", "2"), nullptr);
         }},
        {{{"spaceship_in_use", "99"}, {"owned_spaceships", {"1", 5, "2"}}},
         [](GameState& g) {
             EXPECT_EQ(g.get_spaceship_in_use_key(), "1");
             EXPECT_EQ(g.get_owned_spaceships(), Json({"1", "2"}));
         }},
        // A text of the wrong type comes from the catalog; the uses stay the player's.
        {{{"super_items",
           {{"bulb", {{"name", "Hint"}, {"thumb", 7}, {"file", "bulb"}, {"qte", 2}}},
            {"freez", {{"name", "Freez"}, {"thumb", "freez-thumb"}, {"file", "freez"}}}}}},
         [](GameState& g) {
             ASSERT_NE(g.get_owned_super_item("bulb"), nullptr);
             EXPECT_EQ((*g.get_owned_super_item("bulb"))["thumb"], "bulb-thumb");
             EXPECT_EQ((*g.get_owned_super_item("bulb"))["qte"], 2);
             EXPECT_EQ(g.get_owned_super_item("freez"), nullptr) << "no uses: not an item";
         }},
    };
    for (const Case& c : cases) {
        // The numbers of files kept aside go up, so the one from the row before has to go for this
        // row to get .1.bad again.
        fs::remove(save_path() + ".1.bad");
        write_plain(c.stored);
        const std::string original = read_bytes(save_path());
        GameState gs(options(SaveFileMode::Plain));
        // The read counts as a success, since most of the record is usable, yet the file is still
        // marked to be kept.
        EXPECT_TRUE(gs.read_game_state());
        c.check(gs);
        ASSERT_TRUE(gs.save_game_state());
        // The copy holds the bytes as they were found, not the cleaned record, so the dropped
        // value can still be looked up.
        EXPECT_EQ(read_bytes(save_path() + ".1.bad"), original) << c.stored.dump();
    }
}

TEST_F(GameStateFiles, OwnedItemsLackingACatalogFieldKeepTheirUses) {
    // Written by a build whose catalog had no "thumb" yet.
    write_plain(
        {{"super_items",
          {{"freez", {{"name", "Freez"}, {"file", "freez"}, {"qte", 4}}},
           {"bulb", {{"name", "Hint"}, {"thumb", "bulb-thumb"}, {"file", "bulb"}, {"qte", 1}}}}}});
    GameState gs(options(SaveFileMode::Plain));
    ASSERT_TRUE(gs.read_game_state());
    const Json* freez = gs.get_owned_super_item("freez");
    ASSERT_NE(freez, nullptr);
    EXPECT_EQ((*freez)["qte"], 4);
    // A missing text is filled in from the catalog, while the 4 uses stay. Unlike a text of the
    // wrong type, this does not cause the file to be kept aside.
    EXPECT_EQ((*freez)["thumb"], "freez-thumb");
    EXPECT_EQ((*gs.get_owned_super_item("bulb"))["qte"], 1);
    ASSERT_TRUE(gs.save_game_state());
    EXPECT_FALSE(fs::exists(save_path() + ".1.bad")) << "nothing was lost";
}

TEST_F(GameStateFiles, UnusableFilesLeaveTheDefaultsAndAreKeptAside) {
    // Each case turns a good encrypted or plain save into one the game cannot use.
    struct Case {
        const char* what;
        SaveFileMode mode;
        std::function<std::string(const std::string& good)> spoil;
        // The device that reads; the file is always written as "device-a". Only the first row
        // changes it.
        std::string device = "device-a";
    };
    // Ignores the good file and puts a fixed text in its place.
    auto plain = [](const char* text) {
        return [text](const std::string&) { return std::string(text); };
    };
    const std::vector<Case> cases{
        {"another device", SaveFileMode::Encrypted, [](const std::string& g) { return g; },
         "device-b"},
        {"a flipped header byte", SaveFileMode::Encrypted,
         [](std::string g) {
             // Byte 20 lies in the salt, bytes 16 to 31, so the key derived from it no longer fits
             // the content.
             g[20] ^= 0x01;
             return g;
         }},
        {"a flipped ciphertext byte", SaveFileMode::Encrypted,
         [](std::string g) {
             // The salt and nonce end at byte 56. For a longer file, half the size plus 28 lies
             // past them and still inside the file.
             g[g.size() / 2 + 28] ^= 0x40;
             return g;
         }},
        {"truncated by one byte", SaveFileMode::Encrypted,
         [](std::string g) { return g.substr(0, g.size() - 1); }},
        {"plain JSON in encrypted mode", SaveFileMode::Encrypted, plain("{\"balance\": 77}\n")},
        {"empty file", SaveFileMode::Plain, plain("")},
        {"not JSON", SaveFileMode::Plain, plain("{\"balance\": 7")},
        {"not an object", SaveFileMode::Plain, plain("[1, 2, 3]\n")},
        {"empty object", SaveFileMode::Plain, plain("{}\n")},
        {"too deep", SaveFileMode::Plain,
         [](const std::string&) { return "{\"a\":" + std::string(100, '[') + "}"; }},
        {"encrypted file in plain mode", SaveFileMode::Plain,
         [](const std::string&) { return std::string("KVSE\x01\x01\x01", 7) + "garbage"; }},
    };
    for (const Case& c : cases) {
        fs::remove(save_path() + ".1.bad");
        {
            GameState writer(options(c.mode));
            make_progress(writer);
            ASSERT_TRUE(writer.save_game_state());
        }
        const std::string spoiled = c.spoil(read_bytes(save_path()));
        write_bytes(save_path(), spoiled);

        GameState gs(options(c.mode, c.device));
        EXPECT_FALSE(gs.read_game_state()) << c.what;
        EXPECT_TRUE(gs.save_file_was_unreadable()) << c.what;
        // Nothing may be taken over from a file that fails, not even values that could still be
        // read, like the balance in plain JSON.
        expect_defaults(gs);
        EXPECT_FALSE(fs::exists(save_path() + ".1.bad")) << "only a save moves it: " << c.what;
        gs.add_to_balance(5);
        ASSERT_TRUE(gs.save_game_state()) << c.what;
        // The bytes set aside must be the spoiled ones exactly, so the move happens before the new
        // record takes the name.
        EXPECT_EQ(read_bytes(save_path() + ".1.bad"), spoiled) << c.what;

        GameState after(options(c.mode, c.device));
        EXPECT_TRUE(after.read_game_state()) << c.what;
        // The save that follows has to be a normal one, readable by the same device and mode.
        EXPECT_EQ(after.get_balance(), 5) << c.what;
    }
}

TEST_F(GameStateFiles, EncryptedFileIsTiedToThePlatformsDeviceByDefault) {
    HeadlessPlatform platform;
    platform.set_unique_id("device-p");
    Platform::install(&platform);
    SaveOptions unset = options(SaveFileMode::Encrypted);
    // With no function given, the id comes from the installed platform.
    unset.device_id = nullptr;
    {
        GameState gs(unset);
        gs.add_to_balance(8);
        ASSERT_TRUE(gs.save_game_state());
    }
    // Names the device outright. That it can open the file shows which id was used to write it.
    GameState same_device(options(SaveFileMode::Encrypted, "device-p"));
    EXPECT_TRUE(same_device.read_game_state());
    EXPECT_EQ(same_device.get_balance(), 8);
    // The same options ask the platform again and get the new id, so the file no longer opens.
    platform.set_unique_id("device-q");
    GameState other_device(unset);
    EXPECT_FALSE(other_device.read_game_state());
    // The platform is a local of this test, so the installed pointer must be cleared before it
    // goes.
    Platform::install(nullptr);
}

TEST_F(GameStateFiles, SaltIsKeptAcrossRewritesAndNonceIsFresh) {
    // Cuts out 40 bytes: the 16 of the salt, then the 24 of the nonce.
    auto salt_and_nonce = [this] { return read_bytes(save_path()).substr(16, 40); };
    {
        GameState gs(options(SaveFileMode::Encrypted));
        gs.save_game_state();
    }
    const std::string first = salt_and_nonce();
    GameState gs(options(SaveFileMode::Encrypted));
    // The salt is taken over from the file, so a state that saved without reading first could not
    // be expected to keep it.
    ASSERT_TRUE(gs.read_game_state());
    gs.save_game_state();
    const std::string second = salt_and_nonce();
    EXPECT_EQ(first.substr(0, 16), second.substr(0, 16));
    // The same salt means the same key, and a nonce must not be used twice with one key.
    EXPECT_NE(first.substr(16), second.substr(16));
}

TEST_F(GameStateFiles, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewRecord) {
    for (SaveFileMode mode : {SaveFileMode::Plain, SaveFileMode::Encrypted}) {
        // Learn how many steps a whole save takes.
        int steps = 0;
        {
            FaultInjectingFileSystem counting(FileSystem::local());
            SaveOptions o = options(mode);
            o.file_system = &counting;
            GameState gs(o);
            gs.add_to_balance(1);
            ASSERT_TRUE(gs.save_game_state());
            steps = counting.steps_taken();
        }
        // Makes sure the steps are really being counted; with a count of 0 the loop below would
        // try next to nothing.
        ASSERT_GE(steps, 5);
        // Runs from 0, where nothing of the save gets done, to the full count, where all of it
        // does.
        for (int crash_at = 0; crash_at <= steps; ++crash_at) {
            FaultInjectingFileSystem faulty(FileSystem::local());
            faulty.crash_after_steps(crash_at);
            SaveOptions o = options(mode);
            o.file_system = &faulty;
            {
                GameState gs(o);
                // Has to succeed even at 0, so the injected crash affects the save and not this
                // read.
                ASSERT_TRUE(gs.read_game_state());
                ASSERT_EQ(gs.get_balance(), 1);
                gs.add_to_balance(1);
                // The result is not checked, because it depends on where the crash falls; what
                // counts is what the next state reads.
                gs.save_game_state();
            }
            GameState after(options(mode));
            ASSERT_TRUE(after.read_game_state()) << "crash after step " << crash_at;
            const double balance = after.get_balance();
            EXPECT_TRUE(balance == 1 || balance == 2) << "crash after step " << crash_at;
            EXPECT_FALSE(fs::exists(save_path() + ".1.bad"));
            // Back to the old record for the next round.
            after.add_to_balance(1 - balance);
            ASSERT_TRUE(after.save_game_state());
        }
    }
    // The crashed saves' temporary files are never read; once old they are cleared away.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // Fresh leftovers are spared by the clearing, so all files are dated back an hour to count
        // as old.
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    GameState later(options(SaveFileMode::Encrypted));
    ASSERT_TRUE(later.read_game_state());
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // After the read just the save itself may be left, neither temporary files nor files kept
        // aside.
        EXPECT_EQ(entry.path().extension(), ".save") << entry.path();
    }
}

TEST_F(GameStateFiles, SaveCreatesAMissingFolder) {
    SaveOptions o = options(SaveFileMode::Plain);
    o.data_dir = dir_ + "/nested/data";
    GameState gs(o);
    // A missing folder is an ordinary first start: the read returns false, and it is the save that
    // creates the path, with both of its levels.
    EXPECT_FALSE(gs.read_game_state());
    EXPECT_TRUE(gs.save_game_state());
    EXPECT_TRUE(fs::exists(dir_ + "/nested/data/snapshot.save"));
}

TEST_F(GameStateFiles, ALevelTooLargeForTheSaveIsRefusedAndSavingGoesOn) {
    for (SaveFileMode mode : {SaveFileMode::Plain, SaveFileMode::Encrypted}) {
        fs::remove(save_path());
        GameState gs(options(mode));
        make_progress(gs);
        ASSERT_TRUE(gs.save_game_state());
        // Created levels are the one part of the record that a player makes grow.
        const auto refused =
            gs.save_level({{"id", "huge"}, {"name", std::string(SaveFile::MAX_PLAIN_BYTES, 'x')}});
        // The name alone uses up the whole size allowed, so the level cannot fit. It is refused
        // before it enters the record, which is why the save after it still succeeds.
        EXPECT_EQ(refused.status, GameState::LevelStoreResult::Status::TooLarge);
        EXPECT_NE(refused.message.find("KB a level may take"), std::string::npos);
        EXPECT_TRUE(gs.save_game_state());

        GameState again(options(mode));
        ASSERT_TRUE(again.read_game_state());
        EXPECT_EQ(again.get_balance(), 1234);
        // The one level left is the small one from make_progress.
        EXPECT_EQ(again.get_created_levels().size(), 1u);
    }
}

TEST_F(GameStateFiles, CreatedLevelsStopAtTheStoreLimitsWithAReason) {
    using Status = GameState::LevelStoreResult::Status;
    GameState gs(options(SaveFileMode::Plain));
    // Fills the store to its limit exactly, so the next new id is the first one too many.
    for (std::size_t i = 0; i < GameState::MAX_CREATED_LEVELS; ++i) {
        ASSERT_TRUE(gs.save_level({{"id", "L" + std::to_string(i)}, {"name", "x"}})) << i;
    }
    const auto one_more = gs.save_level({{"id", "extra"}, {"name", "x"}});
    EXPECT_EQ(one_more.status, Status::TooMany);
    // The text spells out 50, so it has to change together with MAX_CREATED_LEVELS.
    EXPECT_EQ(one_more.message, "at most 50 levels can be kept; delete one to make room");
    // An id already stored adds no entry, so it is accepted even when the store is full.
    EXPECT_TRUE(gs.save_level({{"id", "L3"}, {"name", "renamed"}})) << "a stored one may change";
    // The missing id is reported ahead of the full store.
    EXPECT_EQ(gs.save_level({{"name", "x"}}).status, Status::NoId);
    EXPECT_EQ(gs.get_created_levels().size(), GameState::MAX_CREATED_LEVELS);
    EXPECT_TRUE(gs.save_game_state());
}

TEST_F(GameStateFiles, ACrashWhileKeepingAnUnreadableFileAsideNeverLosesIt) {
    // Cut off before its closing brace, so it cannot be parsed.
    const std::string unreadable = "{\"balance\": 12";
    for (int crash_at = 0; crash_at <= 6; ++crash_at) {
        fs::remove(save_path() + ".1.bad");
        write_bytes(save_path(), unreadable);
        FaultInjectingFileSystem faulty(FileSystem::local());
        faulty.crash_after_steps(crash_at);
        SaveOptions o = options(SaveFileMode::Plain);
        o.file_system = &faulty;
        {
            GameState gs(o);
            EXPECT_FALSE(gs.read_game_state());
            gs.save_game_state();
        }
        // A file that is gone reads as empty and so counts as not holding the text.
        const bool still_in_place = read_bytes(save_path()) == unreadable;
        const bool kept_aside = read_bytes(save_path() + ".1.bad") == unreadable;
        // Both may be true if the crash falls between making the copy and replacing the save; what
        // must not happen is neither.
        EXPECT_TRUE(still_in_place || kept_aside) << "crash after step " << crash_at;
    }
}

TEST_F(GameStateFiles, EveryUnreadableSaveIsKeptAsideUpToTheLastFew) {
    // A save of an older build kept its one unreadable file as `.bad`: it counts as the oldest.
    write_bytes(save_path() + ".bad", "legacy");
    std::vector<std::string> spoiled;
    for (int i = 0; i < SaveFile::KEPT_ASIDE + 2; ++i) {
        spoiled.push_back("{\"balance\": " + std::to_string(i));
        write_bytes(save_path(), spoiled.back());
        GameState gs(options(SaveFileMode::Plain));
        EXPECT_FALSE(gs.read_game_state());
        ASSERT_TRUE(gs.save_game_state());
        // Numbers keep rising and are not given out again once old files are dropped, so the
        // highest one is the newest.
        EXPECT_EQ(gs.kept_aside_path(), save_path() + "." + std::to_string(i + 1) + ".bad");
        EXPECT_EQ(read_bytes(gs.kept_aside_path()), spoiled.back()) << "the newest is kept";
    }
    // Seven kept in turn, the legacy one before them: the last five stay, the oldest went first.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().extension() == ".bad") {
            left.push_back(read_bytes(entry.path()));
        }
    }
    // A folder is listed in no fixed order. The texts differ in one digit, so sorting them gives
    // the order in which they were written; from ten rounds on, "10" would sort before "2".
    std::sort(left.begin(), left.end());
    // With seven rounds and five kept, these are the texts with balances 2 to 6; the legacy file
    // and the first two are gone.
    EXPECT_EQ(left, std::vector<std::string>(spoiled.end() - SaveFile::KEPT_ASIDE, spoiled.end()));
}

TEST_F(GameStateFiles, ARepeatedKeyInTheSaveKeepsItsLastValueAndTheRecordStaysReadable) {
    write_bytes(save_path(), R"({"balance": 5, "sounds": false, "balance": 70})"
                             "\n");
    // Static so that the sink can reach it without a capture. It outlives the test, hence the
    // clear before use.
    static std::vector<std::string> logged;
    logged.clear();
    set_log_sink([](LogLevel, std::string_view line) { logged.emplace_back(line); });
    GameState gs(options(SaveFileMode::Plain));
    // Held in a variable so that the sink is removed before the ASSERT, which would otherwise
    // leave the test with the sink still in place.
    const bool read = gs.read_game_state();
    set_log_sink(nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(gs.get_balance(), 70);
    EXPECT_FALSE(gs.get_sounds());
    // A repeated key is reported in the log but does not make the file count as damaged.
    EXPECT_FALSE(gs.save_file_was_unreadable());
    EXPECT_EQ(logged,
              std::vector<std::string>{save_path() + ": the key balance is written twice; the last "
                                                     "value is used"});
}
