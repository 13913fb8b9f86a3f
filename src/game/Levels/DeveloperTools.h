#pragma once

#include <sigc++/sigc++.h>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/NodeId.h"
#include "game/Documents/HintDocument.h"
#include "game/Global/DeveloperHooks.h"

namespace kv {

class Global;
struct InputEvent;
class Label;
class Level;
class Sprite;

/// The keyboard tools of debug builds, carried by Global (which owns this object and
/// hands it the key presses no control took, the pointer events and its physics ticks):
/// F1/F2 record the active level's hint, F3 saves a screenshot, F4 imitates a loaded
/// banner, F5/F6 capture frames for a video with a finger that follows the mouse, F7
/// shows the frame rate and H the help. Everything they write goes into the user-data
/// folder: "Levels/Hints/<group>-<level>.json" (the hint document format), "PlayStoreImgs"
/// and "Videos". A failure shows one message and changes nothing else.
class DeveloperTools : public DeveloperHooks {
  public:
    /// Frames held at most; one more stops the capture and ends the application.
    static constexpr std::size_t MAX_FRAMES = 5000;
    /// The imitated banner's height, in design units.
    static constexpr double BANNER_HEIGHT = 87.0;
    /// The finger's height at rest, just below the design canvas.
    static constexpr float FINGER_REST_Y = 1300.0f;
    static constexpr double HELP_SECONDS = 4.0;
    /// The folders under the user-data folder.
    static constexpr const char* HINTS_FOLDER = "Levels/Hints";
    static constexpr const char* IMAGES_FOLDER = "PlayStoreImgs";
    static constexpr const char* VIDEOS_FOLDER = "Videos";
    /// Marks the frames folder as no content of the project (the ignore-file convention).
    static constexpr const char* VIDEOS_MARKER = ".gitignore";
    /// The help the H key shows.
    static const char* const HELP_TEXT;

    explicit DeveloperTools(Global& global);
    ~DeveloperTools() override;
    /// The tools `global` runs, or nullptr (release builds).
    static DeveloperTools* of(const Global& global);
    DeveloperTools(const DeveloperTools&) = delete;
    DeveloperTools& operator=(const DeveloperTools&) = delete;

    /// A key press no control consumed.
    void on_key(const InputEvent& event) override;
    /// Every pointer event (never consumed): presses and releases move the finger.
    void on_pointer(const InputEvent& event) override;
    /// Global's per-tick work: the frame rate, the finger and the frame capture.
    void physics_tick() override;
    /// The message display: red text over everything for `duration` seconds.
    void show_message(const std::string& text, bool fullscreen, double duration) override;

    /// Where the recorded hint of `group`-`level` is saved.
    std::string hint_path(const std::string& group, const std::string& level) const override;
    std::size_t captured_frames() const { return frames_.size(); }
    bool is_capturing() const { return capturing_; }
    /// The hint a win would save now (the drawing at the last release while recording).
    const std::optional<HintDocument>& recorded_hint() const { return hint_; }

  private:
    void start_hint_recording();
    void save_line(const NodeRef<Level>& level);
    void save_hint();
    void save_image();
    void imitate_banner();
    void start_frame_capture();
    void save_frames();
    void show_frame_rate();
    void make_finger();
    void press_finger(Vec2 at);
    void lift_finger();
    int frames_per_second();
    /// The folder `name` under the user-data folder, created when missing; empty (with
    /// the message shown) when it cannot be.
    std::string folder(const std::string& name);

    Global& global_;
    std::optional<HintDocument> hint_;
    sigc::connection line_saver_;
    sigc::connection hint_saver_;
    sigc::connection finger_lift_;
    NodeRef<Sprite> finger_;
    NodeRef<Label> fps_label_;
    /// Captured frames as PNG data: raw frames would take gigabytes long before the cap.
    std::vector<std::string> frames_;
    bool capturing_ = false;
    bool mouse_held_ = false;
    /// (frame number, tick counter) of the frames of the last second.
    std::deque<std::pair<std::uint64_t, std::uint64_t>> frame_times_;
};

}  // namespace kv
