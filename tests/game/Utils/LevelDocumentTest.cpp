/*
 * Follows a level from JSON text, a file or an in-memory record to a checked document, and from
 * there to a tree of live nodes. A bad document is refused with one message that names the place,
 * and the builder passes the reader's message on unchanged. A gate entry without a usable exit is
 * no such error: the level loads with a warning. Small helpers wrap an odd item in an otherwise
 * valid level, so that a refusal has one cause; other tests read level files from the source tree
 * or write temporary ones.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Editor/Editor.h"
#include "game/Levels/Level.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Massive/BinaryMassivesSystem.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Planet.h"
#include "game/Massive/TriMassivesSystem.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit.h"
#include "support/TempDir.h"

namespace kv {
namespace {

// The source directory is fixed when the test is compiled, so the levels are found from whatever
// folder the test is run in.
const std::string LEVELS = std::string(KELVORA_SOURCE_DIR) + "/assets/levels";

/// A minimal valid level with `extra` items appended to its item list.
std::string level_with(const std::string& extra) {
    // These two items satisfy the need for one start point and one target. An item passed as extra
    // therefore becomes items[2] in the reader's messages.
    std::string items =
        R"({"item_type": 0, "x": 360, "y": 1100, "name": "Player"},
           {"item_type": 1, "x": 360, "y": 100, "name": "Planet"})";
    // The comma is added just when something follows, because JSON does not allow a trailing one.
    if (!extra.empty()) {
        items += "," + extra;
    }
    return R"({"items": [)" + items + "]}";
}

// Both arguments are pasted in as raw JSON. keys must hold at least one pair, since an empty
// string would leave two commas in a row.
std::string system_with(const std::string& keys, const std::string& children) {
    return R"({"item_type": 3, "x": 300, "y": 500, "name": "S", )" + keys + R"(, "children": [)" +
           children + "]}";
}

// Members are placed relative to their system: the centre at its origin, and the moon below 100
// units to the left of it.
const std::string CENTRE = R"({"item_type": 2, "x": 0, "y": 0, "name": "C", "mass": 100})";
const std::string MOON = R"({"item_type": 2, "x": -100, "y": 0, "name": "M"})";

TEST(LevelDocument, BadDocumentsGiveOneClearError) {
    struct Case {
        const char* label;
        std::string text;
        const char* expected;  // part of the message
    };
    // 200 nested arrays against a limit of 16; the brackets match, so nothing but the depth can be
    // refused.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The 501 items are valid one by one. The list has neither a start point nor a target, so the
    // test also requires that the count is reported before those.
    std::string many_items;
    for (int i = 0; i < 501; ++i) {
        many_items += (i ? "," : "") + std::string(R"({"item_type": 7, "x": 1, "y": 1})");
    }
    // Where a document breaks several rules, the expected text also fixes which one is reported.
    // The row with "colour" has no start point either, but the unknown key must come first.
    // Several limits are probed just past their edge: a name of 65 letters against 64, an initial
    // zoom of 6 against 5, system type 4 against 3.
    const Case cases[] = {
        {"empty text", "", "not valid JSON"},
        {"not JSON", "{items: [", "not valid JSON"},
        {"cut short", "{\"items\": [\n", "not valid JSON: parse error at line 2, column 1"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"no items", R"({"name": "x"})", "\"items\" is missing"},
        {"items not an array", R"({"items": {}})", "items: must be an array"},
        {"unknown top-level key", R"({"items": [], "colour": 1})", "unknown key \"colour\""},
        {"item not an object", level_with("3"), "items[2]: an item must be an object"},
        {"item_type as text", level_with(R"({"item_type": "1", "x": 0, "y": 0})"),
         "items[2].item_type: must be a number"},
        {"unknown kind", level_with(R"({"item_type": 9, "x": 0, "y": 0})"),
         "items[2].item_type: must be between 0 and 8"},
        {"fractional kind", level_with(R"({"item_type": 1.5, "x": 0, "y": 0})"),
         "must be a whole number"},
        {"no position", level_with(R"({"item_type": 2, "x": 0})"), "\"x\" and \"y\" are required"},
        {"infinite number", level_with(R"({"item_type": 2, "x": 1e999, "y": 0})"),
         "number overflow"},
        {"absurd coordinate", level_with(R"({"item_type": 2, "x": 1e7, "y": 0})"),
         "items[2].x: must be between"},
        {"absurd mass", level_with(R"({"item_type": 2, "x": 0, "y": 0, "mass": 1e9})"),
         "items[2].mass: must be between"},
        {"flag as text", level_with(R"({"item_type": 2, "x": 0, "y": 0, "anti_matter": "yes"})"),
         "anti_matter: must be true or false"},
        {"key of another kind", level_with(R"({"item_type": 5, "x": 0, "y": 0, "mass": 3})"),
         "unknown key \"mass\" (a SGEX1 takes radial_velocity beyond the common keys)"},
        {"path as number", level_with(R"({"item_type": 4, "x": 0, "y": 0, "exit_path": 4})"),
         "exit_path: must be a string"},
        {"absolute path", level_with(R"({"item_type": 4, "x": 0, "y": 0, "exit_path": "/a"})"),
         "exit_path: must be a relative path"},
        {"no start point", R"({"items": [{"item_type": 1, "x": 0, "y": 0}]})", "no start point"},
        {"two start points", level_with(R"({"item_type": 0, "x": 0, "y": 0, "name": "P2"})"),
         "more than one start point"},
        {"no target",
         R"({"items": [{"item_type": 0, "x": 0, "y": 0},
                       {"item_type": 1, "x": 5, "y": 5, "target": false}]})",
         "no target"},
        {"unknown tag", level_with(R"({"item_type": 2, "x": 0, "y": 0, "tags": ["player"]})"),
         "unknown tag \"player\""},
        {"mass tag on a collectable",
         level_with(R"({"item_type": 7, "x": 0, "y": 0, "tags": ["massive"]})"),
         "a STAR cannot carry the tag \"massive\" (it takes no tags)"},
        {"contact tag on an exit",
         level_with(R"({"item_type": 5, "x": 0, "y": 0, "tags": ["deadly"]})"),
         "a SGEX1 cannot carry the tag \"deadly\""},
        {"name with a slash", level_with(R"({"item_type": 2, "x": 0, "y": 0, "name": "a/b"})"),
         "name: must be a non-empty name"},
        {"name of a level part", level_with(R"({"item_type": 2, "x": 0, "y": 0, "name": "UI"})"),
         "is the name of a part of the level"},
        {"duplicate names", level_with(R"({"item_type": 2, "x": 0, "y": 0, "name": "Planet"})"),
         "is used twice"},
        {"long name",
         level_with(R"({"item_type": 2, "x": 0, "y": 0, "name": ")" + std::string(65, 'n') + "\"}"),
         "longer than 64"},
        {"bad setting", R"({"settings": {"initial_zoom": 6}, "items": []})",
         "settings.initial_zoom: must be between 1 and 5"},
        {"unknown spacecraft", R"({"settings": {"forced_player": "9"}, "items": []})",
         "forced_player: must be one of"},
        {"system type 4", level_with(system_with(R"("system_type": 4)", CENTRE + "," + MOON)),
         "system_type: must be between 2 and 3"},
        {"triple key on a binary",
         level_with(system_with(R"("system_type": 2, "b1": 3)", CENTRE + "," + MOON)),
         "unknown key \"b1\""},
        {"bad direction",
         level_with(
             system_with(R"("system_type": 2, "revolving_direction": 2)", CENTRE + "," + MOON)),
         "revolving_direction: must be between -1 and 1"},
        {"binary with three members",
         level_with(system_with(R"("system_type": 2)",
                                CENTRE + "," + MOON + R"(,{"item_type": 2, "x": 5, "y": 0})")),
         "needs exactly 2 members"},
        {"triple with two members",
         level_with(system_with(R"("system_type": 3)", CENTRE + "," + MOON)),
         "needs exactly 3 members"},
        {"centre not a body",
         level_with(
             system_with(R"("system_type": 2)", R"({"item_type": 5, "x": 0, "y": 0},)" + MOON)),
         "the centre must be a planet or a black hole"},
        {"system inside a system",
         level_with(
             system_with(R"("system_type": 2)",
                         CENTRE + "," + system_with(R"("system_type": 2)", CENTRE + "," + MOON))),
         "cannot be a member of another system"},
        {"start point inside a system",
         level_with(
             system_with(R"("system_type": 2)", CENTRE + R"(,{"item_type": 0, "x": 9, "y": 0})")),
         "an orbiter cannot be a PLAYER"},
        {"huge orbit",
         level_with(system_with(R"("system_type": 2)",
                                CENTRE + R"(,{"item_type": 2, "x": -5000, "y": 0})")),
         "children[1].x: must be between -4000 and 4000"},
        {"deep nesting", deep, "nested deeper than 16"},
        {"too many items", R"({"items": [)" + many_items + "]}", "too many items"},
        {"huge file", std::string(LevelDocumentReader::MAX_FILE_BYTES + 1, ' '), "larger than"},
        {"key written twice",
         R"({"items": [{"item_type": 0, "x": 1, "y": 1}, {"item_type": 1, "x": 5, "x": 6, "y": 1}]})",
         "items[1].x: the key is written twice"},
    };
    for (const Case& c : cases) {
        // The row of MAX_FILE_BYTES + 1 spaces shows that size is checked before the text is
        // parsed: a blank text within the limit would be reported as invalid JSON instead.
        LevelDocumentResult r = LevelDocumentReader::parse(c.text);
        EXPECT_FALSE(r.ok()) << c.label;
        EXPECT_NE(r.error.find(c.expected), std::string::npos)
            << c.label << ": got \"" << r.error << "\"";
        EXPECT_EQ(r.error.find("json.exception"), std::string::npos)
            << c.label << ": the parser's own tag means nothing to a level designer";
        // The builder reads the same text by itself and must fail with the same message, so
        // callers may use either one and show the same reason.
        LevelBuildResult built = LevelBuilder::build_from_text(c.text);
        EXPECT_FALSE(built.ok()) << c.label;
        EXPECT_EQ(built.error, r.error) << c.label;
    }
}

TEST(LevelDocument, MangledDocumentsNeverCrashTheReader) {
    std::ifstream in(LEVELS + "/sample.json");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // A file that could not be read leaves an empty string. The loops would then test nothing, and
    // the remainder by text.size() would divide by zero.
    ASSERT_FALSE(sample.empty());
    // Every prefix, then random edits: each either loads and builds or gives a message.
    auto check = [](const std::string& text) {
        // Either outcome will do for a mangled text; what is refused is a failure without a
        // message. The ASSERT leaves just this lambda, so the loops go on to the next text.
        LevelBuildResult built = LevelBuilder::build_from_text(text);
        ASSERT_TRUE(built.ok() || !built.error.empty());
    };
    // Cuts the sample at every seventh byte, starting with the empty text.
    for (std::size_t n = 0; n < sample.size(); n += 7) {
        check(sample.substr(0, n));
    }
    // The fixed seed produces the same 1500 texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Made of JSON punctuation, digits and letters from its keywords, so that an edited text has a
    // better chance of still parsing and of reaching the checks behind the parser.
    const std::string alphabet = "[]{}\",:0123456789.e-tfn \\";
    for (int round = 0; round < 1500; ++round) {
        std::string text = sample;
        for (int edit = 0; edit < 3; ++edit) {
            // The size is read again for each edit because inserting and erasing change it. Two
            // earlier erasures remove at most 16 bytes, so a sample longer than that cannot become
            // empty here.
            std::size_t at = random() % text.size();
            char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(at, 1, c);
                    break;
                default:
                    // Removes 1 to 8 characters. Near the end std::string shortens the count to
                    // what is left, so no bounds check is needed.
                    text.erase(at, 1 + random() % 8);
                    break;
            }
        }
        check(text);
    }
}

TEST(LevelDocument, NonFiniteNumbersInMemoryAreRefused) {
    // A record handed over in memory (not parsed from text) may hold NaN or infinity.
    for (double bad : {std::nan(""), HUGE_VAL}) {
        Json doc = Json::parse(level_with(""));
        // JSON text cannot express these values, so a valid record is parsed first and then
        // changed in place. Item 1 is the planet of level_with().
        doc["items"][1]["y"] = bad;
        LevelDocumentResult r = LevelDocumentReader::from_json(doc);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, "items[1].y: must be a finite number");
    }
}

TEST(LevelDocument, MissingOrUnreadableFileIsAnError) {
    LevelDocumentResult r = LevelDocumentReader::load_file(LEVELS + "/no_such_level.json");
    EXPECT_FALSE(r.ok());
    // The whole message is compared, including the system's own reason in brackets, so that a
    // designer sees both the path and the cause.
    EXPECT_EQ(r.error, "the level document \"" + LEVELS +
                           "/no_such_level.json\" cannot be opened (No such file or directory)");

    // A FIFO or a folder in the document's place is refused at once, never waited on.
    const test::TempDir temp("kelvora-doc");
    const std::string& dir = temp.path();
    const std::string fifo = dir + "/level.json";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A reader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir + "/loop.json";
    // The link points to itself, so the system gives up following it; that is where the reason in
    // the last case comes from.
    std::filesystem::create_symlink(loop, loop);
    // /dev/zero delivers bytes without end, so the reader has to look at the kind of file before
    // it reads, not at the size afterwards.
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "is not a plain file"},
        {dir, "is a folder, not a file"},
        {"/dev/zero", "is not a plain file"},
        {loop, "cannot be opened (Too many levels of symbolic links)"},
    };
    for (const auto& [path, why] : cases) {
        LevelDocumentResult bad = LevelDocumentReader::load_file(path);
        EXPECT_FALSE(bad.ok());
        EXPECT_EQ(bad.error, "the level document \"" + path + "\" " + why);
    }
}

TEST(LevelDocument, UnlinkedEntriesLoadWithAWarning) {
    // Four ways to have no usable exit: a null path, a name that does not exist, a node that is
    // not an exit, and a path that climbs out of the level.
    const std::string text = level_with(
        R"({"item_type": 4, "x": 0, "y": 0, "name": "Open", "exit_path": null},
           {"item_type": 4, "x": 9, "y": 9, "name": "Stale", "exit_path": "../Gone"},
           {"item_type": 4, "x": 9, "y": 50, "name": "ToPlanet", "exit_path": "../Planet"},
           {"item_type": 4, "x": 9, "y": 90, "name": "Beyond", "exit_path": "../../Outside"})");
    LevelDocumentResult r = LevelDocumentReader::parse(text);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.warnings.size(), 4u);
    // The warnings do not make the load fail, but they clear this flag.
    EXPECT_FALSE(r.document->all_is_well);
    // Items 0 and 1 are the start point and the planet, so the entries begin at 2. The reader must
    // drop their paths instead of keeping ones that lead nowhere.
    for (std::size_t i = 2; i < r.document->items.size(); ++i) {
        EXPECT_FALSE(r.document->items[i].exit_path.has_value()) << r.document->items[i].name;
    }

    // A path that names no exit of the level never reaches one outside it.
    SceneTree tree;
    // An exit of that name really stands beside the level, so "../../Outside" would find it from
    // the entry if the path had been kept.
    tree.get_root()->make_child<StarGateExit>("Outside");
    LevelBuildResult built = LevelBuilder::build(*r.document);
    ASSERT_TRUE(built.ok()) << built.error;
    // The tree takes over ownership with the move, so built.level is empty from here on and the
    // raw pointer is valid as long as the tree.
    Level* level = tree.get_root()->add_child(std::move(built.level));
    EXPECT_EQ(level->get_node_as<StarGateEntry>("Beyond")->get_exit(), nullptr);
}

TEST(LevelDocument, CreatedRecordLoadsAsItIs) {
    LevelDocumentResult r = LevelDocumentReader::load_file(LEVELS + "/tests/created_record.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // The text after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    const LevelDocument& doc = *r.document;
    EXPECT_TRUE(doc.is_created_level());
    EXPECT_EQ(*doc.id, "170000000042.5");
    EXPECT_TRUE(doc.all_is_well);
    const ItemRecord& system = doc.items[3];
    EXPECT_EQ(system.system_type, 3);
    // A triple system has one direction for each of its two orbiters. They arrive below as
    // revolving_direction1 and revolving_direction2, in the same order.
    EXPECT_EQ(system.revolving_direction, (std::vector<int>{-1, 1}));

    // Written back and read again it is the same document.
    LevelDocumentResult again = LevelDocumentReader::parse(doc.to_json().dump());
    ASSERT_TRUE(again.ok()) << again.error;
    // Two written forms are compared, so this shows that a value which was written out survives
    // being read and written once more.
    EXPECT_EQ(again.document->to_json(), doc.to_json());

    LevelBuildResult built = LevelBuilder::build(doc);
    ASSERT_TRUE(built.ok()) << built.error;
    // Just a reference: built keeps the ownership, so the level and the node pointers below stay
    // valid to the end of the test.
    Level& level = *built.level;
    EXPECT_EQ(level.get_player_pos()->get_position(), Vec2(360.0f, 1100.0f));

    auto* planet = level.get_node_as<Planet>("Planet");
    ASSERT_NE(planet, nullptr);
    EXPECT_TRUE(planet->is_in_group("target"));

    auto* hole = level.get_node_as<BlackHole>("BlackHole");
    ASSERT_NE(hole, nullptr);
    EXPECT_DOUBLE_EQ(hole->get_mass(), -300.0);

    auto* triple = level.get_node_as<TriMassivesSystem>("OrbitingSystem");
    ASSERT_NE(triple, nullptr);
    EXPECT_FLOAT_EQ(triple->get_rotation(), 0.5f);
    EXPECT_EQ(triple->revolving_direction1, -1);
    EXPECT_EQ(triple->revolving_direction2, 1);
    EXPECT_DOUBLE_EQ(triple->b1, 80.0);
    EXPECT_DOUBLE_EQ(triple->b2, 120.0);
    // Asks for at least three children: the members must come first and in their order, which the
    // next lines check by name.
    ASSERT_GE(triple->get_child_count(), 3);
    EXPECT_EQ(triple->get_child(0)->get_name(), "BlackHole");
    EXPECT_EQ(triple->get_child(1)->get_name(), "StarGateExit2");
    EXPECT_EQ(triple->get_child(2)->get_name(), "BlackHole2");

    // Gate links resolve in the built tree, into a system as well as at the top level.
    auto* into_system = level.get_node_as<StarGateEntry>("StarGateEntry");
    auto* top_level = level.get_node_as<StarGateEntry>("StarGateEntry2");
    ASSERT_NE(into_system, nullptr);
    ASSERT_NE(top_level, nullptr);
    // Compared by address: the entry must hold the very node in the tree, here the second member
    // of the triple system, and not some copy with the same name.
    EXPECT_EQ(into_system->get_exit(), triple->get_child(1));
    auto* exit = level.get_node_as<StarGateExit>("StarGateExit");
    EXPECT_EQ(top_level->get_exit(), exit);
    // Only systems take the stored rotation.
    EXPECT_FLOAT_EQ(exit->get_rotation(), 0.0f);
    EXPECT_DOUBLE_EQ(dynamic_cast<StarGateExit*>(triple->get_child(1))->radial_velocity, 0.006);
}

TEST(LevelDocument, EditorItemsBecomeAPlayableLevel) {
    // The editor hands over only the items, as freshly built records with integer kinds.
    Json items = Json::parse(R"([
        {"item_type": 0, "x": 100, "y": 1000, "rotation": 0, "name": "Player"},
        {"item_type": 1, "x": 100, "y": 100, "rotation": 0, "name": "Planet"},
        {"item_type": 2, "x": 300, "y": 300, "rotation": 0, "name": "BlackHole",
         "mass": 200, "anti_matter": true}])");
    // dict_to_level() is used in two forms. The first takes a whole list and returns a new level
    // or null; the second adds items under a given parent and returns a bool. Both leave the
    // reason of a failure in last_error().
    Editor editor;
    std::unique_ptr<Level> level = editor.dict_to_level(items);
    ASSERT_NE(level, nullptr) << editor.last_error();
    // The record has mass 200 and anti_matter true; the node joins the two into one signed mass of
    // -200.
    EXPECT_DOUBLE_EQ(level->get_node_as<BlackHole>("BlackHole")->get_mass(), -200.0);
    // These items come from no file, so the level must carry a factory of its own to be started
    // again. The replay is a second level, independent of the first.
    ASSERT_TRUE(static_cast<bool>(level->restart_factory));
    std::unique_ptr<Level> replay = level->restart_factory();
    ASSERT_NE(replay, nullptr);
    EXPECT_NE(replay->get_node_as<BlackHole>("BlackHole"), nullptr);

    // Item 0 is the start point, so the remaining list is refused as a whole. The level built
    // before is not touched and is used again below.
    items.erase(0);
    EXPECT_EQ(editor.dict_to_level(items), nullptr);
    EXPECT_NE(editor.last_error().find("no start point"), std::string::npos);

    // One parent at a time, as the conversion recurses into a system: the
    // members need no start point or target of their own.
    auto* system = level->add_child(std::make_unique<BinaryMassivesSystem>("System"));
    const auto members = Json::parse(R"([
        {"item_type": 2, "x": 0, "y": 0, "name": "Centre", "mass": 100, "anti_matter": false},
        {"item_type": 5, "x": -120, "y": 0, "name": "Exit"}])");
    ASSERT_TRUE(editor.dict_to_level(members, *system, *level)) << editor.last_error();
    ASSERT_EQ(system->get_child_count(), 2);
    EXPECT_EQ(system->get_child(0)->get_name(), "Centre");
    EXPECT_NE(level->get_node_as<StarGateExit>("System/Exit"), nullptr);
    const auto more = Json::parse(
        R"([{"item_type": 2, "x": 50, "y": 60, "name": "Extra", "mass": 40, "anti_matter": false}])");
    // Parent and level are the same node here, so the item is placed directly under the level. A
    // single body is accepted although the list has no start point or target.
    EXPECT_TRUE(editor.dict_to_level(more, *level, *level)) << editor.last_error();
    EXPECT_NE(level->get_node_as<BlackHole>("Extra"), nullptr);
    const auto start_inside = Json::parse(R"([{"item_type": 0, "x": 1, "y": 1, "name": "P"}])");
    // Members need no start point, and one that is given must be refused: it belongs at the top
    // level of the level, not in a system.
    EXPECT_FALSE(editor.dict_to_level(start_inside, *system, *level));
    EXPECT_NE(editor.last_error().find("top-level"), std::string::npos) << editor.last_error();
}

TEST(LevelDocument, EveryShippedDocumentBuildsAndRuns) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LEVELS)) {
        // Hints are documents of their own kind (HintDocumentTest, BuiltInLevelsTest).
        if (entry.path().extension() != ".json" ||
            entry.path().parent_path().filename() == "hints") {
            continue;
        }
        LevelBuildResult built = LevelBuilder::build_from_file(entry.path().string());
        ASSERT_TRUE(built.ok()) << entry.path() << ": " << built.error;
        EXPECT_TRUE(built.warnings.empty()) << entry.path() << ": " << built.warnings.front();
        // A fresh tree for each document keeps the nodes of one level from affecting the next.
        SceneTree tree;
        tree.get_root()->add_child(std::move(built.level));
        // Thirty steps of 1/60 second are half a second of play, so a level that builds but fails
        // once it runs is caught too.
        for (int frame = 0; frame < 30; ++frame) {
            tree.step(1.0 / 60.0);
        }
        ++checked;
    }
    // Keeps the test from passing on a folder with few or no levels, where the loop above would
    // have checked next to nothing.
    EXPECT_GE(checked, 5);
}

TEST(LevelDocument, NumberedDocumentsBecomeLevelTemplates) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kelvora-levels-" + std::to_string(getpid()));
    fs::create_directories(dir / "7");
    fs::create_directories(dir / "notes");
    fs::copy_file(LEVELS + "/tests/power_line.json", dir / "7" / "3.json");
    fs::copy_file(LEVELS + "/tests/power_line.json", dir / "notes" / "1.json");
    std::ofstream(dir / "7" / "4.json") << "{ broken";
    // Three files are present and one counts: "notes" is not a numbered folder, and 7/4.json is
    // not valid JSON. The broken file must not stop the others from being registered.
    EXPECT_EQ(LevelBuilder::register_level_documents(dir.string()), 1);
    // A folder that does not exist gives a count of 0 and no exception.
    EXPECT_EQ(LevelBuilder::register_level_documents((dir / "missing").string()), 0);
    // The files are deleted before the template is used, so instantiating it must work from what
    // was read at registration.
    fs::remove_all(dir);
    // The template's name is made of the folder and the file name without its extension: 7/3.json
    // becomes Levels/7/3.
    ASSERT_TRUE(Templates::has("Levels/7/3"));
    EXPECT_FALSE(Templates::has("Levels/7/4"));
    auto level = Templates::instantiate_as<Level>("Levels/7/3");
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->find_child("Power2"), nullptr);
}

TEST(LevelDocument, SampleHoldsEveryKindWithItsSettings) {
    LevelBuildResult built = LevelBuilder::build_from_file(LEVELS + "/sample.json");
    ASSERT_TRUE(built.ok()) << built.error;
    Level& level = *built.level;
    // The initial zoom is one of the document's settings; 1.5 lies within the accepted range of 1
    // to 5.
    EXPECT_DOUBLE_EQ(level.initial_zoom, 1.5);
    EXPECT_DOUBLE_EQ(level.max_stretching_distance, 600.0);
    auto* lava = level.get_node_as<Planet>("LavaPlanet");
    ASSERT_NE(lava, nullptr);
    EXPECT_TRUE(lava->is_in_group("deadly"));
    // A planet need not be a target: this one is deadly instead, so it must be missing from the
    // target group.
    EXPECT_FALSE(lava->is_in_group("target"));
    EXPECT_DOUBLE_EQ(lava->get_mass(), 40.0);
    // A path with a slash reaches a member inside a system, so the list covers nested items as
    // well as those at the top level.
    for (const char* path : {"Binary", "Triple", "Entry", "Exit1", "Exit2", "Star", "Power",
                             "Triple/OrbitingEntry", "Triple/OrbitingStar", "AntiMatterHole"}) {
        EXPECT_NE(level.get_node_or_null(path), nullptr) << path;
    }
    EXPECT_NEAR(level.get_node_as<Node2D>("Exit2")->get_rotation(), 3.14159f, 1e-5f);
}

}  // namespace
}  // namespace kv
