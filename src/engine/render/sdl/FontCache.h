#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kv {

/// The process's open fonts: the game font and the fallback, one TTF_Font per
/// (file, pixel size, outline). Opened lazily from <assets>/fonts; closed at exit.
/// Internal to the renderer and TextMetrics.
class FontCache {
  public:
    static FontCache& get();
    ~FontCache();

    /// False when neither font file can be opened.
    bool available();
    /// The game font, or the fallback when the game font lacks a glyph of `text`.
    /// nullptr without fonts.
    TTF_Font* font_for(std::string_view text, int pixel_size, int outline = 0);
    /// Names what `font` draws (its file's bytes, pixel size, outline, hinting and the text
    /// library's version) for the RasterDiskCache; 0 for a font not opened here.
    std::uint64_t key_of(TTF_Font* font) const;
    /// Names both font files' bytes and the text library's version: what any text drawn
    /// here can depend on.
    std::uint64_t files_key();

  private:
    FontCache() = default;
    TTF_Font* open(int file, int pixel_size, int outline);
    /// The bytes of font file `file` (0: the game's, 1: the fallback), read once.
    const std::vector<char>& file_bytes(int file);
    bool covers(TTF_Font* font, std::string_view text) const;

    bool initialised_ = false;
    bool ttf_ok_ = false;
    std::string paths_[2];
    std::vector<char> files_[2];  // the font files' bytes; the open fonts read from them
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
    std::uint64_t file_prints_[2] = {};
    std::map<TTF_Font*, std::uint64_t> keys_;
    std::uint64_t files_key_ = 0;
};

}  // namespace kv
