#pragma once

#include <sigc++/sigc++.h>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/scene/NodeId.h"
#include "engine/ui/Control.h"

namespace kv {

class Aimer;
class CanvasItem;
class HudLevel;
class Label;
class TextureRect;
class Timer;
class Tween;

/// "UI/TopBar/HUD", the display over a built-in level (in its "UI" layer, as "HUD"):
/// the caption "Level", the buttons "PauseButton" and "RestartLevel", the star bar
/// "StarsProgress" (its "ProgressBar", 0..100, and the stars "Star1".."Star3", the first
/// always earned) that follows the launch force, and the super-item tray:
/// "SpecialItemsControlBtns" (toggles "UP"/"Down") and "ButtonsContainer" holding
/// "ButtonsGroup", one UseSpecialItem per owned item.
///
/// Heights are design units of the viewport, H its visible height and b the banner's:
/// the toggles rest with their top at H − 130 − b, the tray hides with its top at
/// H + 10 − b and rises to the toggles' height. Every slide, fill and star animation
/// runs on the HUD's "Tween"; a freeze's end (15 s later) has a timer of its own, so
/// stopping the animations never cancels it. The HUD stops while the game is paused.
class HUD : public Control {
  public:
    static constexpr double FREEZE_SECONDS = 15.0;
    static constexpr double AIMER_WAIT = 0.2;

    explicit HUD(std::string name = "HUD");

    // --- fields, written by the level -----------------------------------------------
    double max_stretching_distance = 500.0;
    double force_multiplier = 0.0032;
    NodeRef<Aimer> aimer;

    // --- operations -------------------------------------------------------------------
    /// Fills the bar to the unused share of the full drag and shows stars 2 and 3 as
    /// `force` earns them.
    void update_stars_progress(double force);
    /// "PickedUpStars": the level's star items picked up so far out of `total`
    /// (hidden when the level has none).
    void show_picked_up_stars(int collected, int total);
    /// While aiming, every frame: the bar stands at what a release now would earn and
    /// the stars it would lose are dimmed (0 puts it back full).
    void show_aim(double force);
    /// Toggles at the raised height, tray at the lowered one, at once.
    void update_special_items_buttons();
    /// Rebuilds the tray from the owned items.
    void render_special_items();
    /// The owned super items (key → record).
    virtual Json get_owned_special_items() const;
    void use_special_item(const std::string& item_key);
    /// Ends one freeze: `unfreez` on every moving system, body and gate.
    void unfreez();
    /// The launch: toggles and tray slide away.
    void hide_buttons(Vec2 ignored = {});
    /// The win: the buttons that leave or restart the level go off, so the win that is
    /// on its way to the player cannot be lost.
    void disable_leaving_buttons();
    void show_star(TextureRect* star);
    void hide_star(TextureRect* star);

    /// The level this HUD lies over, or nullptr.
    HudLevel* get_level() const;
    /// The raised and lowered heights (top edges) in this viewport.
    float raised_height() const;
    float lowered_height() const;

    void _ready() override;
    void _process(double delta) override;
    void _exit_tree() override;

  protected:
    /// The pause button's action (the created-level HUD opens its own pause popup).
    virtual void on_pause_pressed();
    Tween* get_tween() const;

  private:
    void wait_for_aimer();
    void on_aimer_found(Aimer& found);
    /// Shows the toggle that does the opposite of `tray_open`; the tray, or nullptr
    /// (nothing changed) when a part or the animator is missing.
    Control* flip_toggles(bool tray_open);
    void open_tray();
    void close_tray(bool hide_at_end);
    void slide(Control* control, float top, double seconds);
    double banner_height() const;

    /// The running ends of freezes, the veil and the seconds left shown over the level.
    std::vector<NodeRef<Timer>> freeze_ends_;
    NodeRef<CanvasItem> freeze_shade_;
    NodeRef<Label> freeze_left_;
    sigc::connection banner_;
    sigc::connection resized_;
    sigc::connection released_;
    sigc::connection aim_;
    sigc::connection won_;
};

}  // namespace kv
