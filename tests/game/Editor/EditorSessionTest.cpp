// A player's session in the editor, by touches: build, link, configure, zoom, save, rename,
// reopen, play, win, undo and share; and what a dropped picture may bring in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "engine/io/PngText.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "game/Documents/SharedLevel.h"
#include "game/Editor/EditorHud.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/Handle.h"
#include "game/Editor/ItemsIndicators/ItemPanel.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/LevelListItem.h"
#include "game/Editor/SavedLevelsMenu.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/UI/WinPopup/WinPopupCreatedLevels.h"

namespace kv::test {
namespace {

// Adds the gestures that whole sessions repeat. They go through the same touches and keys as a
// player's, so a changed layout or tool rule shows up here too.
struct EditorSession : EditorFixture {
    // Call it before open_editor(), as the tests here do. Without the two groups the orbiting
    // system and star gate tools stay disabled, and place() would create nothing with them.
    void unlock_everything() {
        state().unlock_levels_group("1");
        state().unlock_levels_group("2");
    }
    // Creates an item only while nothing is selected, because a tap on empty canvas first clears a
    // selection. The tool stays chosen afterwards, so a test taps Rotate before it goes on tapping
    // empty canvas.
    void place(const char* tool, Vec2 at) {
        tap_control(std::string("RadioBtn/") + tool);
        tap(at);
    }
    void type_into(LineEdit* field, const std::string& text) {
        tap_on(field);
        // Forty presses empty the field before the new text goes in, more than enough for the 16
        // characters of a dated name. A longer old text would need more of them.
        for (int i = 0; i < 40; ++i) {
            tree.push_input(InputEvent::key(8, true));
        }
        tree.push_input(InputEvent::text_input(text));
        tree.push_input(InputEvent::key(13, true));
        step();
    }
    // Asks for the current editor on each call, so it still works after a level was reopened in a
    // new one.
    std::string items_text() { return editor()->snapshot(); }
};

// One continuous session: each part uses what the parts before it left behind, so moving an item
// or changing a tap early on can break steps much further down.
TEST_F(EditorSession, BuildSaveRenameReopenPlayAndWin) {
    unlock_everything();
    LevelsEditor* e = open_editor();
    drag({360, 300}, {360, 650});  // the planet, taken and moved in one gesture
    EXPECT_EQ(item("Planet")->get_position(), Vec2(360.0f, 650.0f));
    place("BH1", {100, 300});
    place("OB", {560, 400});
    place("StarGateEntry", {150, 850});
    place("StarGateExit1", {150, 450});
    place("StarGateExit2", {600, 850});
    tap_control("RadioBtn/Rotate");
    // The start and the planet plus the five items just placed.
    ASSERT_EQ(e->items().size(), 7u);

    // Link the gate: select the entry, drag its handle onto the exit.
    tap({150, 850});
    auto* entry = dynamic_cast<StarGateEntryIndic*>(item("StarGateEntry"));
    ASSERT_NE(entry, nullptr);
    drag(on_screen(*entry->get_handle()), {150, 450});
    EXPECT_TRUE(entry->is_linked());
    // An empty spot, with Rotate chosen: it just clears the selection, so that the next tap can
    // select another item.
    tap({360, 880});

    // Turn the spinning exit a quarter turn by dragging around it.
    tap({600, 850});
    // The finger goes down 100 units to the right of the exit's centre and follows a circle around
    // it in nine steps of 0.1745 radians. That makes 1.5705, a quarter turn within the tolerance,
    // and ends below the centre at (600, 950).
    press({700, 850});
    for (int i = 1; i <= 9; ++i) {
        const float a = 0.1745f * i;
        move({600 + 100 * std::cos(a), 850 + 100 * std::sin(a)});
    }
    release({600, 950});
    EXPECT_NEAR(item("StarGateExit2")->get_rotation(), 1.5708f, 0.01f);
    tap({360, 880});

    // Configure the orbit: a second orbiter through the panel.
    tap({570, 400});
    auto* system = dynamic_cast<OrbitingSystemIndic*>(item("OrbitingSystem"));
    ASSERT_EQ(e->selected(), system);
    tap_control("Properties");
    EXPECT_TRUE(tree.is_paused());
    tap_on(system->get_node_as<Control>("Settings/Panel/Add"));
    // The added orbiter turns the binary system into a triple one, with three members to match.
    EXPECT_EQ(system->system_type, 3);
    ASSERT_EQ(system->get_items().size(), 3u);
    EXPECT_FLOAT_EQ(system->get_items()[2]->get_position().x, -160.0f - 79.0f);
    tap({360, 1240});  // outside the panel: it closes, the game resumes
    step(2);
    EXPECT_FALSE(tree.is_paused());
    tap({360, 880});

    // Zoom in with two fingers and pan, then come back.
    press({260, 640}, 0);
    press({460, 640}, 1);
    move({560, 640}, 1);
    move({160, 640}, 0);
    release({0, 0}, 1);
    release({0, 0}, 0);
    step(20);
    EXPECT_LT(e->canvas()->get_camera()->get_zoom().x, 0.95f);
    // The later taps use fixed screen points, which hit the items only when the camera is back at
    // the origin with zoom 1.
    e->canvas()->get_camera()->set_zoom({1, 1});
    e->canvas()->get_camera()->set_position({0, 0});
    step();

    tap_control("Save");
    const std::string id = e->level_id;
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(state().get_level_in_editor_id(), id);
    ASSERT_NE(state().get_level(id), nullptr);
    // A level that was never named takes the date and time of saving as its name, so this text
    // depends on the fixture's clock.
    EXPECT_EQ((*state().get_level(id))["name"], "01-02-2030 10:05");
    EXPECT_EQ((*state().get_level(id))["all_is_well"], true);

    // Rename it from the list: the top bar follows.
    tap_control("Menu");
    SavedLevelsMenu* menu = e->saved_levels_menu();
    ASSERT_EQ(menu->row_count(), 1);
    auto* field = menu->get_node_as<LineEdit>("Scroll/LevelsList/LevelListItem/LevelName");
    type_into(field, "   ");  // blank: ignored
    EXPECT_EQ((*state().get_level(id))["name"], "01-02-2030 10:05");
    // The spaces around a name are cut off before it is stored, which is also why a name made of
    // spaces alone counts as blank.
    type_into(field, "  Moon run ");
    EXPECT_EQ((*state().get_level(id))["name"], "Moon run");
    EXPECT_EQ(e->get_node_as<Label>("UI/Hud/TopBar/LevelName")->get_text(), "Moon run");
    tap({360, 1250});
    seconds(0.2);
    EXPECT_FALSE(tree.is_paused());

    // Reopen: the same items come back.
    const std::string saved_items = (*state().get_level(id))["items"].dump();
    ui->run_editor_window(id);
    step(2);
    e = editor();
    ASSERT_NE(e, nullptr);
    // The same items come back; only a system keeps its turn (the spinning exit's is dropped).
    Json expected = Json::parse(saved_items);
    for (Json& record : expected) {
        // Type 3 is the orbiting system, whose turn is saved and restored. For the rest the
        // expected rotation becomes 0, so the quarter turn given to the spinning exit above is not
        // expected back.
        if (record["item_type"] != 3) {
            record["rotation"] = 0.0;
        }
    }
    EXPECT_EQ(e->snapshot(), expected.dump());
    EXPECT_TRUE(dynamic_cast<StarGateEntryIndic*>(item("StarGateEntry"))->is_linked());

    // Play and win: the craft launched straight at the planet.
    tap_control("Play");
    step(3);
    auto* level = dynamic_cast<PlayerCreatedLevel*>(scene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level_id, id);
    step(5);
    // Pulls 300 units down from the start, and the craft flies the opposite way: up along x = 360
    // to the planet, which was moved to (360, 650) at the beginning.
    drag({360, 1000}, {360, 1300}, 8);
    auto* window = level->get_node_as<WinPopupCreatedLevels>("UI/WinWindow");
    // Waits for the win window but gives up after 600 steps, so a craft that misses fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 600 && !window->is_visible(); ++i) {
        step();
    }
    EXPECT_TRUE(window->is_visible());
    EXPECT_EQ(window->level_id, id);
    EXPECT_GT(window->earned_balance, 0.0);
    EXPECT_EQ(saved_state().get_balance(), window->earned_balance) << "a created level pays too";
    EXPECT_EQ(window->get_node_as<Node>("Content/PopUp/PopUpDialog/NextLevel"), nullptr)
        << "no next level after a created one";

    // A restart finds the level as play saved it last.
    GameState later = saved_state();
    ASSERT_NE(later.get_level(id), nullptr);
    EXPECT_EQ((*later.get_level(id))["name"], "Moon run");
    // Editor and play may write the same items differently. Passing both sides through the reader
    // and back to JSON compares them in one common form.
    auto normal = [](const Json& items) {
        return LevelDocumentReader::from_items(items).document->to_json()["items"];
    };
    EXPECT_EQ(normal((*later.get_level(id))["items"]), normal(expected));

    // The win popup's Edit goes back to the editor on this level.
    step(60);
    tap_on(window->get_node_as<Control>("Content/PopUp/PopUpDialog/Edit"));
    step(2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->level_id, id);
}

// Makes eight edits and keeps the items' text after each, so states[k] is the level after k edits
// and states[0] the untouched one. Undo must walk back through these texts and redo forward again.
TEST_F(EditorSession, EveryStepUndoesAndRedoesByteForByte) {
    unlock_everything();
    LevelsEditor* e = open_editor();
    std::vector<std::string> states = {items_text()};
    // Records one finished edit and requires it to differ from the one before; a gesture that
    // missed would otherwise add an equal state and put the list out of line with the history. The
    // ASSERT leaves the lambda but not the test.
    auto step_done = [&] {
        step();
        states.push_back(items_text());
        ASSERT_NE(states.back(), states[states.size() - 2]) << "the step changed nothing";
    };
    place("BH1", {150, 400});
    step_done();
    drag({150, 400}, {200, 480});  // move
    step_done();
    tap({360, 880});
    // Selecting the hole first changes what the next drag does: it starts beside the hole, at 100
    // units, and turns it, where the earlier drag on the hole itself moved it.
    tap({200, 480});
    drag({300, 480}, {200, 580}, 6);  // turn
    step_done();
    tap_control("Properties");  // configure: a heavier anti-matter hole
    auto* hole = dynamic_cast<BlackHoleIndic*>(item("BlackHole"));
    // Two settings change during one visit to the panel, yet they count as one step, recorded once
    // the panel has closed.
    hole->get_node_as<HSlider>("Settings/Panel/MassSlider")->set_value(300);
    tap_on(hole->get_node_as<Control>("Settings/Panel/AntiMatter"));
    tap({360, 1240});
    step(2);
    step_done();
    tap({360, 880});
    place("StarGateExit1", {550, 500});
    step_done();
    place("StarGateEntry", {550, 850});
    step_done();
    tap_control("RadioBtn/Rotate");
    tap({550, 850});
    drag(on_screen(*dynamic_cast<StarGateEntryIndic*>(item("StarGateEntry"))->get_handle()),
         {550, 500});  // link
    step_done();
    tap({360, 880});
    tap({550, 500});
    tap_control("Trash");  // delete the exit: the entry unlinks with it
    step_done();
    EXPECT_FALSE(dynamic_cast<StarGateEntryIndic*>(item("StarGateEntry"))->is_linked());

    // An open panel pauses the game and could swallow the taps on Undo, so the loop below is not
    // worth running in that state.
    ASSERT_FALSE(tree.is_paused());
    ASSERT_FALSE(disabled("Undo"));
    // One step per edit: nothing half-done (an exit being removed) was recorded.
    EXPECT_EQ(e->history.size(), states.size());
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        tap_control("Undo");
        EXPECT_EQ(items_text(), states[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_TRUE(disabled("Undo"));
    for (std::size_t i = 1; i < states.size(); ++i) {
        // Redo goes through the keyboard while undo went through the button, so both ways in are
        // covered. The small lambda is there to set the modifier keys on the event.
        tree.push_input([] {
            InputEvent k = InputEvent::key('z', true);
            k.ctrl = k.shift = true;
            return k;
        }());
        step();
        EXPECT_EQ(items_text(), states[i]) << "redo to step " << i;
    }
    // A save is not a step; a new step drops what could be redone.
    tap_control("Save");
    step();
    // Undoing and redoing everything leaves the history at its full length, and the save adds no
    // entry to it.
    EXPECT_EQ(e->history.size(), states.size());
}

TEST_F(EditorSession, AHundredAndTwentyStepsUndoBackToTheStart) {
    LevelsEditor* e = open_editor();
    const std::string start = items_text();
    // 120 moves of the planet, two units at a time: 120 steps.
    for (int i = 0; i < 120; ++i) {
        // Each drag starts where the last one left the planet. The final one, with i = 119, goes
        // from 538 to 540, the position checked after the loop.
        const Vec2 at{360.0f, 300.0f + 2.0f * i};
        drag(at, at + Vec2{0.0f, 2.0f}, 1);
    }
    ASSERT_FLOAT_EQ(item("Planet")->get_position().y, 540.0f);
    // The starting state plus 120 moves: none was dropped to save room, and neighbouring moves of
    // the same item were not merged.
    EXPECT_EQ(e->history.size(), 121u);
    for (int i = 0; i < 120; ++i) {
        e->undo();
    }
    EXPECT_EQ(items_text(), start);
}

// Follows a level out and back in: the picture written by Share is read once as a file and then
// dropped on the window, and both ways must give the same items.
TEST_F(EditorSession, ASharedPictureCarriesTheLevelAndImportsAsANewOne) {
    unlock_everything();
    LevelsEditor* e = open_editor();
    place("BH1", {150, 400});
    tap_control("Save");
    const std::string id = e->level_id;
    const std::string items = items_text();
    tap_control("Share");
    // The picture is of the level: the editor's controls are away until it is taken.
    EXPECT_FALSE(e->hud()->is_visible());
    // Gives the picture time to be taken and handed to the platform; until then the controls stay
    // hidden.
    seconds(1.0);
    EXPECT_TRUE(e->hud()->is_visible());
    std::vector<std::string> pictures;
    for (const auto& f : std::filesystem::directory_iterator(global->screenshots_path)) {
        pictures.push_back(f.path().string());
    }
    ASSERT_EQ(pictures.size(), 1u);
    // A result of 0 from rfind with start 0 means that the file name begins with this prefix.
    EXPECT_EQ(std::filesystem::path(pictures[0]).filename().string().rfind("kelvora", 0), 0u);
    ASSERT_EQ(platform.shares.size(), 1u);
    EXPECT_EQ(platform.shares[0].title, "Image Sharing");
    EXPECT_EQ(platform.shares[0].image_path, pictures[0]);
    EXPECT_FALSE(e->get_node_as<Control>("UI/Hud/Overlay")->is_visible());
    // Reads the level straight from the picture, without the editor, so a fault in writing it can
    // be told from one in importing it.
    LevelDocumentResult carried = LevelDocumentReader::load_file(pictures[0]);
    ASSERT_TRUE(carried.ok()) << carried.error;
    EXPECT_EQ(
        carried.document->to_json()["items"].dump(),
        LevelDocumentReader::from_items(Json::parse(items)).document->to_json()["items"].dump());

    // Dropped on the window, the picture becomes a new level with a fresh id.
    tree.push_input(InputEvent::file_drop(pictures[0]));
    step(3);
    LevelsEditor* imported = editor();
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported->level_id, id);
    EXPECT_EQ(state().get_created_levels().size(), 2u);
    EXPECT_EQ(imported->snapshot(), items);
}

// Each case fails at a different point, and each must leave the open editor and the stored levels
// as they were, with the reason shown to the player.
TEST_F(EditorSession, ImportRefusesPicturesWithoutAGoodLevel) {
    LevelsEditor* e = open_editor();
    const std::string folder = dir + "/drops";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Image(4, 4, Pixel{1, 2, 3, 255}).save_png(folder + "/plain.png"));
    std::ifstream in(folder + "/plain.png", std::ios::binary);
    const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    };
    // Puts the given text into the plain picture under the keyword that shared levels use. If that
    // cannot be done the file is written empty, and the case then fails on its expected message.
    auto carrying = [&](const std::string& name, const std::string& text) {
        std::string error;
        return write(name, PngText::insert(plain, SharedLevel::KEYWORD, text, error).value_or(""));
    };
    std::string ignored;
    std::string damaged =
        PngText::insert(plain, SharedLevel::KEYWORD, R"({"items": []})", ignored).value();
    // Flips one bit in a picture that was well formed. Byte 45 lies beyond the 8-byte PNG
    // signature and the 25-byte header chunk, so the picture's basic facts stay intact and a later
    // chunk is hit, where the checksum no longer fits.
    damaged[45] ^= 0x10;
    // The files are written while this table is built. The first two cases share a message though
    // one has the wrong extension and the other does not exist. In the hostile one, 1e999 is too
    // large for a double, so the text is refused as JSON before any item is looked at.
    const struct {
        std::string path;
        const char* expected;
    } cases[] = {
        {write("level.json", R"({"items": []})"), "Only a shared level's picture"},
        {folder + "/missing.png", "Only a shared level's picture"},
        {folder + "/plain.png", "the picture holds no level"},
        {write("damaged.png", damaged), "damaged"},
        {carrying("hostile.png", R"({"items": [{"item_type": 0, "x": 1e999, "y": 0}]})"),
         "not valid JSON"},
        {carrying("no_target.png", R"({"items": [{"item_type": 0, "x": 1, "y": 0}]})"),
         "no target"},
        {carrying("collectable.png",
                  R"({"items": [{"item_type": 0, "x": 1, "y": 0}, {"item_type": 1, "x": 5, "y": 5},
                               {"item_type": 7, "x": 9, "y": 9}]})"),
         "no item for a collectable star"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(e->import_picture(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(e->get_notice(), error);
        step(2);
        // The same editor object is still open: a refused picture does not reload the screen.
        EXPECT_EQ(editor(), e);
        EXPECT_TRUE(state().get_created_levels().empty());
    }
}

TEST_F(EditorSession, BackClosesTheTopPanelFirstAndLeavingKeepsTheWork) {
    // The same steps run once for each kind of panel, and both passes leave an unsaved system
    // behind to be kept.
    for (const char* panel : {"system settings", "saved levels"}) {
        unlock_everything();
        LevelsEditor* e = open_editor();
        place("OB", {560, 400});
        tap({560, 400});
        if (std::string(panel) == "system settings") {
            tap_control("Properties");
        } else {
            tap_control("Menu");
        }
        ASSERT_NE(e->top_open_panel(), nullptr) << panel;
        tree.push_input(InputEvent::back());
        step(2);
        EXPECT_EQ(editor(), e) << panel << ": the first back only closes the panel";
        EXPECT_EQ(e->top_open_panel(), nullptr) << panel;
        tree.push_input(InputEvent::back());
        step(30);
        EXPECT_EQ(editor(), nullptr) << panel << ": the second back leaves";
        const std::vector<Json*> kept = state().get_created_levels();
        ASSERT_FALSE(kept.empty()) << panel << ": the unsaved system was kept";
        bool has_system = false;
        for (const Json& item : (*kept.back())["items"]) {
            // The default of -1 matches no item type, so a record without one is passed over.
            has_system = has_system || item.value("item_type", -1) == 3;
        }
        EXPECT_TRUE(has_system) << panel;
        // Empties the store for the second pass, which would otherwise find the first pass's level
        // and could pass without keeping its own.
        for (Json* level : state().get_created_levels()) {
            state().delete_level(level->value("id", ""));
        }
    }
}

TEST_F(EditorSession, AFailedSaveIsShownAndTheLevelStaysOpen) {
    LevelsEditor* e = open_editor();
    place("BH1", {100, 300});
    // The save file's place is taken by a folder: no write can land there.
    std::filesystem::remove(std::filesystem::path(dir) / "snapshot.save");
    // The entry inside matters: std::filesystem::remove deletes a folder only when it is empty, so
    // this one cannot be cleared away as simply as an old file.
    std::filesystem::create_directories(std::filesystem::path(dir) / "snapshot.save" / "taken");
    tap_control("Save");
    EXPECT_NE(e->get_notice().find("Not saved"), std::string::npos) << e->get_notice();
    tap_control("Home");
    step(30);
    EXPECT_EQ(editor(), e) << "leaving would lose the level: the editor stays";
    // The start, the planet and the black hole placed above.
    EXPECT_EQ(e->items().size(), 3u) << "the work is still there";
}

TEST_F(EditorSession, TheLevelsCapShowsAndASaveBeyondItIsRefusedWithTheWorkKept) {
    for (std::size_t i = 0; i < GameState::MAX_CREATED_LEVELS; ++i) {
        // Distinct ids make each save add a level; a repeated id would replace one and leave the
        // store below its cap.
        const std::string id = "level-" + std::to_string(i);
        ASSERT_TRUE(
            state().save_level({{"__v__", 0}, {"id", id}, {"name", id}, {"items", Json::array()}}));
    }
    LevelsEditor* e = open_editor();
    // The texts checked in this test spell out 50, so a change to MAX_CREATED_LEVELS has to be
    // made in them as well.
    EXPECT_NE(e->get_notice().find("You keep 50 of 50 levels"), std::string::npos)
        << "said as a new level opens";
    tap_control("Menu");
    EXPECT_EQ(e->saved_levels_menu()->get_node_as<Label>("Title")->get_text(),
              "Your levels: 50 of 50");
    // A tap outside the panel closes it, so that the taps that follow reach the canvas and its
    // buttons again.
    tap({360, 1260});
    step(10);
    place("BH1", {100, 300});
    tap_control("Save");
    EXPECT_NE(e->get_notice().find("at most 50 levels"), std::string::npos) << e->get_notice();
    EXPECT_TRUE(e->level_dict.empty()) << "nothing was stored, so the level stays a new one";
    EXPECT_EQ(state().get_created_levels().size(), GameState::MAX_CREATED_LEVELS);
    tap_control("Play");
    step(5);
    EXPECT_EQ(editor(), e) << "a level the store refused is not played";
    EXPECT_EQ(e->items().size(), 3u);
}

// The first press turns the button's caption into a question, and a second press on the same
// button carries out the delete.
TEST_F(EditorSession, DeleteInTheSavedLevelsAsksFirst) {
    LevelsEditor* e = open_editor();
    tap_control("Save");
    ASSERT_EQ(state().get_created_levels().size(), 1u);
    tap_control("Menu");
    SavedLevelsMenu* menu = e->saved_levels_menu();
    auto* row =
        menu->get_node_as<Node>("Scroll/LevelsList")->get_node_as<LevelListItem>("LevelListItem");
    ASSERT_NE(row, nullptr);
    auto* del = row->get_node_as<Button>("Delete");
    tap_on(del);
    EXPECT_EQ(state().get_created_levels().size(), 1u) << "one press only asks";
    EXPECT_EQ(del->get_text(), LevelListItem::CONFIRM_DELETE);
    tap_on(del);
    step(2);
    EXPECT_TRUE(state().get_created_levels().empty());
}

}  // namespace
}  // namespace kv::test
