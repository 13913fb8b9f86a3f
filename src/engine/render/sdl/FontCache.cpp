/*
 * Picks and opens the font for a piece of text. font_for starts the text library through
 * available, opens the game font at the wanted size and outline, and turns to the fallback when
 * covers finds a glyph missing. Opened fonts stay cached until exit and read from the bytes in
 * files_, which therefore must not change while a font is open. The keys combine file content with
 * the settings that alter glyphs, so that a changed font file changes the key.
 */
#include "engine/render/sdl/FontCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Hasher.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/RasterDiskCache.h"

namespace kv {

namespace {

// Next code point of UTF-8 text at `i` (advancing it); invalid bytes give U+FFFD.
Uint32 next_code_point(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) {
        return c;
    }
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) {
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. E2 82 AC builds up as 0x2, 0x82, 0x20AC.
    Uint32 cp = c & (0x3F >> extra);
    // Text that ends in mid-sequence stops the loop early, so nothing past its end is read.
    for (int k = 0; k < extra && i < s.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

/// The text library's version: its glyphs may change with it.
constexpr int TTF_VERSION_NUMBER =
    SDL_TTF_MAJOR_VERSION * 10000 + SDL_TTF_MINOR_VERSION * 100 + SDL_TTF_PATCHLEVEL;

}  // namespace

FontCache& FontCache::get() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts can't be closed once the library has shut down. The bytes they read from are members,
    // freed only after this body has run.
    if (ttf_ok_ && TTF_WasInit()) {
        for (auto& [key, font] : fonts_) {
            TTF_CloseFont(font);
        }
    }
}

bool FontCache::available() {
    if (!initialised_) {
        // Set before trying, so a failed start is logged once and the answer stays false from then
        // on.
        initialised_ = true;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log_error("Text: cannot start SDL_ttf: {}", TTF_GetError());
            return false;
        }
        ttf_ok_ = true;
        paths_[0] = Assets::path("fonts/game.ttf");
        paths_[1] = Assets::path("fonts/fallback.ttf");
        std::error_code ec;
        if (!std::filesystem::exists(paths_[0], ec) && !std::filesystem::exists(paths_[1], ec)) {
            log_error("Text: no font in {} (text is not drawn)", Assets::path("fonts"));
            ttf_ok_ = false;
        }
    }
    return ttf_ok_;
}

TTF_Font* FontCache::open(int file, int pixel_size, int outline) {
    auto key = std::make_tuple(file, pixel_size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    // Each size is a font of its own: the file is read once and every size opened from memory.
    const std::vector<char>& bytes = file_bytes(file);
    SDL_RWops* rw =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_ttf close rw, even when opening fails.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixel_size) : nullptr;
    if (!f) {
        log_once(LogLevel::Warning, "font " + paths_[file],
                 fmt::format("Text: cannot open {}: {}", paths_[file], TTF_GetError()));
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) {
            TTF_SetFontOutline(f, outline);
        }
        if (file_prints_[file] == 0) {
            file_prints_[file] = RasterDiskCache::fingerprint(bytes.data(), bytes.size());
        }
        keys_[f] = Hasher()
                       .add(std::string_view("text"))
                       .add(file_prints_[file])
                       .add(pixel_size)
                       .add(outline)
                       .add(TTF_HINTING_LIGHT)
                       .add(TTF_VERSION_NUMBER)
                       .value();
    }
    // A failure is stored as null too, so the same size isn't tried again.
    fonts_[key] = f;
    return f;
}

const std::vector<char>& FontCache::file_bytes(int file) {
    std::vector<char>& bytes = files_[file];
    if (bytes.empty() && !paths_[file].empty()) {
        std::ifstream in(paths_[file], std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

std::uint64_t FontCache::files_key() {
    if (files_key_ == 0) {
        // available fills in paths_, without which file_bytes has nothing to read.
        available();
        Hasher h;
        h.add(std::string_view("fonts"));
        for (int file = 0; file < 2; ++file) {
            const std::vector<char>& bytes = file_bytes(file);
            h.add(RasterDiskCache::fingerprint(bytes.data(), bytes.size()));
        }
        h.add(TTF_VERSION_NUMBER);
        files_key_ = h.value();
    }
    return files_key_;
}

std::uint64_t FontCache::key_of(TTF_Font* font) const {
    auto it = keys_.find(font);
    return it == keys_.end() ? 0 : it->second;
}

bool FontCache::covers(TTF_Font* font, std::string_view text) const {
    for (std::size_t i = 0; i < text.size();) {
        Uint32 cp = next_code_point(text, i);
        // Control characters such as newline need no glyph.
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) {
            return false;
        }
    }
    return true;
}

TTF_Font* FontCache::font_for(std::string_view text, int pixel_size, int outline) {
    if (!available()) {
        return nullptr;
    }
    pixel_size = std::clamp(pixel_size, 1, 512);
    TTF_Font* game = open(0, pixel_size, outline);
    if (game && covers(game, text)) {
        return game;
    }
    TTF_Font* fallback = open(1, pixel_size, outline);
    // A font lacking some glyphs is better than none; null comes back only when neither opens.
    return fallback ? fallback : game;
}

}  // namespace kv
