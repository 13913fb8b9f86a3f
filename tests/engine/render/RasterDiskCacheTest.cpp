/*
 * Checks a disk store of rasterised pictures, first directly through store() and find(), then
 * through the textures and text that use it. The cache is one object for the whole process, so
 * fixtures point it at a temporary folder and detach it in TearDown; otherwise a test's folder
 * would carry over to the next. A file that does not match what was stored must count as a miss
 * and be replaced. The drawing tests compare cached results with a reference made before the cache
 * had a folder.
 */
#include "engine/render/RasterDiskCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Node2D.h"
#include "support/TempDir.h"

namespace kv::test {

namespace {

// Binary mode keeps every byte as stored, so sizes and offsets can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are written out before the next call reads them.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A picture with a different pixel everywhere, so a pixel out of place shows.
Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.set_pixel(x, y,
                          Pixel{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(200)});
        }
    }
    return img;
}

/// The process's cache pointed at a fresh folder for one test, and off again after it.
class RasterDiskCacheTest : public ::testing::Test {
  protected:
    // The path names a folder inside the temporary one that nothing here creates, which lets one
    // test put a plain file in its place before the first store.
    void SetUp() override { cache.set_folder(dir.path() + "/cache"); }
    void TearDown() override {
        cache.set_folder("");
        // The budget belongs to the shared cache too, and the pruning test lowers it to two
        // entries. It goes back to 64 × 2^20 = 67108864 bytes here.
        cache.set_budget(64u << 20);
    }

    // Members are destroyed after TearDown, so the cache has already let go of the folder when it
    // goes away.
    TempDir dir{"kelvora-raster-cache"};
    RasterDiskCache& cache = RasterDiskCache::get();
};

constexpr std::uint64_t KEY = 0x1234abcd;

}  // namespace

TEST_F(RasterDiskCacheTest, KeepsPicturesByKey) {
    const Image img = gradient(17, 9);
    EXPECT_FALSE(cache.find(KEY)) << "nothing kept yet";
    cache.store(KEY, img);
    std::optional<Image> back = cache.find(KEY);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 17);
    EXPECT_EQ(back->pixels(), img.pixels());
    EXPECT_FALSE(cache.find(KEY + 1)) << "another picture";
}

TEST_F(RasterDiskCacheTest, DamagedOrStaleEntriesAreMissesAndStoredAfresh) {
    const Image img = gradient(12, 10);
    cache.store(KEY, img);
    const std::string path = cache.entry_path(KEY);
    const std::string good = read_bytes(path);
    // An entry is the header followed by four bytes a pixel, here 12 × 10 × 4 = 480. The offsets
    // in the cases below depend on this layout.
    ASSERT_EQ(good.size(), RasterDiskCache::HEADER_SIZE + 12 * 10 * 4);
    // Starts from the undamaged bytes each time, so a case differs from a valid entry in one byte
    // only.
    auto with_byte = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cases cover wrong lengths, wrong header fields and wrong pixels. Byte 19 is the top byte
    // of the width that starts at 16, so a 1 there turns 12 into 12 + 2^24 = 16777228. The last
    // case leaves length and header intact, so only a check of the pixel data can catch it.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the pixels", good.substr(0, good.size() - 1)},
        {"longer than its pixels", good + "x"},
        {"another magic", with_byte(0, 'X')},
        {"an older format", with_byte(4, static_cast<char>(RasterDiskCache::FORMAT + 1))},
        {"another key in the header", with_byte(8, static_cast<char>(good[8] ^ 1))},
        {"another width in the header", with_byte(16, 13)},
        {"a side beyond the largest", with_byte(19, 1)},
        {"a changed pixel",
         with_byte(good.size() - 5, static_cast<char>(good[good.size() - 5] ^ 4))},
    };
    for (const Case& c : cases) {
        write_bytes(path, c.bytes);
        EXPECT_FALSE(cache.find(KEY)) << c.what;
        // Storing must overwrite the damaged file. If it kept whatever is already there, the key
        // would stay a miss for good.
        cache.store(KEY, img);
        std::optional<Image> back = cache.find(KEY);
        ASSERT_TRUE(back) << c.what << ": stored again";
        EXPECT_EQ(back->pixels(), img.pixels()) << c.what;
    }
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeWrittenOnlyMisses) {
    // The cache's folder is a file: nothing can be kept, and nothing breaks.
    write_bytes(dir.path() + "/cache", "not a folder");
    cache.store(KEY, gradient(4, 4));
    EXPECT_FALSE(cache.find(KEY));
    cache.set_folder("");
    cache.store(KEY, gradient(4, 4));
    EXPECT_FALSE(cache.find(KEY)) << "off";
}

TEST_F(RasterDiskCacheTest, TheOldestEntriesGoPastTheBudget) {
    const std::size_t entry = RasterDiskCache::HEADER_SIZE + 16 * 16 * 4;
    // Room for exactly two entries of 16 × 16 pixels, so the four stored below cannot all stay.
    cache.set_budget(entry * 2);
    for (std::uint64_t key = 1; key <= 3; ++key) {
        cache.store(key, gradient(16, 16));
        // Entries written in the same instant would have no order.
        const auto when = std::filesystem::file_time_type::clock::now() -
                          std::chrono::seconds(10 - static_cast<int>(key));
        // The times are set by hand to 9, 8 and 7 seconds ago for keys 1, 2 and 3, which makes key
        // 1 the oldest.
        std::filesystem::last_write_time(cache.entry_path(key), when);
    }
    // Old files that are not the cache's, however they are named, are never pruned.
    const std::string folder = dir.path() + "/cache";
    // Two hours is older than every entry, so pruning by age alone would take these files first.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* name : {"notes.px", "photo.tmp", "00000000000000ff.px.txt"}) {
        std::ofstream(folder + "/" + name) << std::string(entry, 'x');
        std::filesystem::last_write_time(folder + "/" + name, old);
    }
    // This store goes past the budget, so the two oldest entries must go. Entry 3 also shows that
    // the other files are not counted: they are as large as three entries and would use up the
    // budget alone.
    cache.store(4, gradient(16, 16));
    for (const char* name : {"notes.px", "photo.tmp", "00000000000000ff.px.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
    }
    EXPECT_FALSE(cache.find(1));
    EXPECT_FALSE(cache.find(2));
    EXPECT_TRUE(cache.find(3));
    EXPECT_TRUE(cache.find(4));
}

// There is no SetUp here, so a test starts with the cache detached, draws its reference picture
// and only then sets the folder. TearDown detaches the cache before the renderer and the temporary
// folder go.
class RasterDiskCacheArtTest : public RenderFixture {
  protected:
    void TearDown() override {
        RasterDiskCache::get().set_folder("");
        RenderFixture::TearDown();
    }
    TempDir dir{"kelvora-raster-cache"};
};

TEST_F(RasterDiskCacheArtTest, SvgArtIsReadBackAsItWasRasterisedAndADamagedEntryIsRedone) {
    add_svg("Assets/Imgs/Test/ring.png",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
<circle cx="20" cy="15" r="12" fill="none" stroke="#30c0ff" stroke-width="4"/></svg>)svg");
    const TextureRef tex = Texture::load("Assets/Imgs/Test/ring.png");
    const Image fresh = tex->rasterize(80, 60);
    RasterDiskCache& cache = RasterDiskCache::get();
    cache.set_folder(dir.path());
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(e.path().string());
        }
        return names;
    };
    // The folder is still empty, so this call rasterises again and leaves the entry that the later
    // calls read.
    ASSERT_EQ(tex->rasterize(80, 60).pixels(), fresh.pixels());
    const std::vector<std::string> kept = entries();
    ASSERT_EQ(kept.size(), 1u) << "the picture at that size is kept";
    EXPECT_EQ(tex->rasterize(80, 60).pixels(), fresh.pixels()) << "read back";
    std::string bytes = read_bytes(kept[0]);
    // An exclusive or with a value other than zero changes the byte whatever it was, so the entry
    // is sure to be damaged.
    bytes[bytes.size() / 2] ^= 0x55;
    write_bytes(kept[0], bytes);
    EXPECT_EQ(tex->rasterize(80, 60).pixels(), fresh.pixels()) << "damaged: rasterised again";
    // The same single name shows that the new picture went into the old entry's place and left no
    // extra file behind.
    EXPECT_EQ(entries(), kept);
    EXPECT_NE(read_bytes(kept[0]), bytes) << "and stored afresh";

    // Changed art is another entry: the old pixels are never shown for it.
    Texture::clear_cache();
    add_svg("Assets/Imgs/Test/ring.png",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">
<circle cx="20" cy="15" r="12" fill="none" stroke="#ff4020" stroke-width="4"/></svg>)svg");
    const TextureRef changed = Texture::load("Assets/Imgs/Test/ring.png");
    // The reference for the changed art is made with the cache detached, so it cannot come from an
    // entry on disk.
    cache.set_folder("");
    const Image redrawn = changed->rasterize(80, 60);
    cache.set_folder(dir.path());
    ASSERT_NE(redrawn.pixels(), fresh.pixels());
    // Path and size are the same as for the old ring. A key made from those alone would bring back
    // the old pixels here.
    EXPECT_EQ(changed->rasterize(80, 60).pixels(), redrawn.pixels());
    EXPECT_EQ(entries().size(), 2u);
}

namespace {

struct Caption : Node2D {
    using Node2D::Node2D;
    void _draw(Canvas& canvas) override {
        TextStyle style;
        style.size = 44.0f;
        style.outline_size = 3.0f;
        canvas.draw_text({{30, 100}, {660, 0}}, "Pull back and let go", style);
        style.size = 28.0f;
        style.outline_size = 0.0f;
        canvas.draw_text({{30, 300}, {660, 0}}, "Level 1", style);
    }
};

}  // namespace

TEST_F(RasterDiskCacheArtTest, TextOfTheFirstFrameLooksTheSameReadBackOrRedone) {
    // Each call builds the scene anew, so pictures held by an earlier renderer cannot hide what
    // the disk cache returns.
    auto first_frame = [&] {
        open();  // a fresh renderer, as at a start
        tree->get_root()->make_child<Caption>("Caption");
        return frame();
    };
    const Image painted = first_frame();
    RasterDiskCache::get().set_folder(dir.path());
    EXPECT_EQ(first_frame().pixels(), painted.pixels()) << "stored";
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        kept.push_back(e.path().string());
    }
    // The outlined text needs a picture for its fill and one for its outline, and the plain text
    // adds a third.
    ASSERT_GE(kept.size(), 3u) << "the lines and their outlines";
    EXPECT_EQ(first_frame().pixels(), painted.pixels()) << "read back";
    for (const std::string& entry : kept) {
        std::string bytes = read_bytes(entry);
        // The third byte from the end belongs to the last pixel, so the header and the length stay
        // valid and only the pixel data is wrong.
        bytes[bytes.size() - 3] ^= 0x21;
        write_bytes(entry, bytes);
    }
    EXPECT_EQ(first_frame().pixels(), painted.pixels()) << "damaged: drawn again";
}

}  // namespace kv::test
