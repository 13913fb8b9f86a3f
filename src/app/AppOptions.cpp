/*
 * Turns the command-line arguments into an AppOptions value, or into one error message. The
 * arguments are walked once from left to right, and each flag either takes a value, written after
 * = or as the next argument, or refuses one. Numbers and window sizes go through strict helpers
 * that accept only a fully valid text. The first problem ends the parse, so a caller never gets
 * half-filled options.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace kv {

namespace {

// Succeeds only if the number reaches the end of the text: "12" and "-5" pass, while "", " 5",
// "+5", "12x" and a number too big for long fail. With "12x" out already holds 12, so use it only
// after true.
bool parse_long(const std::string& s, long& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size();
}

// Splits at the first lower-case x: "1080x2340" gives 1080 and 2340, while "10x20x30" fails
// because "20x30" is not a number. out is written only on success.
bool parse_window(const std::string& s, PixelSize& out) {
    auto x = s.find('x');
    if (x == std::string::npos) {
        return false;
    }
    long w = 0, h = 0;
    if (!parse_long(s.substr(0, x), w) || !parse_long(s.substr(x + 1), h)) {
        return false;
    }
    // As large as real screens come (a 4K desktop, the largest tablets): each frame buffer
    // of the software renderer is 4 bytes a pixel, so 4096 x 4096 runs in under 300 MB
    // where 8192 x 8192 took a gigabyte.
    constexpr long MAX_SIDE = 4096;
    // Checked while the sides are still long, so the casts to int below can't lose anything.
    if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) {
        return false;
    }
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace

// The 4096 here and in parse's error message is typed by hand: change both along with MAX_SIDE.
std::string AppOptions::usage() {
    return "usage: kelvora [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
           "               [--level FILE] [--input FILE] [--window WxH] [--ads none|test]\n"
           "  --headless         no window: software drawing, 1/60 s per frame, as fast as it can\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot FILE  write the last frame as PNG\n"
           "  --data-dir DIR     user-data directory (default: the platform's preference path)\n"
           "  --level FILE       start on this level document (JSON, or a shared level's PNG)\n"
           "  --input FILE       scripted input, one JSON event per line (a plain file, <= 1 MiB)\n"
           "                     "
           "{\"frame\":N,\"kind\":\"press|drag|release\",\"finger\":0,\"x\":X,\"y\":Y}\n"
           "  --window WxH       window size in pixels, at most 4096 a side (e.g. 1080x2340)\n"
           "  --ads none|test    ad network plugin: none, or the simulated test network\n";
}

// args must not include the program name, which would be rejected as an unknown option. On success
// error is left as it was. A repeated flag overwrites the earlier value, and --help only sets a
// field, so later arguments are still checked.
std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool has_inline = false;
        // Cuts at the first = only, so "--level=a=b.json" keeps "a=b.json" as its value. A
        // single-dash argument is not split: "-h=1" stays whole and ends as unknown.
        if (auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            has_inline = true;
        }
        // Moves i past the value it takes, so the loop doesn't read it again as a flag. The next
        // argument is taken as it stands, even if it begins with --. An empty value after = counts
        // as given and is left to each flag's own check.
        auto take_value = [&]() -> bool {
            if (has_inline) {
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + flag + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto no_value = [&]() -> bool {
            if (has_inline) {
                error = "option " + flag + " takes no value";
                return false;
            }
            return true;
        };
        if (flag == "--headless") {
            if (!no_value()) {
                return std::nullopt;
            }
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!no_value()) {
                return std::nullopt;
            }
            o.show_help = true;
        } else if (flag == "--frames") {
            if (!take_value()) {
                return std::nullopt;
            }
            // Writes straight into o.frames; a bad value does no harm there, because o is dropped
            // on return.
            if (!parse_long(value, o.frames) || o.frames < 1) {
                error = "--frames needs a whole number of at least 1, not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (flag == "--window") {
            if (!take_value()) {
                return std::nullopt;
            }
            if (!parse_window(value, o.window)) {
                error = "--window needs WIDTHxHEIGHT in pixels (1 to 4096 on a side), not \"" +
                        value + "\"";
                return std::nullopt;
            }
        } else if (flag == "--ads") {
            if (!take_value()) {
                return std::nullopt;
            }
            if (value == "none") {
                o.ads = Ads::None;
            } else if (value == "test") {
                o.ads = Ads::Test;
            } else {
                error = "--ads needs \"none\" or \"test\", not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (flag == "--screenshot" || flag == "--data-dir" || flag == "--level" ||
                   flag == "--input") {
            if (!take_value()) {
                return std::nullopt;
            }
            // Catches both "--level=" and a separate empty argument. An empty path is refused here
            // instead of passing for an option that was not given.
            if (value.empty()) {
                error = "option " + flag + " needs a non-empty value";
                return std::nullopt;
            }
            // The last case needs no test because the condition above admits just these four
            // flags. A fifth flag added there needs its own case here, or its value would land in
            // o.input.
            std::string& target = flag == "--screenshot" ? o.screenshot
                                  : flag == "--data-dir" ? o.data_dir
                                  : flag == "--level"    ? o.level
                                                         : o.input;
            target = value;
        } else {
            // Quotes the argument as typed, with any =value part that was cut from flag. No value
            // has been taken on this branch, so i still points at it.
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace kv
