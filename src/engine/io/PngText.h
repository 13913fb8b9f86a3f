#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// Carries one UTF-8 text, under a keyword, inside a PNG file as an
/// uncompressed international text chunk (iTXt), so a picture can carry data
/// that picture viewers ignore and show unchanged. Works on the file's bytes
/// only; the picture itself is never decoded. Reading is strict, because the
/// file comes from outside: the signature, the header chunk, every chunk's
/// length and CRC, and the end chunk are checked, and the text is capped.
class PngText {
  public:
    /// Files larger than this are refused before any parsing.
    static constexpr std::size_t MAX_PNG_BYTES = 64u << 20;

    /// CRC-32 as PNG chunks use it (over the chunk type and data).
    static std::uint32_t crc32(std::string_view bytes);

    /// True when `bytes` starts with the PNG signature.
    static bool has_signature(std::string_view bytes);

    /// `png` with the text chunk `keyword` = `text` placed right after the
    /// header chunk; an earlier chunk of that keyword is dropped. nullopt
    /// (with `error`) when `png` is not a well-formed PNG or the keyword is
    /// not 1 to 79 printable Latin-1 characters.
    static std::optional<std::string> insert(std::string_view png, std::string_view keyword,
                                             std::string_view text, std::string& error);

    /// The text under `keyword`. No text, with `error`, when the file is not a
    /// well-formed PNG, a chunk is damaged, the keyword appears twice, its
    /// chunk is compressed or its text is longer than `max_text` bytes; no
    /// text and no error when nothing is stored under it.
    struct Found {
        std::optional<std::string> text;
        std::string error;
    };
    static Found find(std::string_view png, std::string_view keyword, std::size_t max_text);
};

}  // namespace kv
