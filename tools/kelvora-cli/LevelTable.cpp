#include "LevelTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/io/AtomicFile.h"

namespace kv::cli {

namespace {

bool is_decimal(const std::string& s) {
    return !s.empty() && s.size() < 6 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> decimal_names(const std::filesystem::path& dir, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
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
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    return names;
}

/// Flags of what a list of items (and their members) holds.
struct Seen {
    bool planet = false, deadly_planet = false, black_hole = false, anti_matter = false;
    bool binary = false, triple = false, gate = false, one_way = false, redirect = false;
    bool star = false, power = false;

    void add(const std::vector<ItemRecord>& items) {
        for (const ItemRecord& item : items) {
            const bool deadly =
                std::find(item.tags.begin(), item.tags.end(), "deadly") != item.tags.end();
            switch (item.item_type) {
                case LevelItemKind::PLANET:
                    if (!item.target) {
                        (deadly ? deadly_planet : planet) = true;
                    }
                    break;
                case LevelItemKind::BH:
                    (item.anti_matter ? anti_matter : black_hole) = true;
                    break;
                case LevelItemKind::OB:
                    (item.system_type == 3 ? triple : binary) = true;
                    break;
                case LevelItemKind::SGE:
                    gate = true;
                    if (std::find(item.tags.begin(), item.tags.end(), "stargate_one_way") !=
                        item.tags.end()) {
                        one_way = true;
                    }
                    break;
                case LevelItemKind::SGEX2:
                    redirect = true;
                    break;
                case LevelItemKind::STAR:
                    star = true;
                    break;
                case LevelItemKind::POWER:
                    power = true;
                    break;
                default:
                    break;
            }
            add(item.children);
        }
    }
};

std::string share(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

}  // namespace

std::vector<LevelTable::Entry> LevelTable::built_in_levels(const std::string& dir) {
    std::vector<Entry> entries;
    for (const std::string& group : decimal_names(dir, true)) {
        const std::filesystem::path folder = std::filesystem::path(dir) / group;
        for (const std::string& level : decimal_names(folder, false)) {
            entries.push_back({group, level, (folder / (level + ".json")).string()});
        }
    }
    return entries;
}

std::string LevelTable::mechanics(const LevelDocument& document) {
    Seen seen;
    seen.add(document.items);
    const std::pair<bool, const char*> names[] = {{seen.planet, "planet"},
                                                  {seen.deadly_planet, "deadly planet"},
                                                  {seen.black_hole, "black hole"},
                                                  {seen.anti_matter, "anti-matter"},
                                                  {seen.binary, "binary system"},
                                                  {seen.triple, "triple system"},
                                                  {seen.gate, "star gate"},
                                                  {seen.one_way, "one-way gate"},
                                                  {seen.redirect, "turning exit"},
                                                  {seen.star, "star"},
                                                  {seen.power, "power"}};
    std::string out;
    for (const auto& [present, name] : names) {
        if (present) {
            out += (out.empty() ? "" : ", ") + std::string(name);
        }
    }
    return out.empty() ? "target only" : out;
}

LevelTable::Row LevelTable::row(const Entry& entry, const LevelDocument& document,
                                const SolveResult& result) {
    return {entry.group,  entry.level,      document.name.value_or(""), mechanics(document),
            result.stars, result.win_share, result.three_star_share};
}

std::string LevelTable::markdown(const std::vector<Row>& rows) {
    std::string text =
        "| group | level | idea | mechanics | stars found | win_share | three_star_share |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows) {
        text += "| " + r.group + " | " + r.level + " | " + r.idea + " | " + r.mechanics + " | " +
                std::to_string(r.stars) + " | " + share(r.win_share) + " | " +
                share(r.three_star_share) + " |\n";
    }
    return text;
}

bool LevelTable::write_into(const std::string& readme, const std::string& table,
                            std::string& error) {
    FileSystem& fs = FileSystem::local();
    std::string page = fs.read_file(readme, 1 << 20).value_or("");
    const std::string block = std::string(BEGIN_MARKER) + "\n" + table + END_MARKER;
    const std::size_t begin = page.find(BEGIN_MARKER);
    const std::size_t end = page.find(END_MARKER);
    if (begin != std::string::npos && end != std::string::npos && end > begin) {
        page.replace(begin, end + std::string(END_MARKER).size() - begin, block);
    } else {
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
