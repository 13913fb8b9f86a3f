/*
 * Finds numbered levels on disk, turns their solver and linter results into table rows, and
 * splices the finished Markdown into a page. The methods hold no state, so the caller carries data
 * from one to the next: entries from the folder scan, a row for each solved entry, one text for
 * the rows, then the page update. Every rendered row must have as many cells as the header has
 * columns, and that count is spread over two functions here.
 */
#include "LevelTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/io/AtomicFile.h"
#include "game/Levels/LevelMechanics.h"

namespace kv::cli {

namespace {

// The limit of five digits keeps std::stoi in decimal_names within range: "99999" passes, while
// "100000", "-1" and "" do not.
bool is_decimal(const std::string& s) {
    return !s.empty() && s.size() < 6 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns bare names, without the ".json" for files. A folder that cannot be opened sets ec and
// gives an empty list, not an exception.
std::vector<std::string> decimal_names(const std::filesystem::path& dir, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, because the loop stops as soon as ec is set; a failed query on one
        // entry must not end the scan.
        std::error_code inner;
        const bool is_folder = it->is_directory(inner);
        const std::filesystem::path p = it->path();
        if (folders && is_folder && is_decimal(p.filename().string())) {
            names.push_back(p.filename().string());
        } else if (!folders && !is_folder && p.extension() == ".json" &&
                   is_decimal(p.stem().string())) {
            names.push_back(p.stem().string());
        }
    }
    // Compares by value, so "9" comes before "10"; plain string order would put "10" first.
    // Positions in this order are later used as the order of play.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    return names;
}

std::string share(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// The format must take exactly one double. The result is cut at 31 characters.
std::string figure(double v, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "-" : out;
}

/// The linter's columns of a row ("-" where a figure does not apply).
std::string lint_cells(const std::optional<LevelLint>& lint) {
    if (!lint) {
        // Ten dashes for the ten linter columns of markdown(); a column added there needs one more
        // here and in the return below.
        return "- | - | - | - | - | - | - | - | - | -";
    }
    const LevelLint& l = *lint;
    // With the open flag set, an area of 1234 prints as ">=1234", otherwise as "1234".
    const std::string area = l.three_star_area ? (l.three_star_area_open ? ">=" : "") +
                                                     figure(*l.three_star_area, "%.0f")
                                               : "-";
    const std::string ticks = l.three_star_ticks ? std::to_string(*l.three_star_ticks) : "-";
    const std::string gateless = l.gate_skip_share ? share(*l.gate_skip_share) : "-";
    const std::string preview = l.preview_coverage ? share(*l.preview_coverage) : "-";
    const std::string nearest =
        l.nearest.empty() ? "-" : l.nearest + " (" + share(l.similarity) + ")";
    return area + " | " + ticks + " | " + share(l.straight_win_share) + " | " + gateless + " | " +
           share(l.off_view_win_share) + " | " + preview + " | " +
           (l.start_in_zoom_ellipse ? "yes" : "no") + " | " + nearest + " | " + joined(l.needed) +
           " | " + joined(l.fails);
}

}  // namespace

std::vector<LevelTable::Entry> LevelTable::built_in_levels(const std::string& dir) {
    std::vector<Entry> entries;
    // Only folders with decimal names count as groups, so "hints" beside them is passed over.
    for (const std::string& group : decimal_names(dir, true)) {
        const std::filesystem::path folder = std::filesystem::path(dir) / group;
        for (const std::string& level : decimal_names(folder, false)) {
            entries.push_back({group, level, (folder / (level + ".json")).string()});
        }
    }
    return entries;
}

std::string LevelTable::mechanics(const LevelDocument& document) {
    std::string out;
    for (LevelMechanics::Mechanic m : LevelMechanics::present(document)) {
        out += (out.empty() ? "" : ", ") + std::string(LevelMechanics::name(m));
    }
    return out.empty() ? "target only" : out;
}

LevelTable::Row LevelTable::row(const Entry& entry, const LevelDocument& document,
                                const SolveResult& result, std::optional<LevelLint> lint) {
    // The braces fill Row in the order its fields are declared. The two shares are both doubles,
    // so swapping them would still compile and put figures under the wrong headings.
    return {entry.group,  entry.level,      document.name.value_or(""), mechanics(document),
            result.stars, result.win_share, result.three_star_share,    std::move(lint)};
}

// Seven cells are written here and ten come from lint_cells, which makes the 17 columns of the
// header and of the separator line.
std::string LevelTable::markdown(const std::vector<Row>& rows) {
    std::string text =
        "| group | level | idea | mechanics | stars found | win_share | three_star_share "
        "| 3-star area | 3-star ticks | straight wins | gateless wins | off-view wins "
        "| preview | start in zoom | nearest | needs | fails |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows) {
        text += "| " + r.group + " | " + r.level + " | " + r.idea + " | " + r.mechanics + " | " +
                std::to_string(r.stars) + " | " + share(r.win_share) + " | " +
                share(r.three_star_share) + " | " + lint_cells(r.lint) + " |\n";
    }
    return text;
}

bool LevelTable::write_into(const std::string& readme, const std::string& table,
                            std::string& error) {
    FileSystem& fs = FileSystem::local();
    std::string page = fs.read_file(readme, 1 << 20).value_or("");
    // The table must end in a newline, as markdown() leaves it, for the end marker to stand on its
    // own line.
    const std::string block = std::string(BEGIN_MARKER) + "\n" + table + END_MARKER;
    const std::size_t begin = page.find(BEGIN_MARKER);
    const std::size_t end = page.find(END_MARKER);
    // Both markers must be there, in order; otherwise a new section is appended at the end of the
    // page.
    if (begin != std::string::npos && end != std::string::npos && end > begin) {
        // The replaced length takes in the old end marker, since the block brings its own. With
        // begin at 100, end at 500 and a marker of 28 characters, 428 characters go.
        page.replace(begin, end + std::string(END_MARKER).size() - begin, block);
    } else {
        // Leaves a blank line above the heading: one newline is enough after a page that ends in
        // one, two are needed otherwise.
        page += (page.empty() || page.back() == '\n' ? "\n" : "\n\n") +
                std::string("## Built-in levels\n\n") + block + "\n";
    }
    if (!AtomicFile::replace(fs, readme, page)) {
        error = "cannot write the levels table";
        return false;
    }
    return true;
}

}  // namespace kv::cli
