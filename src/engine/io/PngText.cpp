/*
 * Stores a keyword and its text in a PNG picture as an iTXt chunk, and finds it again, without
 * decoding any pixels. Both directions first split the whole picture into chunks and check
 * lengths, types and CRCs, so damage anywhere up to IEND refuses the picture. The chunk list holds
 * views into the caller's bytes, which must stay alive while it is used. Inserting copies the
 * other chunks unchanged and drops whatever follows IEND.
 */
#include "engine/io/PngText.h"

#include <array>
#include <vector>

namespace kv {

namespace {

constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
// The format's own ceiling on a chunk's length.
constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7fffffffu;

// Reads big-endian, so the bytes 0, 0, 1, 2 give 258. Going through unsigned char matters: a
// negative char would otherwise spread its sign over the higher bits. The caller must make sure
// that four bytes exist at `at`.
std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(bytes[at + 3]));
}

// The inverse of `read_u32`: each cast keeps only the low eight bits of the shifted value.
void write_u32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The views point into the picture and own nothing. The range from `begin` to `end` covers the
// whole chunk, so it can be copied as it stands.
struct Chunk {
    std::string_view type;
    std::string_view data;
    std::size_t begin;  ///< offset of its length field
    std::size_t end;    ///< offset just past its CRC
};

/// Every chunk of the file up to and including IEND, checked; nullopt with `error` otherwise.
std::optional<std::vector<Chunk>> chunks(std::string_view png, std::string& error) {
    if (png.size() > PngText::MAX_PNG_BYTES) {
        error = "the picture is larger than " + std::to_string(PngText::MAX_PNG_BYTES) + " bytes";
        return std::nullopt;
    }
    if (!PngText::has_signature(png)) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    std::vector<Chunk> list;
    std::size_t at = SIGNATURE.size();
    while (true) {
        // 12 bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
        // `at` never passes the end of the picture, so the subtraction cannot wrap.
        if (png.size() - at < 12) {
            error = "the picture is cut short";
            return std::nullopt;
        }
        const std::uint32_t length = read_u32(png, at);
        // Compares against the room left instead of adding to `at`, so a huge length cannot
        // overflow. With 20 bytes left, a length of 8 fits and 9 is refused.
        if (length > MAX_CHUNK_LENGTH || length > png.size() - at - 12) {
            error = "the picture is cut short or a chunk length is damaged";
            return std::nullopt;
        }
        Chunk c;
        c.begin = at;
        c.type = png.substr(at + 4, 4);
        c.data = png.substr(at + 8, length);
        c.end = at + 12 + length;
        for (char ch : c.type) {
            const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
            if (!letter) {
                error = "the picture has a damaged chunk";
                return std::nullopt;
            }
        }
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // starting at the type.
        if (PngText::crc32(png.substr(at + 4, 4 + length)) != read_u32(png, at + 8 + length)) {
            error = "the picture's " + std::string(c.type) + " chunk is damaged (its CRC fails)";
            return std::nullopt;
        }
        // `insert` relies on this: the first entry is the header, and its text goes right behind
        // it.
        if (list.empty() && (c.type != "IHDR" || length != 13)) {
            error = "the picture does not start with its header";
            return std::nullopt;
        }
        list.push_back(c);
        at = c.end;
        // The only successful way out, so a picture without IEND runs on until it is reported as
        // cut short.
        if (c.type == "IEND") {
            return list;
        }
    }
}

bool valid_keyword(std::string_view keyword) {
    if (keyword.empty() || keyword.size() > 79 || keyword.front() == ' ' || keyword.back() == ' ') {
        return false;
    }
    for (char ch : keyword) {
        const auto c = static_cast<unsigned char>(ch);
        // Leaves 0x20 to 0x7e and 0xa1 to 0xff. Refusing zero bytes also keeps a keyword from
        // ending early at its own terminator.
        if (c < 0x20 || (c > 0x7e && c < 0xa1)) {
            return false;
        }
    }
    return true;
}

/// The keyword of a text chunk's data, or "" when it has no terminator.
std::string_view keyword_of(std::string_view data) {
    const std::size_t nul = data.find('\0');
    return nul == std::string_view::npos ? std::string_view() : data.substr(0, nul);
}

}  // namespace

std::uint32_t PngText::crc32(std::string_view bytes) {
    // Built once, on the first call. Each entry is the effect of eight single-bit steps on one
    // byte value, so the loop below handles a whole byte per lookup. The constant is the CRC-32
    // polynomial with its bits reversed, which is why everything shifts right.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (char ch : bytes) {
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

bool PngText::has_signature(std::string_view bytes) {
    // substr shortens itself to what is there, so an input under eight bytes compares unequal.
    return bytes.substr(0, SIGNATURE.size()) == SIGNATURE;
}

std::optional<std::string> PngText::insert(std::string_view png, std::string_view keyword,
                                           std::string_view text, std::string& error) {
    if (!valid_keyword(keyword)) {
        error = "a PNG text keyword is 1 to 79 printable characters";
        return std::nullopt;
    }
    if (text.size() > MAX_PNG_BYTES) {
        error = "the text is too long for a picture";
        return std::nullopt;
    }
    auto list = chunks(png, error);
    if (!list) {
        return std::nullopt;
    }
    std::string data(keyword);
    // The count is needed because append would otherwise stop at the literal's first zero byte.
    // Keyword "ab" with text "hi" makes 2 + 5 + 2 = 9 bytes of data.
    data.append("\0\0\0\0\0",
                5);  // end of keyword, no compression, method 0, no language, no translation
    data.append(text);
    std::string out(SIGNATURE);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Chunk& c = (*list)[i];
        // Dropping old entries with this keyword makes a second insert replace the first; `find`
        // refuses a picture that carries the keyword twice.
        if (c.type == "iTXt" && keyword_of(c.data) == keyword) {
            continue;
        }
        out.append(png.substr(c.begin, c.end - c.begin));
        if (i == 0) {
            // The length counts the data alone, while the CRC below also covers the type.
            write_u32(out, static_cast<std::uint32_t>(data.size()));
            const std::string body = "iTXt" + data;
            out.append(body);
            write_u32(out, crc32(body));
        }
    }
    return out;
}

PngText::Found PngText::find(std::string_view png, std::string_view keyword, std::size_t max_text) {
    Found found;
    auto list = chunks(png, found.error);
    if (!list) {
        return found;
    }
    for (const Chunk& c : *list) {
        if (c.type != "iTXt" || keyword_of(c.data) != keyword) {
            continue;
        }
        // The search goes on after a match just to notice a second one; which of the two is meant
        // cannot be told, so neither is returned.
        if (found.text) {
            found.text.reset();
            found.error = "the picture carries \"" + std::string(keyword) + "\" twice";
            return found;
        }
        // keyword \0 flag method language \0 translated-keyword \0 text
        std::string_view rest = c.data.substr(keyword.size() + 1);
        if (rest.size() < 2 || rest[0] != '\0' || rest[1] != '\0') {
            found.error =
                "the picture's \"" + std::string(keyword) + "\" text is compressed or damaged";
            return found;
        }
        rest.remove_prefix(2);
        // Skips the language and the translated keyword, each ended by a zero byte and possibly
        // empty. Both may have been filled in by another program, so their lengths are not
        // assumed.
        for (int field = 0; field < 2; ++field) {
            const std::size_t nul = rest.find('\0');
            if (nul == std::string_view::npos) {
                found.error = "the picture's \"" + std::string(keyword) + "\" text is damaged";
                return found;
            }
            rest.remove_prefix(nul + 1);
        }
        if (rest.size() > max_text) {
            found.error = "the picture's \"" + std::string(keyword) + "\" text is longer than " +
                          std::to_string(max_text) + " bytes";
            return found;
        }
        found.text = std::string(rest);
    }
    // Without a match, no text and no error are set, which tells a missing entry from a damaged
    // picture.
    return found;
}

}  // namespace kv
