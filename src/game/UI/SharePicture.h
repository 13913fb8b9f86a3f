#pragma once

#include <functional>
#include <string>

#include "engine/io/Json.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace kv {

/// The picture a player shares (the win popup's Share, the editor's Share): the screen as
/// it is DRAWN once the caller has hidden what must not be in it. It waits for drawn
/// frames, not for time: on a slow device one drawn frame runs several frame steps, and a
/// wait by time would take the screen before the frame without the popup was drawn.
class SharePicture {
  public:
    /// Frames drawn after `take` before the capture (the frame running now is the first).
    static constexpr int FRAMES_DRAWN = 2;
    static constexpr const char* TITLE = "Image Sharing";

    /// Call once what must not show is hidden. When FRAMES_DRAWN frames have been drawn,
    /// takes the screen, writes it to `path` as a PNG carrying `level` (unless null) so
    /// whoever receives it can play it, plays the camera shutter and calls `taken(image)`
    /// (to show the picture, bring the hidden parts back...). Without a window the picture
    /// is a plain one of the design size, so the level still travels. Nothing runs once
    /// `owner` is freed.
    static void take(Node& owner, const std::string& path, Json level,
                     std::function<void(Image)> taken);
    /// Hands the picture at `path` to the system's share sheet; false when it is missing.
    static bool send(const std::string& path, const std::string& subject, const std::string& text);
};

}  // namespace kv
