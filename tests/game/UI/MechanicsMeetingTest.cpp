// What the player meets in a level beyond the target: the intro cards of new mechanics,
// and the star items that pay coins once carried to a win.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Levels/MechanicIntros.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "game/UI/Balance.h"
#include "game/UI/IntroCard.h"
#include "game/UI/WinPopup/WinPopup.h"

namespace kv::test {
namespace {

// Far from the straight way up to the target.
constexpr const char* HOT_ROCK_AND_ANTI_HOLE =
    R"(,{"item_type":1,"x":90,"y":250,"mass":0,"target":false,"tags":["deadly"],"name":"Lava"})"
    R"(,{"item_type":2,"x":640,"y":250,"mass":1,"anti_matter":true,"name":"Anti"})";
// On the straight way up to the target.
constexpr const char* STAR_ON_THE_WAY = R"(,{"item_type":7,"x":360,"y":920,"name":"Star"})";
constexpr Vec2 STRAIGHT_UP{0.0f, 100.0f};

/// A game whose player has met no mechanic yet.
struct NewPlayer : LevelGame {
    // extra is a JSON fragment that starts with a comma, so it continues the item list of the base
    // level. An empty string adds nothing.
    explicit NewPlayer(const std::string& extra) : LevelGame(extra) {
        // state() gives read-only access, so the cast is needed to erase the key in place. This
        // happens before play(), because the cards are decided when a level opens.
        Json& record = const_cast<Json&>(state().state());
        record.erase("seen_intros");
    }
    // Returns the first intro card under the UI node, or null when none is up, which the tests use
    // as the sign that no card is shown.
    IntroCard* card() {
        std::vector<IntroCard*> shown = popups_in<IntroCard>(at("UI"));
        return shown.empty() ? nullptr : shown.front();
    }
    // Gives an empty string both when no card is up and when the label is not found, so a
    // comparison fails cleanly instead of crashing.
    std::string card_text(const char* part) {
        auto* label =
            card() ? card()->get_node_as<Label>(std::string("Content/Panel/") + part) : nullptr;
        return label ? label->get_text() : "";
    }
    // Launches and then steps up to 360 times, returning the first win popup found. Null means
    // that no win came in that time. A popup left over from an earlier run would be returned too,
    // so it must be gone before the call.
    WinPopup* win_after_launch() {
        launch(STRAIGHT_UP);
        for (int i = 0; i < 6 * 60; ++i) {
            step();
            std::vector<WinPopup*> shown = popups_in<WinPopup>(at("UI"));
            if (!shown.empty()) {
                return shown.front();
            }
        }
        return nullptr;
    }
};

TEST(IntroCards, NewMechanicsAreIntroducedOncePageByPageWhileTheLevelWaits) {
    NewPlayer game(HOT_ROCK_AND_ANTI_HOLE);
    Level* level = game.play("0", "4");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(game.card(), nullptr) << "a hot planet and anti-matter, never met before";
    EXPECT_TRUE(game.tree.is_paused()) << "nothing moves and the craft waits under the card";
    EXPECT_EQ(game.card_text("Title"), "Hot planet");
    // Taken before the launch attempt, so that the equal count afterwards shows the level's clock
    // stood still as well as the craft.
    const std::int64_t ticks = level->played_ticks;
    game.launch(STRAIGHT_UP);
    EXPECT_FALSE(level->player->active) << "no launch through the card";
    EXPECT_EQ(level->played_ticks, ticks);

    // The same Next button turns the page and, on the last one, closes the card. Two mechanics
    // make two pages, so the second tap ends it.
    game.tap(game.card()->get_node_as<Control>("Content/Panel/Next"));
    EXPECT_EQ(game.card_text("Title"), "Anti-matter");
    EXPECT_EQ(game.card()->get_node_as<Button>("Content/Panel/Next")->get_text(), "Got it");
    // Read from the save while the second page is up: having turned past the first page is not
    // enough to mark it as seen.
    EXPECT_FALSE(game.saved_state().is_intro_seen("deadly_planet")) << "saved when it closes";
    game.tap(game.card()->get_node_as<Control>("Content/Panel/Next"));
    game.seconds(1.0);
    EXPECT_EQ(game.card(), nullptr);
    EXPECT_FALSE(game.tree.is_paused());
    GameState saved = game.saved_state();
    EXPECT_TRUE(saved.is_intro_seen("deadly_planet"));
    EXPECT_TRUE(saved.is_intro_seen("anti_matter"));
    EXPECT_FALSE(saved.is_intro_seen("black_hole")) << "only what the level holds";

    // Met once: the next level with them, or this one again, starts at once.
    game.play("0", "5");
    EXPECT_EQ(game.card(), nullptr);
    EXPECT_FALSE(game.tree.is_paused());
}

TEST(IntroCards, SkipAndTheBackButtonCloseTheCardForGood) {
    // Each way of closing gets its own game, so what the first pass marked as seen cannot hide the
    // card in the second.
    for (const bool by_back : {false, true}) {
        NewPlayer game(std::string(HOT_ROCK_AND_ANTI_HOLE) + STAR_ON_THE_WAY);
        game.play("0", "3");
        ASSERT_NE(game.card(), nullptr);
        if (by_back) {
            game.back();
        } else {
            game.tap(game.card()->get_node_as<Control>("Content/Panel/Skip"));
        }
        game.seconds(1.0);
        EXPECT_EQ(game.card(), nullptr) << by_back;
        EXPECT_FALSE(game.tree.is_paused()) << by_back;
        EXPECT_EQ(game.at("UI/PausePopup"), nullptr) << "the back button closed only the card";
        // The card is closed on its first page, yet all three mechanics must be saved as seen,
        // including those whose pages were not shown.
        for (const char* key : {"deadly_planet", "anti_matter", "star"}) {
            EXPECT_TRUE(game.saved_state().is_intro_seen(key)) << key << " " << by_back;
        }
        // The craft now launches as usual.
        EXPECT_NE(game.win_after_launch(), nullptr) << by_back;
    }
}

TEST(IntroCards, EveryMechanicHasItsCardInTheLevelsThatHoldIt) {
    struct Case {
        const char* items;
        const char* key;
    };
    // Some rows differ in one property to show what decides the card: dropping the "deadly" tag
    // leaves a plain planet with no key, and "anti_matter" turns "black_hole" into another key.
    // The gate row needs two items, since the entrance names its exit by path. An exit with a
    // radial velocity of 0 still counts as a turning one.
    const Case cases[] = {
        {R"(,{"item_type":1,"x":90,"y":250,"mass":5,"target":false,"tags":["deadly"]})",
         "deadly_planet"},
        {R"(,{"item_type":1,"x":90,"y":250,"mass":5,"target":false})", nullptr},
        {R"(,{"item_type":2,"x":90,"y":250,"mass":5})", "black_hole"},
        {R"(,{"item_type":2,"x":90,"y":250,"mass":5,"anti_matter":true})", "anti_matter"},
        {R"(,{"item_type":8,"x":90,"y":250})", "power"},
        {R"(,{"item_type":7,"x":90,"y":250})", "star"},
        {R"(,{"item_type":4,"x":90,"y":250,"exit_path":"../Out","name":"In"},)"
         R"({"item_type":5,"x":600,"y":250,"name":"Out"})",
         "star_gate"},
        {R"(,{"item_type":6,"x":600,"y":250,"radial_velocity":0})", "turning_exit"},
        {R"(,{"item_type":3,"x":150,"y":300,"system_type":2,"b":0,"children":[)"
         R"({"item_type":2,"x":0,"y":0,"mass":5},{"item_type":1,"x":60,"y":0,"mass":5,"target":false}]})",
         "orbiting_system"},
    };
    for (const Case& c : cases) {
        NewPlayer game(c.items);
        // The keys are computed from the level that was built, while the checks on card() below
        // cover what the player sees.
        game.play("0", "2");
        const std::vector<std::string> met = MechanicIntros::met_in(*game.level());
        if (!c.key) {
            EXPECT_TRUE(met.empty()) << c.items;
            EXPECT_EQ(game.card(), nullptr) << "a plain planet needs no card";
            continue;
        }
        // Looks for the key among the others instead of expecting it alone, because a level can
        // hold several mechanics: the orbiting system also contains a black hole.
        EXPECT_NE(std::find(met.begin(), met.end(), c.key), met.end()) << c.key;
        ASSERT_NE(game.card(), nullptr) << c.key;
        EXPECT_FALSE(game.card_text("Text").empty()) << c.key;
    }
}

TEST(StarItems, ACarriedStarShowsInTheHudAndPaysOnceInTheWinPopup) {
    NewPlayer game(STAR_ON_THE_WAY);
    // Marks every intro as seen before play(). Otherwise the star's own card would pause the level
    // and the launch would not go through.
    for (const IntroCard::Page& page : MechanicIntros::pages()) {
        game.state().mark_intro_seen(page.key);
    }
    Level* level = game.play("0", "6");
    ASSERT_NE(level, nullptr);
    // The label is fetched once and read again after the win, so it must be the same node that
    // changes from "0/1" to "1/1". It belongs to this run and is not used after the restart.
    auto* count = game.at<Label>("UI/HUD/PickedUpStars/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(game.at<Control>("UI/HUD/PickedUpStars")->is_visible());
    EXPECT_EQ(count->get_text(), "0/1");

    WinPopup* popup = game.win_after_launch();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(count->get_text(), "1/1") << "the HUD counted the star as the craft took it";
    auto* line = popup->get_node_as<Label>("Content/PopUp/PopUpDialog/PickedUp");
    EXPECT_TRUE(line->is_visible());
    EXPECT_EQ(line->get_text(), "1 star picked up: +5");
    // 30 for the three stars of the win plus 5 for the star item. The player started with nothing,
    // so the saved balance is also 35.
    EXPECT_EQ(popup->earned_balance, 35.0) << "three stars and the star item";
    GameState saved = game.saved_state();
    EXPECT_EQ(saved.get_balance(), 35.0);
    EXPECT_EQ(saved.get_level_collected_stars("0", "6"), 1);
    EXPECT_EQ(saved.get_level_stars("0", "6"), 3);
    // The badge counts up as the coins arrive, so its text is read only after the flight has had
    // time to end.
    game.seconds(4.0);
    EXPECT_EQ(popup->get_node_as<Balance>("Content/PopUp/Balance")->get_shown_text(), "35")
        << "the star item's coins fly into the badge too";

    // The same star again pays nothing more.
    game.tap(popup->get_node_as<Control>("Content/PopUp/PopUpDialog/Restart"));
    // Lets the restart take effect before the next launch, as win_after_launch would otherwise
    // take the first run's popup for a new win.
    game.step(15);
    popup = game.win_after_launch();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->get_node_as<Label>("Content/PopUp/PopUpDialog/PickedUp")->get_text(),
              "1 star picked up (paid before)");
    // The win itself pays its 30 again and only the item's 5 is held back, so the balance goes
    // from 35 to 65.
    EXPECT_EQ(popup->earned_balance, 30.0);
    EXPECT_EQ(game.saved_state().get_balance(), 65.0);
}

TEST(StarItems, LevelsWithoutStarItemsShowNoCountAndNoLine) {
    NewPlayer game("");
    game.play("0", "0");
    // The counter and the popup line exist in such a level too and are merely hidden, so
    // visibility is checked and not absence.
    EXPECT_FALSE(game.at<Control>("UI/HUD/PickedUpStars")->is_visible());
    WinPopup* popup = game.win_after_launch();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->get_node_as<Label>("Content/PopUp/PopUpDialog/PickedUp")->is_visible());
    EXPECT_EQ(popup->earned_balance, 30.0);
}

}  // namespace
}  // namespace kv::test
