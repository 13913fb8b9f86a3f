#pragma once

#include <sigc++/sigc++.h>
#include <string>

#include "engine/ui/Control.h"
#include "game/Global/SystemRequestHandler.h"

namespace kv {

class ColorRect;

/// Base of every popup: a full-rect control that takes every touch over it, with a
/// dark "Shade" behind and a "Content" control (full rect too) that holds the
/// popup's own elements. On entering the screen the content slides up from below
/// and the shade fades in, over UIHandler's TRANSLATION_DURATION on its shared
/// animator (at once without a UIHandler).
///
/// Popups work while the game is paused (pause mode Process). Who pauses: UIHandler
/// pauses for the pause, group-unlocked and no-more-levels popups; the win popup
/// pauses by itself; settings, shop and rate-us never pause. Popups live either in
/// the current level's "UI" node (freed with the level) or in "PopupsLayer"
/// (surviving screen switches); UIHandler puts each in its place.
///
/// The fields below are what UIHandler hands over; each popup reads the ones it needs.
/// A popup eats the back request by default; override `on_back_request` to close.
class Popup : public Control, public SystemRequestHandler {
  public:
    explicit Popup(std::string name);

    /// Pause and win popups of a created level: that level's id.
    std::string level_id;
    /// Group-unlocked popup: the unlocked group.
    std::string group_key = "1";
    /// Group-unlocked popup: true to go on in the current level, false when the popup
    /// opened level selection itself. No-more-levels popup: emitted with true.
    sigc::signal<void(bool)> resume;

    /// The part of the popup that slides in; build the popup's elements under it.
    Control* content() const;
    /// Whether `_ready` plays the slide in.
    bool slides_in = true;
    /// Slides the content down and frees the popup when it is out.
    void slide_out_and_free();

    bool on_back_request() override { return true; }
    void _ready() override;
    void _exit_tree() override;

  private:
    /// The content ends above the banner, so no panel edge sits under it.
    void keep_clear_of_banner();

    sigc::connection banner_;
    ColorRect* shade_ = nullptr;
    Control* content_ = nullptr;
};

}  // namespace kv
