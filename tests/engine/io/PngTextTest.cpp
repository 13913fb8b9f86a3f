/*
 * Tests storing text inside a PNG picture and finding it again by keyword. The text travels in an
 * iTXt chunk, so the picture still decodes and a second insert replaces the first. Finding walks
 * the chunks, checking lengths and CRCs, and returns either a text, an error, or neither when the
 * keyword is absent. The helpers build a real picture and then damage it in one way per case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/PngText.h"
#include "engine/render/Image.h"

namespace kv {
namespace {

/// A real PNG as the engine writes it: 6 × 4 pixels with a gradient.
std::string engine_png() {
    // The largest products are 5 × 40 = 200 and 3 × 60 = 180, so both channels fit a byte and
    // nearly every pixel differs.
    Image img(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            img.set_pixel(x, y,
                          Pixel{static_cast<std::uint8_t>(x * 40), 7,
                                static_cast<std::uint8_t>(y * 60), 255});
        }
    }
    // The process id keeps test programs running side by side from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvora-pngtext-" + std::to_string(getpid()) + ".png");
    // A fatal assertion cannot be used in a function that returns a value, so a failure here is
    // recorded and the function carries on.
    EXPECT_TRUE(img.save_png(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

std::string with_text(const std::string& png, const std::string& text) {
    std::string error;
    auto out = PngText::insert(png, "kv-test", text, error);
    EXPECT_TRUE(out.has_value()) << error;
    // A failed insert gives an empty string, which the caller's own checks then reject without
    // dereferencing an empty optional.
    return out.value_or("");
}

TEST(PngText, CrcMatchesTheKnownCheckValue) {
    // This is the published check value of the standard CRC-32; the IEND value below is the one
    // that closes PNG files, as that chunk has no data.
    EXPECT_EQ(PngText::crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(PngText::crc32("IEND"), 0xae426082u);
}

TEST(PngText, TextRoundTripsAndThePictureStillDecodes) {
    const std::string png = engine_png();
    ASSERT_TRUE(PngText::has_signature(png));
    // The text mixes raw UTF-8 bytes with an escaped null, which is six plain characters here and
    // not a zero byte.
    const std::string text = "{\"name\": \"Lune \xc3\xa9t\xc3\xa9\", \"nul\": \"a\\u0000b\"}";
    const std::string shared = with_text(png, text);
    PngText::Found found = PngText::find(shared, "kv-test", 1000);
    ASSERT_TRUE(found.text) << found.error;
    EXPECT_EQ(*found.text, text);
    // Writing again replaces the text rather than adding a second one.
    const std::string again = with_text(shared, "second");
    EXPECT_EQ(PngText::find(again, "kv-test", 1000).text.value_or(""), "second");
    // The chunk adds 12 bytes of length, type and CRC, 7 of keyword, 5 of separators and flags,
    // and 6 for the text, 30 in all.
    EXPECT_EQ(again.size(), png.size() + 12 + 7 + 5 + 6);

    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvora-pngtext-shared-" + std::to_string(getpid()) + ".png");
    std::ofstream(path, std::ios::binary) << again;
    std::optional<Image> decoded = Image::load(path.string());
    // Removed before the assertion, which would otherwise leave the file behind on failure.
    std::filesystem::remove(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->get_width(), 6);
    EXPECT_EQ(decoded->get_pixel(5, 3), (Pixel{200, 7, 180, 255}));

    // Another keyword, or no text at all: nothing found, and nothing wrong.
    PngText::Found other = PngText::find(again, "other", 1000);
    EXPECT_FALSE(other.text);
    EXPECT_TRUE(other.error.empty()) << other.error;
    EXPECT_TRUE(PngText::find(png, "kv-test", 1000).error.empty());
}

TEST(PngText, DamagedOrHostilePicturesAreRefusedWithOneMessage) {
    const std::string png = engine_png();
    const std::string shared = with_text(png, "payload");
    // The sum is 33: the signature takes 8 bytes, and the header chunk is 13 bytes of data plus 12
    // of framing.
    const std::size_t text_chunk = 8 + 25;  // the text chunk follows the 25-byte header chunk
    auto flip = [](std::string s, std::size_t at) {
        s[at] = static_cast<char>(s[at] ^ 0x20);
        return s;
    };
    auto set_u32 = [](std::string s, std::size_t at, std::uint32_t v) {
        // PNG stores its integers with the highest byte first, so the shift runs 24, 16, 8, 0.
        for (int k = 0; k < 4; ++k) {
            s[at + k] = static_cast<char>(v >> (24 - 8 * k));
        }
        return s;
    };
    // Rebuilds a text chunk with a chosen body (so its CRC is right) in place of ours.
    auto with_body = [&](const std::string& body) {
        std::string out = png.substr(0, text_chunk);
        std::string chunk;
        for (int k = 0; k < 4; ++k) {
            chunk.push_back(static_cast<char>(body.size() >> (24 - 8 * k)));
        }
        // The CRC covers the type and the body but not the length, hence the joined string.
        const std::string typed = "iTXt" + body;
        chunk += typed;
        const std::uint32_t crc = PngText::crc32(typed);
        for (int k = 0; k < 4; ++k) {
            chunk.push_back(static_cast<char>(crc >> (24 - 8 * k)));
        }
        return out + chunk + png.substr(text_chunk);
    };
    // The null that ends the keyword is added as a character, since one inside a plain literal
    // would end the conversion to a string.
    const std::string kw = std::string("kv-test") + '\0';
    struct Case {
        const char* label;
        std::string bytes;
        const char* expected;
    };
    // Strings with embedded nulls are given an explicit length. In the duplicate case the body is
    // 8 + 4 + 1 = 13 bytes, so its chunk is 25 bytes long and is followed by the chunk already in
    // the shared picture. The flipped picture byte is 20 from the end, past the 12-byte end chunk
    // and the 4-byte CRC before it. Of the two huge lengths, one is within the format's limit of
    // 2^31 - 1 and one above, and both must be compared with the bytes left.
    const Case cases[] = {
        {"empty file", "", "not a PNG"},
        {"JSON text", "{\"items\": []}", "not a PNG"},
        {"signature only", png.substr(0, 8), "cut short"},
        {"cut in the middle", shared.substr(0, shared.size() / 2), "cut short"},
        {"no end chunk", shared.substr(0, shared.size() - 12), "cut short"},
        {"flipped text byte", flip(shared, text_chunk + 8 + 10), "iTXt chunk is damaged"},
        {"flipped picture byte", flip(shared, shared.size() - 20), "is damaged"},
        {"huge chunk length", set_u32(shared, text_chunk, 0x7ffffff0u), "cut short"},
        {"length beyond the format", set_u32(shared, text_chunk, 0xfffffff0u), "cut short"},
        {"header missing", png.substr(0, 8) + png.substr(33), "does not start with its header"},
        {"text twice",
         with_body(kw + std::string(4, '\0') + "a").substr(0, text_chunk) +
             with_body(kw + std::string(4, '\0') + "a").substr(text_chunk, 12 + 13) +
             shared.substr(text_chunk),
         "twice"},
        {"compressed text", with_body(kw + std::string("\1\0\0\0", 4) + "x"), "compressed"},
        {"fields not closed", with_body(kw + std::string("\0\0lang", 6)), "damaged"},
        {"text over the cap", with_text(png, std::string(2000, 'x')), "longer than 1000"},
    };
    for (const Case& c : cases) {
        PngText::Found found = PngText::find(c.bytes, "kv-test", 1000);
        EXPECT_FALSE(found.text) << c.label;
        EXPECT_NE(found.error.find(c.expected), std::string::npos)
            << c.label << ": got \"" << found.error << "\"";
    }
    std::string error;
    EXPECT_FALSE(PngText::insert("not a png", "kv-test", "x", error));
    // A PNG keyword has 1 to 79 bytes; this and the next call try 0 and 80.
    EXPECT_FALSE(PngText::insert(png, "", "x", error));
    EXPECT_FALSE(PngText::insert(png, std::string(80, 'k'), "x", error));
}

}  // namespace
}  // namespace kv
