#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/io/Json.h"

namespace kv {

class Node2D;

/// One placeholder picture of a hint: where a moving body or a gate stood
/// when the solving launch was made (level coordinates).
struct HintMarker {
    /// "black_hole_place_holder", "swirl_placeholder" or "swirl-one-way_placeholder"
    /// (pictures `Assets/Imgs/<picture>`).
    std::string picture;
    Vec2 position;
    double rotation = 0.0;
    double scale = 1.0;
};

struct HintDocumentResult;

/// A level's hint (assets/levels/README.md): the drawing the hint item shows,
/// namely the aiming line of the solving launch (offsets from `start`, the
/// craft's start point) and the placeholders, plus that launch itself, the
/// drag (pointer relative to the craft) and the physics ticks waited before
/// its release, so tools can replay it.
struct HintDocument {
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr std::size_t MAX_LINE_POINTS = 2000;
    static constexpr std::size_t MAX_MARKERS = 200;
    static constexpr const char* BLACK_HOLE_MARKER = "black_hole_place_holder";
    static constexpr const char* GATE_MARKER = "swirl_placeholder";
    static constexpr const char* ONE_WAY_GATE_MARKER = "swirl-one-way_placeholder";
    static constexpr double MAX_COORDINATE = 20000.0;
    static constexpr double MAX_DRAG = 100000.0;
    /// Ten minutes of waiting is more than any orbit needs.
    static constexpr std::int64_t MAX_WAIT_TICKS = 36000;
    /// The colour of the drawn line (hex RGB).
    /// Bright on the dark backdrops, and drawn over a wider dark shade ("AimingLineShade")
    /// so it stays readable over light planets and glows too.
    static constexpr std::uint32_t LINE_COLOR = 0x8ff3ff;

    Vec2 drag;
    std::int64_t wait_ticks = 0;
    Vec2 start;
    std::vector<Vec2> line;
    std::vector<HintMarker> markers;

    /// Reads JSON text strictly: one message naming the place on any fault.
    static HintDocumentResult parse(std::string_view text);
    /// Reads a file; a missing, unreadable, non-plain or oversized file is an error.
    static HintDocumentResult load_file(const std::string& path);
    /// The look of `item`'s picture (its child "Sprite"), or of the item itself without
    /// one, placed as `picture`; turned as the picture only when `turned`.
    static HintMarker marker_at(const Node2D& item, const char* picture, bool turned);

    Json to_json() const;
    /// The document as the files hold it: one key, point or marker per line.
    std::string to_text() const;
    /// The node "Hint": the polyline "AimingLine" (tiled path texture in the
    /// hint colour) and one picture per marker, to add above a level's content.
    std::unique_ptr<Node2D> make_node() const;
};

struct HintDocumentResult {
    std::optional<HintDocument> document;
    std::string error;

    bool ok() const { return document.has_value(); }
};

}  // namespace kv
