/*
 * Measures text and breaks it into lines, in design units and with no window needed. A block is
 * first laid out, which splits it at '\n' and wraps each paragraph on request, then sized from its
 * widest line and the number of lines. Wrapping asks for the same widths as measuring, so the
 * breaks agree with the size reported. Where no font is found, a character counts as 0.55 of the
 * size and a line as 1.25 times it.
 */
#include "engine/render/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <string>

#if KELVORA_WITH_SDL
#include "engine/render/sdl/FontCache.h"
#endif

namespace kv {

namespace {

#if KELVORA_WITH_SDL
// Measuring at a fixed pixel size keeps results independent of the window.
int measure_px(float size) {
    // At least 1, because the callers divide by this pixel size.
    return std::max(1, static_cast<int>(std::lround(size)));
}
#endif

// Counts code points by skipping continuation bytes (10xxxxxx), so "é" counts as 1 though it takes
// two bytes.
std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

void wrap_paragraph(std::string_view para, float size, float width, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    // The end position is included so that an empty paragraph still yields one empty line.
    while (i <= para.size()) {
        std::size_t sp = para.find(' ', i);
        if (sp == std::string_view::npos) {
            sp = para.size();
        }
        std::string word(para.substr(i, sp - i));
        std::string candidate = line.empty() ? word : line + " " + word;
        if (line.empty() || TextMetrics::line_width(candidate, size) <= width) {
            line = candidate;
        } else {
            out.push_back(line);
            line = word;
        }
        // A word wider than the box is cut between characters.
        while (TextMetrics::line_width(line, size) > width && utf8_length(line) > 1) {
            // Backs off one character at a time until the head fits. At 11 units a character and a
            // width of 50, "abcdefghij" gives "abcd" and "efgh" and leaves "ij" as the current
            // line.
            std::size_t cut = line.size();
            std::string head;
            do {
                --cut;
                // Steps back over continuation bytes so that no character is split.
                while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                head = line.substr(0, cut);
            } while (cut > 1 && TextMetrics::line_width(head, size) > width);
            // An empty head would leave the line as long as before, and the loop would not end.
            if (cut == 0) {
                break;
            }
            out.push_back(head);
            line = line.substr(cut);
        }
        i = sp + 1;
    }
    out.push_back(line);
}

}  // namespace

float TextMetrics::line_width(std::string_view line, float size) {
#if !KELVORA_WITH_SDL
    // Without fonts (builds without SDL), the estimate used when a font is missing.
    return 0.55f * size * static_cast<float>(utf8_length(line));
#else
    int px = measure_px(size);
    TTF_Font* f = FontCache::get().font_for(line, px);
    if (!f) {
        return 0.55f * size * static_cast<float>(utf8_length(line));
    }
    int w = 0, h = 0;
    std::string s(line);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    // Undoes the rounding of the size: 20.4 is measured at 20 pixels, then scaled by 1.02.
    return static_cast<float>(w) * size / static_cast<float>(px);
#endif
}

float TextMetrics::line_height(float size, float line_spacing) {
#if !KELVORA_WITH_SDL
    return 1.25f * size * line_spacing;
#else
    int px = measure_px(size);
    TTF_Font* f = FontCache::get().font_for("", px);
    float h =
        f ? static_cast<float>(TTF_FontLineSkip(f)) * size / static_cast<float>(px) : 1.25f * size;
    return h * line_spacing;
#endif
}

std::vector<std::string> TextMetrics::layout_lines(std::string_view text, float size,
                                                   float wrap_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        // Fonts draw no tab: it spaces like a space.
        std::replace(para.begin(), para.end(), '\t', ' ');
        if (wrap_width > 0.0f) {
            wrap_paragraph(para, size, wrap_width, lines);
        } else {
            lines.push_back(std::move(para));
        }
        // Checked after the push, so empty text gives one empty line and "a\n" gives two lines.
        if (nl == std::string_view::npos) {
            break;
        }
        start = nl + 1;
    }
    return lines;
}

Vec2 TextMetrics::measure(std::string_view text, const TextStyle& style, float wrap_width) {
    auto lines = layout_lines(text, style.size, style.wrap ? wrap_width : 0.0f);
    float w = 0.0f;
    for (const auto& l : lines) {
        w = std::max(w, line_width(l, style.size));
    }
    float h = line_height(style.size, style.line_spacing) * static_cast<float>(lines.size());
    return {w + 2.0f * style.outline_size, h};
}

}  // namespace kv
