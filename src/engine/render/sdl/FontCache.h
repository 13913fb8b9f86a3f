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

  private:
    FontCache() = default;
    TTF_Font* open(int file, int pixel_size, int outline);
    bool covers(TTF_Font* font, std::string_view text) const;

    bool initialised_ = false;
    bool ttf_ok_ = false;
    std::string paths_[2];
    std::vector<char> files_[2];  // the font files' bytes; the open fonts read from them
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
    std::uint64_t file_prints_[2] = {};
    std::map<TTF_Font*, std::uint64_t> keys_;
};

}  // namespace kv
