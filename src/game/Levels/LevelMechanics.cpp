/*
 * Reads a level document's items into a set of mechanics and builds copies with one mechanic
 * removed. `present` walks the item tree, marking a flag per mechanic, and lists the marked ones
 * in the order of `all()`. `without` filters the top-level items of a copy through `taken_out`,
 * whose conditions have to match those used for marking. The two differ in depth: marking descends
 * into an item's children, while removal looks at the top level, so a planet inside an orbiting
 * system is listed but stays when planets are taken out.
 */
#include "game/Levels/LevelMechanics.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

using Mechanic = LevelMechanics::Mechanic;

bool tagged(const ItemRecord& item, const char* tag) {
    return std::find(item.tags.begin(), item.tags.end(), tag) != item.tags.end();
}

bool is_gate_part(const ItemRecord& item) {
    return item.item_type == LevelItemKind::SGE || item.item_type == LevelItemKind::SGEX1 ||
           item.item_type == LevelItemKind::SGEX2;
}

/// The mechanics one item stands for (a gate entry can be a one-way gate too).
void add_mechanics(const ItemRecord& item, std::array<bool, 11>& seen) {
    // The enum value is the index, so the size 11 here and in `present` has to grow with the enum.
    auto mark = [&](Mechanic m) { seen[static_cast<std::size_t>(m)] = true; };
    switch (item.item_type) {
        case LevelItemKind::PLANET:
            // A target planet marks nothing itself, but its children are still visited after the
            // switch.
            if (!item.target) {
                mark(tagged(item, "deadly") ? Mechanic::DEADLY_PLANET : Mechanic::PLANET);
            }
            break;
        case LevelItemKind::BH:
            mark(item.anti_matter ? Mechanic::ANTI_MATTER : Mechanic::BLACK_HOLE);
            break;
        case LevelItemKind::OB:
            // A `system_type` other than 3 counts as binary, here and in `taken_out`.
            mark(item.system_type == 3 ? Mechanic::TRIPLE_SYSTEM : Mechanic::BINARY_SYSTEM);
            break;
        case LevelItemKind::SGE:
            mark(Mechanic::STAR_GATE);
            // Adds to the mark above: a one-way entry is listed as both a star gate and a one-way
            // gate.
            if (tagged(item, "stargate_one_way")) {
                mark(Mechanic::ONE_WAY_GATE);
            }
            break;
        case LevelItemKind::SGEX2:
            mark(Mechanic::TURNING_EXIT);
            break;
        case LevelItemKind::STAR:
            mark(Mechanic::STAR);
            break;
        case LevelItemKind::POWER:
            mark(Mechanic::POWER);
            break;
        default:
            break;
    }
    // A binary system with a planet tagged "deadly" among its children marks both binary system
    // and deadly planet.
    for (const ItemRecord& child : item.children) {
        add_mechanics(child, seen);
    }
}

/// Whether taking out `mechanic` takes out the top-level `item`.
bool taken_out(const ItemRecord& item, Mechanic mechanic) {
    switch (mechanic) {
        case Mechanic::PLANET:
            return item.item_type == LevelItemKind::PLANET && !item.target &&
                   !tagged(item, "deadly");
        case Mechanic::DEADLY_PLANET:
            return item.item_type == LevelItemKind::PLANET && !item.target &&
                   tagged(item, "deadly");
        case Mechanic::BLACK_HOLE:
            return item.item_type == LevelItemKind::BH && !item.anti_matter;
        case Mechanic::ANTI_MATTER:
            return item.item_type == LevelItemKind::BH && item.anti_matter;
        case Mechanic::BINARY_SYSTEM:
            return item.item_type == LevelItemKind::OB && item.system_type != 3;
        case Mechanic::TRIPLE_SYSTEM:
            return item.item_type == LevelItemKind::OB && item.system_type == 3;
        case Mechanic::STAR_GATE:
        case Mechanic::ONE_WAY_GATE:
        case Mechanic::TURNING_EXIT:
            // Removing one half of a pair would leave the other without a partner, so the three
            // gate mechanics share this test.
            return is_gate_part(item);
        case Mechanic::STAR:
            return item.item_type == LevelItemKind::STAR;
        case Mechanic::POWER:
            return item.item_type == LevelItemKind::POWER;
    }
    // Reached for a value outside the enum; nothing is removed then.
    return false;
}

}  // namespace

const std::vector<Mechanic>& LevelMechanics::all() {
    static const std::vector<Mechanic> every = {
        Mechanic::PLANET,      Mechanic::DEADLY_PLANET, Mechanic::BLACK_HOLE,
        Mechanic::ANTI_MATTER, Mechanic::BINARY_SYSTEM, Mechanic::TRIPLE_SYSTEM,
        Mechanic::STAR_GATE,   Mechanic::ONE_WAY_GATE,  Mechanic::TURNING_EXIT,
        Mechanic::STAR,        Mechanic::POWER};
    return every;
}

const char* LevelMechanics::name(Mechanic mechanic) {
    switch (mechanic) {
        case Mechanic::PLANET:
            return "planet";
        case Mechanic::DEADLY_PLANET:
            return "deadly planet";
        case Mechanic::BLACK_HOLE:
            return "black hole";
        case Mechanic::ANTI_MATTER:
            return "anti-matter";
        case Mechanic::BINARY_SYSTEM:
            return "binary system";
        case Mechanic::TRIPLE_SYSTEM:
            return "triple system";
        case Mechanic::STAR_GATE:
            return "star gate";
        case Mechanic::ONE_WAY_GATE:
            return "one-way gate";
        case Mechanic::TURNING_EXIT:
            return "turning exit";
        case Mechanic::STAR:
            return "star";
        case Mechanic::POWER:
            return "power";
    }
    return "";
}

std::vector<Mechanic> LevelMechanics::present(const LevelDocument& document) {
    // Flags rather than a list, so ten planets still give one entry.
    std::array<bool, 11> seen{};
    for (const ItemRecord& item : document.items) {
        add_mechanics(item, seen);
    }
    std::vector<Mechanic> out;
    // A mechanic left out of `all()` would be marked but not reported.
    for (Mechanic m : all()) {
        if (seen[static_cast<std::size_t>(m)]) {
            out.push_back(m);
        }
    }
    return out;
}

LevelDocument LevelMechanics::without(const LevelDocument& document, Mechanic mechanic) {
    LevelDocument out = document;
    // Works on the copy, so the caller's document keeps its items.
    std::erase_if(out.items, [&](const ItemRecord& item) { return taken_out(item, mechanic); });
    return out;
}

}  // namespace kv
