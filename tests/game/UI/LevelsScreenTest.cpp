#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/scene/Templates.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Global/Screen.h"
#include "game/Levels/Level.h"
#include "game/Levels/LevelBuilder.h"
#include "game/UI/DiscretSwip.h"
#include "game/UI/LevelCard.h"
#include "game/UI/Levels.h"
#include "game/UI/LevelsGroup.h"

using namespace kv;
using namespace kv::test;

namespace {

// One player and one planet on the same vertical line, x 360, which is enough for a card to have
// something to start.
constexpr const char* PLAIN_LEVEL = R"({
  "__v__": 0, "name": "Plain",
  "items": [
    {"item_type": 0, "x": 360, "y": 1150, "rotation": 0, "name": "Player"},
    {"item_type": 1, "x": 360, "y": 200, "rotation": 0, "name": "Planet"}
  ]
})";

struct LevelsScreen : MenuFixture {
    void SetUp() override {
        // Cards play the built-in levels by name; stand in for any not shipped.
        for (const char* name : {"Levels/0/0", "Levels/0/1"}) {
            // A name that is already registered keeps its template, so a shipped level is played
            // as it is.
            if (!Templates::has(name)) {
                LevelDocumentResult read = LevelDocumentReader::parse(PLAIN_LEVEL);
                ASSERT_TRUE(read.ok()) << read.error;
                Level::Factory make = LevelBuilder::make_factory(*read.document);
                // The lambda keeps its own copy of make, because the local ends with this loop
                // pass while the template is called later. The level is handed over as an owned
                // Node.
                Templates::add(name, [make] { return std::unique_ptr<Node>(make()); });
            }
        }
        MenuFixture::SetUp();
    }
    /// Level selection without the slide, focused on `key` ("" for the active group).
    Levels* open(const std::string& key = "") {
        // The false turns the slide off, so two frames are enough before the screen is used. The
        // result is null if some other screen is current.
        ui->run_levels_window(false, key);
        frames(2);
        return dynamic_cast<Levels*>(ui->current_scene.get());
    }
    Levels* levels() const { return dynamic_cast<Levels*>(ui->current_scene.get()); }
    // The index is the position in the swipe's content, so page 1 is the one shown at scroll 720.
    // It needs level selection to be the current screen, as levels() is dereferenced unchecked.
    LevelsGroup* page(int i) const {
        return dynamic_cast<LevelsGroup*>(levels()->swipe()->get_content()->get_child(i));
    }
    // n counts from zero, like the level keys: card(0, 4) is key "4" with the caption "5".
    LevelCard* card(int page_index, int n) const {
        auto* grid = page(page_index)->get_node_as<GridContainer>("Cards/Grid");
        return dynamic_cast<LevelCard*>(grid->get_child(n));
    }
    TextureButton* button(const char* name) const {
        return levels()->get_node_as<TextureButton>(name);
    }
    float scroll() const { return levels()->swipe()->get_h_scroll(); }
    // Records the stars without playing. Call it before open(), as the tests do, so that the cards
    // are built from it.
    void win(const std::string& group, const std::string& level, int stars) {
        state().set_level_progress(group, level, stars);
    }
    /// A horizontal swipe across the middle of the screen: `steps` moves, then
    /// `rest_frames` frames held still before lifting.
    void swipe(float dx, int steps, int rest_frames) {
        // A negative dx moves the finger left, towards the next page. With dx -150 and 3 steps the
        // touch goes from x 360 to 310, 260 and 210.
        const Vec2 from{360.0f, 700.0f};
        send(InputEvent::touch_press(from));
        for (int i = 1; i <= steps; ++i) {
            tree->push_input(InputEvent::touch_drag(from + Vec2{dx * i / steps, 0.0f}));
            // With no rest, the frame after the last move is left out, so the release follows
            // while the finger still counts as moving. That is what separates a flick from a drag
            // that came to a stop.
            if (i < steps || rest_frames > 0) {
                frame();
            }
        }
        frames(rest_frames);
        send(InputEvent::touch_release(from + Vec2{dx, 0.0f}));
        // Gives the page time to settle, so callers can read a final scroll value.
        seconds(0.5);
    }
};

}  // namespace

TEST_F(LevelsScreen, OpensOnTheFocusGroupWithTheArrowsThatLeadSomewhere) {
    struct Case {
        std::string focus;
        float scroll;
        bool left_disabled, right_disabled;
    };
    // An arrow is disabled exactly where there is no page on its side: left at scroll 0, right at
    // 1440.
    const Case cases[] = {
        {"1", 720, false, false},
        {"0", 0, true, false},
        {"2", 1440, false, true},
        {"7", 0, true, false},  // no such group: the first page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("focus " + c.focus);
        ASSERT_NE(open(c.focus), nullptr);
        EXPECT_FLOAT_EQ(scroll(), c.scroll);
        EXPECT_EQ(button("GoLeft")->is_disabled(), c.left_disabled);
        EXPECT_EQ(button("GoRight")->is_disabled(), c.right_disabled);
    }
    // With an empty key the choice falls to the active group, here index 2, hence 2 * 720 = 1440.
    state().set_active_levels_group("2");
    open();
    EXPECT_FLOAT_EQ(scroll(), 1440) << "no key: the active group";
}

// Enters by the home button instead of open(), so the slide runs and half a second must pass
// before the screen is checked.
TEST_F(LevelsScreen, ArrowsTurnWholePagesFromTheHomeScreensButton) {
    tap_node("/root/Main/Home/Menu/LevelsBtn");
    seconds(0.5);
    ASSERT_NE(levels(), nullptr) << "the home screen's levels button opens level selection";
    EXPECT_FLOAT_EQ(scroll(), 0);
    tap_node("/root/Main/Levels/GoRight");
    // Looks at the turn part way, at 0.1 s. The further 0.4 s below completes the half second that
    // the other turns are given.
    seconds(0.1);
    EXPECT_GT(scroll(), 0) << "the turn is animated";
    EXPECT_LT(scroll(), 720);
    seconds(0.4);
    EXPECT_FLOAT_EQ(scroll(), 720);
    EXPECT_FALSE(button("GoLeft")->is_disabled());
    tap_node("/root/Main/Levels/GoRight");
    seconds(0.5);
    EXPECT_FLOAT_EQ(scroll(), 1440);
    EXPECT_TRUE(button("GoRight")->is_disabled());
    tap_node("/root/Main/Levels/GoLeft");
    seconds(0.5);
    EXPECT_FLOAT_EQ(scroll(), 720);
}

TEST_F(LevelsScreen, AFlickPagesAndASlowShortDragSnapsBack) {
    open("0");
    // 150 is far less than half a page (360), so only the speed can turn this page. Each swipe
    // here starts from the page the previous one ended on.
    swipe(-150, 3, 0);
    EXPECT_FLOAT_EQ(scroll(), 720) << "a quick flick turns the page";
    EXPECT_FALSE(button("GoLeft")->is_disabled()) << "the arrows follow the swipe";
    // 300 is still under 360, and the eight resting frames take the speed away, so neither reason
    // to turn applies. The next swipe, at 420, passes the half-way mark.
    swipe(-300, 40, 8);
    EXPECT_FLOAT_EQ(scroll(), 720) << "slow, short and resting: back to the page";
    swipe(-420, 40, 8);
    EXPECT_FLOAT_EQ(scroll(), 1440) << "slow but past half a page: the next page";
    EXPECT_TRUE(button("GoRight")->is_disabled());
    swipe(-600, 2, 0);
    EXPECT_FLOAT_EQ(scroll(), 1440) << "never past the last page";
}

TEST_F(LevelsScreen, CardsOpenOneAfterAnotherWithTheirStars) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> wins;  // level key, stars
        bool unlock_next_group;
        // 1 means open and 0 locked. In the second case the win of key "3" opens the fifth card,
        // and the third card is open with no stars although it was never won.
        std::vector<int> open;   // first seven cards of group "0"
        std::vector<int> stars;  // golden stars shown on them
    };
    const Case cases[] = {
        {"a new player", {}, false, {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"levels 1, 2 and 4 won",
         {{"0", 3}, {"1", 1}, {"3", 2}},
         false,
         {1, 1, 1, 1, 1, 0, 0},
         {3, 1, 0, 2, 0, 0, 0}},
        {"the next group unlocked", {{"0", 2}}, true, {1, 1, 1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the wins of the previous case. The unlocked group is not reset, so the case that
        // unlocks it has to stay last.
        state().get_accomplished_levels() = Json::object();
        for (const auto& [level, stars] : c.wins) {
            win("0", level, stars);
        }
        // Unlocks only a group that is still locked; a missing "locked" entry counts as locked.
        if (c.unlock_next_group && state().get_levels_group("1")->value("locked", true)) {
            state().unlock_levels_group("1");
        }
        open("0");
        for (int n = 0; n < 7; ++n) {
            SCOPED_TRACE("card " + std::to_string(n + 1));
            LevelCard* cell = card(0, n);
            EXPECT_EQ(cell->active, c.open[n] == 1);
            EXPECT_EQ(cell->get_node_as<Control>("PlayLevel")->is_visible(), c.open[n] == 1);
            EXPECT_EQ(cell->get_node_as<Control>("Overlay")->is_visible(), c.open[n] == 0);
            int golden = 0;
            for (const char* star : {"PlayLevel/Star1", "PlayLevel/Star2", "PlayLevel/Star3"}) {
                // Each comparison adds 1 or 0, so this counts the stars drawn with the golden
                // texture, whatever their order.
                golden += cell->get_node_as<TextureRect>(star)->get_texture()->get_name() ==
                          LevelCard::GOLDEN_STAR;
            }
            EXPECT_EQ(golden, c.stars[n]);
            EXPECT_EQ(cell->get_node_as<Label>("PlayLevel/Caption")->get_text(),
                      std::to_string(n + 1));
        }
        EXPECT_EQ(page(0)->get_node_as<GridContainer>("Cards/Grid")->get_child_count(), 25);
    }
}

TEST_F(LevelsScreen, LockedGroupsShowTheStarsStillMissing) {
    struct Case {
        int stars;
        const char* missing_1;
        const char* missing_2;
        double bar_1;
    };
    // The groups open at 55 and 120 stars. With 30 stars, 25 and 90 are missing, and the first bar
    // stands at 30 / 55, about 54.5 percent.
    const Case cases[] = {{0, "55", "120", 0.0}, {30, "25", "90", 30.0 / 55.0 * 100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        state().get_accomplished_levels() = Json::object();
        // Stars are earned as three-star wins, 30 making ten levels, so a case's star count must
        // be a multiple of three.
        for (int n = 0; n < c.stars / 3; ++n) {
            win("0", std::to_string(n), 3);
        }
        open("0");
        for (int p : {1, 2}) {
            EXPECT_TRUE(page(p)->get_node_as<Control>("Loader")->is_visible());
            EXPECT_FALSE(page(p)->get_node_as<Control>("Cards")->is_visible());
            EXPECT_FALSE(page(p)->get_node_as<Control>("Bg")->is_visible());
        }
        EXPECT_EQ(page(1)->get_node_as<Label>("Loader/ProgressContainer/Label")->get_text(),
                  c.missing_1);
        EXPECT_EQ(page(2)->get_node_as<Label>("Loader/ProgressContainer/Label")->get_text(),
                  c.missing_2);
        EXPECT_NEAR(
            page(1)->get_node_as<ProgressBar>("Loader/ProgressContainer/Progress")->get_value(),
            c.bar_1, 1e-6);
        EXPECT_EQ(page(1)->get_node_as<Label>("Header/Title")->get_text(), "Andromada");
    }
}

TEST_F(LevelsScreen, AnOpenCardPlaysItsLevelAndALockedOneDoesNothing) {
    // This win opens the second card and leaves the fifth locked, which gives one card of each
    // kind to tap.
    win("0", "0", 3);
    open("0");
    tap(card(0, 4)->get_global_rect().center());  // level 5: locked
    frames(3);
    ASSERT_NE(levels(), nullptr) << "a locked card starts nothing";
    tap(card(0, 1)->get_global_rect().center());  // level 2: open
    frames(3);
    EXPECT_NE(dynamic_cast<Level*>(ui->current_scene.get()), nullptr);
    // The active level is stored as its zero-based key, so level 2 is "1". The next check reads
    // the saved data instead of the state in memory.
    EXPECT_EQ(state().get_active_level(), "1");
    EXPECT_EQ(saved()["active_level"], "1") << "playing a level saves it as the active one";
}

TEST_F(LevelsScreen, HomeButtonAndBackRequestReturnHome) {
    // The pointer is kept because the current scene may change once the home button is tapped,
    // while the request must still reach the screen that is sliding out.
    Levels* leaving = open("1");
    tap_node("/root/Main/Levels/HomeBtn");
    EXPECT_TRUE(leaving->on_back_request());  // during the slide: no second home screen
    seconds(0.5);
    EXPECT_EQ(ui->current_scene.get()->get_name(), "Home");
    int screens = 0;
    for (Node* n : ui->main()->get_children()) {
        // Screens already queued for deletion are left out, so a screen on its way out does not
        // count as a second one.
        screens += dynamic_cast<Screen*>(n) != nullptr && !n->is_queued_for_deletion();
    }
    EXPECT_EQ(screens, 1);
    open("1");
    EXPECT_TRUE(ui->back_request());
    seconds(0.5);
    EXPECT_EQ(ui->current_scene.get()->get_name(), "Home");
}
