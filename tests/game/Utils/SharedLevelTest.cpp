/*
 * Checks that a level can travel inside a PNG picture and come back unchanged, and that bad input
 * is refused with a message. Each test works on its own small picture in a temporary folder, which
 * the fixture writes beforehand and removes afterwards. One test goes through files, embedding a
 * level and then loading and building it from the picture. The other works mostly on bytes in
 * memory, inserting faulty texts and matching the error that extraction reports.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/PngText.h"
#include "engine/render/Image.h"
#include "game/Documents/SharedLevel.h"
#include "game/Levels/LevelBuilder.h"

namespace kv {
namespace {

const std::string LEVELS = std::string(KELVORA_SOURCE_DIR) + "/assets/levels";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SharedLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep the folder apart from those of other
        // tests, also when several test processes run at once.
        dir = std::filesystem::temp_directory_path() /
              ("kelvora-shared-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        picture = (dir / "shot.png").string();
        // A fatal failure here skips the test body, but TearDown still runs and clears the folder.
        ASSERT_TRUE(Image(8, 8, Pixel{10, 20, 30, 255}).save_png(picture));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string picture;
};

TEST_F(SharedLevelTest, ASharedPictureCarriesALevelThatBuildsTheSame) {
    LevelDocumentResult original =
        LevelDocumentReader::load_file(LEVELS + "/tests/created_record.json");
    ASSERT_TRUE(original.ok()) << original.error;
    std::string error;
    ASSERT_TRUE(SharedLevel::embed_in_file(picture, original.document->to_json(), error)) << error;

    LevelDocumentResult shared = LevelDocumentReader::load_file(picture);
    ASSERT_TRUE(shared.ok()) << shared.error;
    EXPECT_EQ(shared.document->to_json(), original.document->to_json());
    // The level is built by two routes, from the document in memory and from the picture's path,
    // so the comparison below also covers loading a picture directly.
    LevelBuildResult a = LevelBuilder::build(*original.document);
    LevelBuildResult b = LevelBuilder::build_from_file(picture);
    ASSERT_TRUE(a.ok() && b.ok()) << b.error;
    // Must be fatal: the loop uses one index for both levels, so unequal counts would take it past
    // the shorter one.
    ASSERT_EQ(a.level->get_child_count(), b.level->get_child_count());
    for (int i = 0; i < a.level->get_child_count(); ++i) {
        EXPECT_EQ(a.level->get_child(i)->get_name(), b.level->get_child(i)->get_name());
    }
    // The picture is still the same picture.
    std::optional<Image> img = Image::load(picture);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->get_pixel(3, 3), (Pixel{10, 20, 30, 255}));
}

TEST_F(SharedLevelTest, PicturesWithoutAGoodLevelGiveOneClearMessage) {
    const std::string plain = read_all(picture);
    // Gives a copy of the picture with the text stored under the level keyword; the original bytes
    // stay as they were for the next case.
    auto carrying = [&](const std::string& text) {
        std::string error;
        return PngText::insert(plain, SharedLevel::KEYWORD, text, error).value_or("");
    };
    std::string damaged = carrying(R"({"items": []})");
    // Flips one bit at offset 8 + 25 + 8 + 20 = 61: past the PNG signature (8), the whole IHDR
    // chunk (25) and the next chunk's length and type (8), then 20 bytes into its data. This
    // counts on the level chunk directly following IHDR.
    damaged[8 + 25 + 8 + 20] ^= 0x01;
    const struct {
        const char* label;
        std::string bytes;
        // Only a part of the error, looked up with find, so the wording around it may change.
        const char* expected;
    } cases[] = {
        {"a picture with no level", plain, "the picture holds no level"},
        {"a damaged level chunk", damaged, "damaged"},
        {"text that is not JSON", carrying("{items"), "not valid JSON"},
        {"a document with no start point",
         carrying(R"({"items": [{"item_type": 1, "x": 0, "y": 0}]})"), "no start point"},
        {"hostile numbers", carrying(R"({"items": [{"item_type": 0, "x": 1e999, "y": 0}]})"),
         "not valid JSON"},
        {"hostile nesting", carrying(std::string(100, '[') + std::string(100, ']')),
         "nested deeper"},
        {"a document over the cap",
         carrying(std::string(LevelDocumentReader::MAX_FILE_BYTES + 1, ' ')), "longer than"},
    };
    for (const auto& c : cases) {
        LevelDocumentResult r = SharedLevel::extract(c.bytes);
        EXPECT_FALSE(r.ok()) << c.label;
        EXPECT_NE(r.error.find(c.expected), std::string::npos)
            << c.label << ": got \"" << r.error << "\"";
    }
    // Putting a level into something that is not a picture changes nothing.
    const auto text_file = (dir / "level.json").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // embedding below opens the file.
    std::ofstream(text_file) << R"({"items": []})";
    std::string error;
    EXPECT_FALSE(SharedLevel::embed_in_file(text_file, Json::object(), error));
    EXPECT_EQ(read_all(text_file), R"({"items": []})");
}

}  // namespace
}  // namespace kv
