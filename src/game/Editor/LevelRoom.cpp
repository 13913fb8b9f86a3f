/*
 * Answers whether an edit fits with a message, where an empty string means it does. One check
 * counts items at their worst case, the other compares record sizes, and neither changes the
 * level.
 */
#include "game/Editor/LevelRoom.h"

#include "game/Documents/DecimalText.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Editor/ItemsIndicators/Indicator.h"

namespace kv {

std::string LevelRoom::for_item(LevelItemKind kind, const std::vector<Indicator*>& items) {
    constexpr std::size_t SYSTEM_ITEMS = 4;
    // The new item is counted first, a system as 4 because it may fill up later: adding a system
    // to two systems and one planet gives 4 + 4 + 4 + 1 = 13.
    std::size_t count = kind == LevelItemKind::OB ? SYSTEM_ITEMS : 1;
    std::size_t systems = kind == LevelItemKind::OB ? 1 : 0;
    for (const Indicator* item : items) {
        const bool system = item->item_type == LevelItemKind::OB;
        count += system ? SYSTEM_ITEMS : 1;
        systems += system ? 1 : 0;
    }
    if (systems > LevelDocumentReader::MAX_SYSTEMS) {
        return "A level holds at most " + std::to_string(LevelDocumentReader::MAX_SYSTEMS) +
               " orbiting systems.";
    }
    if (count > LevelDocumentReader::MAX_ITEMS) {
        return "This level is full: delete something to make room.";
    }
    return "";
}

std::string LevelRoom::for_bytes(std::size_t now, std::size_t after, std::size_t room) {
    if (after <= room) {
        return "";
    }
    // The record may already be past its room; the unsigned subtraction would then wrap to a huge
    // number, so the rest is held at 0.
    const std::size_t left = room > now ? room - now : 0;
    return "No room for that: this level has " + kilobytes(left) + " left of the " +
           kilobytes(room) + " it may take. Delete something to make room.";
}

// Integer division cuts, never rounds up: 12700 bytes give 127000 / 1024 = 124, shown as 12.4 KB.
std::string LevelRoom::kilobytes(std::size_t bytes) {
    return decimal_text(static_cast<double>(bytes * 10 / 1024) / 10.0, 1) + " KB";
}

}  // namespace kv
