/*
 * Checks the conversions between saved level records, the indicators on the editor's canvas and
 * playable levels. dict_to_editor turns a record into indicators under a container,
 * children_to_dict turns them back into items and reports whether the gate entries are linked, and
 * dict_to_level builds a Level from such items. The tests make round trips through these and
 * compare what returns, including the few values that change on purpose. Further tests cover the
 * size limit of a level, refused records and the ids and names of new records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Editor/Editor.h"
#include "game/Editor/ItemsIndicators/BlackHoleIndic.h"
#include "game/Editor/ItemsIndicators/EditorItems.h"
#include "game/Editor/ItemsIndicators/OrbitingSystemIndic.h"
#include "game/Editor/ItemsIndicators/StarGateEntryIndic.h"
#include "game/Editor/ItemsIndicators/StargateExit2Indic.h"
#include "game/Editor/LevelRoom.h"
#include "game/Levels/Level.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/TriMassivesSystem.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit.h"

namespace kv {
namespace {

// Built from the source directory, so the test does not depend on where it is run from.
const std::string RECORD =
    std::string(KELVORA_SOURCE_DIR) + "/assets/levels/tests/created_record.json";

// Returns the direct children in tree order, so tests can address items by index. Members of an
// orbiting system are not listed here; they appear inside their system's record. Items already
// queued for deletion are left out, since they stay children until they are freed.
std::vector<Indicator*> items_of(Node& container) {
    std::vector<Indicator*> items;
    for (Node* child : container.get_children()) {
        if (auto* item = dynamic_cast<Indicator*>(child); item && !item->is_queued_for_deletion()) {
            items.push_back(item);
        }
    }
    return items;
}

class EditorConversion : public ::testing::Test {
  protected:
    void SetUp() override { container = tree.get_root()->make_child<Node2D>("GameElms"); }
    // Reads the file anew and returns a value, so a test may edit its copy freely.
    Json load_record() {
        LevelDocumentResult r = LevelDocumentReader::load_file(RECORD);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.document->to_json();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tree.step(1.0 / 60.0);
        }
    }

    SceneTree tree;
    // Owned by the tree.
    Node2D* container = nullptr;
    Editor editor;
};

TEST_F(EditorConversion, ARecordOpensInTheEditorAndSavesBackTheSame) {
    Json record = load_record();
    ASSERT_TRUE(editor.dict_to_editor(record, *container)) << editor.last_error();
    step();
    ChildrenDict saved = editor.children_to_dict(items_of(*container));
    EXPECT_TRUE(saved.all_is_well);
    ASSERT_EQ(saved.children.size(), 7u);
    // Kinds, system types, semi-axes and directions come back as whole numbers.
    const Json& system = saved.children[3];
    EXPECT_TRUE(system["item_type"].is_number_integer());
    EXPECT_EQ(system["system_type"], 3);
    EXPECT_EQ(system["revolving_direction1"], -1);
    EXPECT_EQ(system["revolving_direction2"], 1);
    EXPECT_EQ(system["b2"], 120.0);
    EXPECT_DOUBLE_EQ(system["rotation"].get<double>(), 0.5);
    ASSERT_EQ(system["children"].size(), 3u);
    EXPECT_EQ(system["children"][1]["name"], "StarGateExit2");
    EXPECT_DOUBLE_EQ(system["children"][1]["radial_velocity"].get<double>(), 0.006);
    // Links into a system and to a later item are restored; an exit forgets its turn.
    EXPECT_EQ(saved.children[4]["exit_path"], "../OrbitingSystem/StarGateExit2");
    EXPECT_EQ(saved.children[5]["exit_path"], "../StarGateExit");
    EXPECT_EQ(saved.children[6]["rotation"], 0.0);
    Json expected = record["items"];
    // The expected items get the same two changes that opening makes, the exit's turn and the
    // orbiter's side, so whatever else differs is a loss.
    expected[6]["rotation"] = 0.0;
    // An orbiter stored at +x opens where the level starts it, at -x: the same orbit.
    ASSERT_EQ(expected[3]["children"][2]["x"], 160.0);
    expected[3]["children"][2]["x"] = -160.0;
    // Both lists pass through the document reader before they are compared, so the two sides are
    // normalised in the same way.
    LevelDocumentResult again = LevelDocumentReader::from_items(saved.children);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.document->to_json()["items"],
              LevelDocumentReader::from_items(expected).document->to_json()["items"]);

    // What the editor saves plays as the builder builds it.
    std::unique_ptr<Level> level = editor.dict_to_level(saved.children);
    ASSERT_NE(level, nullptr) << editor.last_error();
    EXPECT_DOUBLE_EQ(level->get_node_as<BlackHole>("BlackHole")->get_mass(), -300.0);
    auto* triple = level->get_node_as<TriMassivesSystem>("OrbitingSystem");
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(triple->revolving_direction2, 1);
    // The tree takes over the level, and triple stays valid because the nodes themselves do not
    // move.
    tree.get_root()->add_child(std::move(level));
    // The entry has to hold the very node inside the system, not just a matching name. Child 0 is
    // the centre, so child 1 is the first orbiter.
    EXPECT_EQ(tree.get_root()->get_node_as<StarGateEntry>("Level/StarGateEntry")->get_exit(),
              dynamic_cast<StarGateExit*>(triple->get_child(1)));
}

TEST_F(EditorConversion, RestoringRotationsRebuildsASnapshotByteForByte) {
    ASSERT_TRUE(editor.dict_to_editor(load_record(), *container));
    step();
    // Item 6 is the exit whose turn an ordinary opening resets to 0, so a value of 1.2 shows
    // whether it was kept.
    items_of(*container)[6]->set_rotation(1.2f);
    const std::string first = editor.children_to_dict(items_of(*container)).children.dump();
    Node2D* other = tree.get_root()->make_child<Node2D>("Other");
    Json doc = {{"items", Json::parse(first)}};
    // The third argument asks for rotations to be restored instead of reset.
    ASSERT_TRUE(editor.dict_to_editor(doc, *other, true)) << editor.last_error();
    step();
    // Text is stricter than comparing Json values, where 3 and 3.0 are equal; here a whole number
    // that returned as a float would fail.
    EXPECT_EQ(editor.children_to_dict(items_of(*other)).children.dump(), first);
}

TEST_F(EditorConversion, AnUnlinkedMemberEntryKeepsTheLevelFromPlayingAndShakes) {
    Json record = load_record();
    // An entry with no exit takes the place of StarGateExit2 inside the system.
    record["items"][3]["children"][1] = {
        {"item_type", 4}, {"x", -100}, {"y", 0}, {"name", "Inner"}, {"exit_path", nullptr}};
    // This entry pointed at the exit just replaced, so it is linked elsewhere to leave Inner as
    // the unlinked one.
    record["items"][4]["exit_path"] = "../StarGateExit";
    ASSERT_TRUE(editor.dict_to_editor(record, *container)) << editor.last_error();
    step();
    ChildrenDict plain = editor.children_to_dict(items_of(*container));
    // Entries inside a system count too, not just those directly on the canvas.
    EXPECT_FALSE(plain.all_is_well);
    auto* inner = container->get_node_as<StarGateEntryIndic>("OrbitingSystem/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->get_node_as<Tween>("Tween")->is_active());
    // With the second argument true, the same call also starts the tween of the unlinked entry;
    // without it the call just reports.
    editor.children_to_dict(items_of(*container), true);
    EXPECT_TRUE(inner->get_node_as<Tween>("Tween")->is_active());
    // A level without entries is always well.
    Node2D* bare = tree.get_root()->make_child<Node2D>("Bare");
    bare->add_child(EditorItems::make(LevelItemKind::PLAYER));
    bare->add_child(EditorItems::make(LevelItemKind::PLANET));
    EXPECT_TRUE(editor.children_to_dict(items_of(*bare)).all_is_well);
}

// A level starts every orbiter at (-a, 0) of its system: the editor shows it there.
TEST_F(EditorConversion, OrbitersStandInTheEditorWhereTheLevelStartsThem) {
    auto* system = container->add_child(EditorItems::make(LevelItemKind::OB), true);
    system->set_position({360, 600});
    step();
    // The system now has a centre and two orbiters, which a level builds as a TriMassivesSystem.
    dynamic_cast<OrbitingSystemIndic*>(system)->add_second_orbiter();
    step();
    // The canvas holds nothing but the system, so a player and a planet are put in front to make a
    // complete level.
    Json items = Json::array({EditorItems::make(LevelItemKind::PLAYER)->to_record().to_json(),
                              EditorItems::make(LevelItemKind::PLANET)->to_record().to_json()});
    for (Json& item : editor.children_to_dict(items_of(*container)).children) {
        items.push_back(item);
    }
    std::unique_ptr<Level> level = editor.dict_to_level(items);
    ASSERT_NE(level, nullptr) << editor.last_error();
    SceneTree play;
    // The play tree is never stepped, so the positions read below are the starting ones, before
    // any orbiting.
    Level* shown = play.get_root()->add_child(std::move(level));
    auto* triple = shown->get_node_as<TriMassivesSystem>("OrbitingSystem");
    ASSERT_NE(triple, nullptr);
    const std::vector<Indicator*> members = dynamic_cast<OrbitingSystemIndic*>(system)->get_items();
    ASSERT_EQ(members.size(), 3u);
    // Index 0 is the centre in both the level's system and the editor's member list, so the
    // orbiters are 1 and 2.
    for (int k = 1; k <= 2; ++k) {
        const auto* orbiter = dynamic_cast<Node2D*>(triple->get_child(k));
        ASSERT_NE(orbiter, nullptr);
        const double a = k == 1 ? triple->a1 : triple->a2;
        // Checked against the semi-axis as well as the editor, so the two sides cannot agree on a
        // wrong place.
        EXPECT_NEAR(orbiter->get_position().x, -a, 1e-3) << "orbiter " << k;
        EXPECT_NEAR(orbiter->get_position().x,
                    members[static_cast<std::size_t>(k)]->get_position().x, 1e-3)
            << "orbiter " << k;
    }
}

TEST(LevelRoom, AnEditPastTheRoomIsRefusedSayingWhatIsLeft) {
    // 96 x 1024 = 98304 bytes.
    constexpr std::size_t ROOM = 96u << 10;
    // The arguments are the present size, the size after the edit and the room. Filling the room
    // exactly is still allowed.
    EXPECT_EQ(LevelRoom::for_bytes(1000, ROOM, ROOM), "");
    // One byte too many is refused. What is left is counted from the present size: 512 / 1024 =
    // 0.5 KB.
    EXPECT_EQ(LevelRoom::for_bytes(ROOM - 512, ROOM + 1, ROOM),
              "No room for that: this level has 0.5 KB left of the 96 KB it may take. Delete "
              "something to make room.");
    // A save already fuller than the room (another part grew) leaves nothing, not a wrap.
    EXPECT_NE(LevelRoom::for_bytes(5000, 5100, 4000).find("has 0 KB left of the 3.9 KB"),
              std::string::npos);
}

TEST_F(EditorConversion, BadRecordsAddNothing) {
    Json record = load_record();
    record["items"][4]["exit_path"] = "../../../../Outside";
    // This path leads to a node that exists but is not an exit.
    record["items"][5]["exit_path"] = "../Planet";
    // A bad link alone does not refuse the record; the entry opens unlinked and the player can
    // link it again.
    ASSERT_TRUE(editor.dict_to_editor(record, *container));
    step();
    // Paths that name no exit of the canvas leave their entries unlinked.
    EXPECT_FALSE(container->get_node_as<StarGateEntryIndic>("StarGateEntry")->is_linked());
    EXPECT_FALSE(container->get_node_as<StarGateEntryIndic>("StarGateEntry2")->is_linked());
    Node2D* empty = tree.get_root()->make_child<Node2D>("Empty");
    // Things the editor cannot place or keep would be gone from the record at its next save.
    const std::string start = R"({"items": [{"item_type": 0, "x": 0, "y": 0},
                                            {"item_type": 1, "x": 0, "y": 99},)";
    // The opening text holds two good items and leaves the list open, so the one item added here
    // is what causes the refusal. The three strings below are built the same way.
    const std::string star = start + R"({"item_type": 7, "x": 50, "y": 50}]})";
    const std::string tagged =
        start + R"({"item_type": 2, "x": 50, "y": 50, "tags": ["deadly"]}]})";
    const std::string heavy = start + R"({"item_type": 1, "x": 9, "y": 9, "mass": 5}]})";
    const std::string spun =
        start + R"({"item_type": 5, "x": 9, "y": 9, "radial_velocity": 0.1}]})";
    // The first three fail by shape: items that are not a list, a planet without a player, and a
    // list where an object belongs.
    for (const std::string& bad : {std::string(R"({"items": 3})"),
                                   std::string(R"({"items": [{"item_type": 1, "x": 0, "y": 0}]})"),
                                   std::string(R"([1])"), star, tagged, heavy, spun}) {
        EXPECT_FALSE(editor.dict_to_editor(Json::parse(bad), *empty)) << bad;
        EXPECT_FALSE(editor.last_error().empty());
        // Refusal happens without leaving a partial canvas, which also lets the next bad record
        // reuse this container.
        EXPECT_EQ(empty->get_child_count(), 0);
    }
}

TEST(EditorRecordRules, IdsAndNamesFollowTheClockAndTheDraw) {
    // The id is the seconds followed directly by the draw, rounded to six decimals with trailing
    // zeros dropped: 12.3456789 gives 12.345679, 10.0 gives 10, and 99.99999999 rounds up to 100.
    const struct {
        std::int64_t t;
        double r;
        const char* id;
    } ids[] = {{1700000000, 42.5, "170000000042.5"},
               {1700000000, 10.0, "170000000010"},
               {5, 12.3456789, "512.345679"},
               {1700000000, 99.99999999, "1700000000100"},
               {1700000000, 42.000100, "170000000042.0001"}};
    for (const auto& c : ids) {
        EXPECT_EQ(Editor::make_level_id(c.t, c.r), c.id);
    }
    DateTime t;
    t.year = 2000;
    t.month = 3;
    t.day = 5;
    t.hour = 9;
    t.minute = 7;
    // Month, day, year, then a 24-hour time, with single digits padded by a zero.
    EXPECT_EQ(Editor::make_level_name(t), "03-05-2000 09:07");
    // The two times are set apart: the id takes its seconds from 1700000000, the name its date
    // from the local time set next.
    FakeClock clock(0, 1700000000);
    clock.set_local_datetime(t);
    // A fixed seed repeats the same draw in each run.
    Random random(7);
    ChildrenDict items;
    Json record = Editor::new_record(items, clock, random);
    EXPECT_EQ(record["__v__"], 0);
    EXPECT_EQ(record["name"], "03-05-2000 09:07");
    const std::string id = record["id"];
    // Finding the text at position 0 means the id begins with it.
    EXPECT_EQ(id.rfind("1700000000", 0), 0u);
    // Skips the ten digits of the seconds, leaving the draw.
    const double r = std::stod(id.substr(10));
    EXPECT_GE(r, 10.0);
    // The upper end is included because rounding to six decimals can turn a draw just below 100
    // into 100.
    EXPECT_LE(r, 100.0);
}

}  // namespace
}  // namespace kv
