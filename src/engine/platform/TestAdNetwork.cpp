/*
 * Simulates an ad network inside the scene tree: loads and callbacks are queued as timed events,
 * counted down in the timers phase and delivered to the callback target there. `TestAdNetwork`
 * holds just the id of a `TestAdScreen` node and forwards calls to it. The screen owns the state
 * and the layout, and its three child views read both when they draw. A load must fall due
 * successfully before its ad can be shown, and showing an interstitial or a video uses that load
 * up. `init` must set the target before the first event falls due.
 */
#include "engine/platform/TestAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Platform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

// Keeps delays that are whole numbers of 1/60 s frames from slipping a frame.
constexpr double TIME_EPSILON = 1e-9;
constexpr float BUTTON_MARGIN = 32.0f;
constexpr float CLOSE_SIZE = 96.0f;
constexpr Vec2 LEARN_MORE_SIZE{340.0f, 100.0f};
constexpr float LEARN_MORE_BOTTOM_GAP = 220.0f;

constexpr Color BACKDROP{0.03f, 0.04f, 0.09f, 1.0f};
constexpr Color CARD{0.14f, 0.20f, 0.40f, 1.0f};
constexpr Color ACCENT{0.45f, 0.78f, 1.0f, 1.0f};
constexpr Color BANNER_FILL{0.10f, 0.16f, 0.30f, 1.0f};
constexpr Color BUTTON_FILL{0.92f, 0.93f, 0.97f, 1.0f};
constexpr Color BUTTON_INK{0.10f, 0.12f, 0.20f, 1.0f};
constexpr Color REWARD_GOLD{1.0f, 0.82f, 0.25f, 1.0f};

// The enumerators' values, 0 to 2, index the screen's three-element arrays.
std::size_t index_of(TestAdKind kind) {
    return static_cast<std::size_t>(kind);
}

TextStyle text_style(float size, Color color = colors::WHITE) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.align = HAlign::Center;
    s.valign = VAlign::Center;
    s.wrap = true;
    s.shadow_offset = Vec2{2.0f, 2.0f};
    return s;
}

}  // namespace

/// The simulated network's layer: it keeps the network's time on the tree's
/// timers phase, shows the placeholder views and takes the pointer while a
/// full-screen ad is up. Positions are design units in screen space.
class TestAdScreen : public CanvasLayer {
  public:
    explicit TestAdScreen(TestAdNetworkConfig config);

    void _enter_tree() override;
    void _tick(TickPhase phase, double delta) override;
    void _input(InputEvent& event) override;

    void init(bool is_real, AdCallbackTarget target);
    void request_load(TestAdKind kind, const std::string& unit_id);
    void show_interstitial();
    void show_rewarded_video();
    /// Lays the views out again for the tree's current design size.
    void relayout();

    TestAdNetworkConfig config;
    // Indexed by kind, like `last_unit`.
    std::array<bool, 3> failing{};
    bool offline = false;
    bool is_real = false;
    std::array<std::string, 3> last_unit;

    bool banner_loaded = false;
    // Kept apart from `banner_loaded` so that `show_banner` may come before the load ends: the
    // banner appears once both are true.
    bool banner_wanted = false;
    bool interstitial_ready = false;
    bool interstitial_showing = false;
    bool video_ready = false;
    bool video_playing = false;
    // The countdown has ended; `video_playing` stays true beside it until the ad is closed.
    bool video_finished = false;
    double video_time_left = 0.0;

    // `relayout` computes all four rectangles. Drawing and hit testing share them, so a button is
    // tapped exactly where it is drawn.
    Rect2 full_rect;
    Rect2 banner_rect;
    Rect2 close_rect;
    Rect2 learn_more_rect;

  private:
    // A callback due after `time_left`; a load's outcome is decided when it falls due.
    struct PendingEvent {
        // Seconds; 0 falls due at the next pass over the queue.
        double time_left = 0.0;
        std::string name;
        AdCallbackArgs args;
        // The TestAdKind as a number, or -1 for an event that isn't a load.
        int load_kind = -1;
        bool load_fails = false;
    };

    void queue_event(std::string name, AdCallbackArgs args = {});
    void finish_load(const PendingEvent& load);
    void fire(const PendingEvent& event);
    void advance_video(double delta);
    void close_full_screen_ad();
    void bring_to_front();
    void update_views();
    float banner_height_in_design_units() const;

    AdCallbackTarget target_;
    std::vector<PendingEvent> events_;
    // Set by a press while a full-screen ad is up, cleared by the next "Click" release.
    bool pointer_captured_ = false;
    // Children of this node, set once in the constructor; `update_views` relies on all three being
    // there.
    CanvasItem* banner_view_ = nullptr;
    CanvasItem* interstitial_view_ = nullptr;
    CanvasItem* video_view_ = nullptr;
};

namespace {

// One placeholder view; it draws from its screen's state and layout.
class TestAdView : public CanvasItem {
  public:
    TestAdView(std::string name, TestAdKind kind) : CanvasItem(std::move(name)), kind_(kind) {}

    void _draw(Canvas& canvas) override {
        // State and layout come straight from the parent, so a view stores nothing but its kind.
        // Under another type of parent it draws nothing.
        const auto* screen = dynamic_cast<const TestAdScreen*>(get_parent());
        if (!screen) {
            return;
        }
        switch (kind_) {
            case TestAdKind::Banner:
                draw_banner(canvas, *screen);
                break;
            case TestAdKind::Interstitial:
                draw_interstitial(canvas, *screen);
                break;
            case TestAdKind::RewardedVideo:
                draw_video(canvas, *screen);
                break;
        }
    }

  private:
    // The flag given to `init` changes just this label; the ads stay simulated.
    static const char* tag(const TestAdScreen& s) { return s.is_real ? "AD" : "TEST AD"; }

    static void draw_banner(Canvas& canvas, const TestAdScreen& s) {
        const Rect2 r = s.banner_rect;
        canvas.draw_rect(r, BANNER_FILL);
        canvas.draw_texture_rect(Texture::load("Assets/Imgs/Ads/banner.png"), r);
        // The text grows with the banner within limits: a height of 150 units would give 60 and is
        // cut to 40, and from 30 units down it stays at 12.
        const float size = std::clamp(r.size.y * 0.4f, 12.0f, 40.0f);
        canvas.draw_text(r, std::string(tag(s)) + " · Test banner", text_style(size));
    }

    // Shares of the screen: at 720 × 1280 the card starts near (43, 230) and is about 634 wide and
    // 691 high.
    static Rect2 card_rect(const TestAdScreen& s) {
        const Vec2 size = s.full_rect.size;
        return Rect2{size.x * 0.06f, size.y * 0.18f, size.x * 0.88f, size.y * 0.54f};
    }

    // The card's picture, at its natural size (shrunk to fit a narrow card).
    static void draw_art(Canvas& canvas, const Rect2& card, const char* picture) {
        TextureRef art = Texture::load(picture);
        Vec2 size = art->get_size();
        // Capped at 1, so a picture is never enlarged, and 24 units stay free on both sides: on a
        // card 634 wide, a picture 1172 wide is halved to 586. The lower bound of 1 avoids
        // dividing by a zero width.
        const float fit = std::min(1.0f, (card.size.x - 48.0f) / std::max(size.x, 1.0f));
        size = size * fit;
        // Centred across the card, starting 190 units below its top because the title's box ends
        // at 180.
        canvas.draw_texture_rect(
            art, Rect2{Vec2{card.center().x - size.x * 0.5f, card.position.y + 190.0f}, size});
    }

    // Ends 70 units above the card's lower edge, which leaves room for the video's progress bar
    // starting 52 units above that edge.
    static Rect2 text_line(const Rect2& card) {
        return Rect2{card.position.x + 24.0f, card.end().y - 170.0f, card.size.x - 48.0f, 100.0f};
    }

    static void draw_card(Canvas& canvas, const TestAdScreen& s, const std::string& title,
                          const char* picture) {
        const Rect2 card = card_rect(s);
        canvas.draw_rect(s.full_rect, BACKDROP);
        canvas.draw_rounded_rect(card, 28.0f, CARD);
        canvas.draw_text(Rect2{card.position.x, card.position.y + 24.0f, card.size.x, 48.0f},
                         tag(s), text_style(28.0f, ACCENT));
        canvas.draw_text(Rect2{card.position.x, card.position.y + 80.0f, card.size.x, 100.0f},
                         title, text_style(52.0f));
        draw_art(canvas, card, picture);
    }

    static void draw_close_button(Canvas& canvas, const TestAdScreen& s) {
        canvas.draw_texture_rect(Texture::load("Assets/Imgs/Ads/close.png"), s.close_rect);
    }

    static void draw_interstitial(Canvas& canvas, const TestAdScreen& s) {
        draw_card(canvas, s, "Test interstitial", "Assets/Imgs/Ads/interstitial.png");
        canvas.draw_text(text_line(card_rect(s)), "A simulated ad. Close it to go on.",
                         text_style(32.0f));
        draw_close_button(canvas, s);
    }

    static void draw_video(Canvas& canvas, const TestAdScreen& s) {
        draw_card(canvas, s, "Test rewarded video", "Assets/Imgs/Ads/video.png");
        const Rect2 card = card_rect(s);
        // A finished video trades the countdown, the bar and "Learn more" for the close button,
        // matching what `_input` accepts in each state.
        if (s.video_finished) {
            canvas.draw_text(text_line(card), "Reward earned", text_style(52.0f, REWARD_GOLD));
            draw_close_button(canvas, s);
            return;
        }
        // Rounded up, so a 5 s countdown starts at 5 and still reads 1 with 0.2 s left.
        const int seconds = static_cast<int>(std::ceil(s.video_time_left));
        canvas.draw_text(text_line(card), "Reward in " + std::to_string(seconds),
                         text_style(52.0f));
        // The lower bound keeps the division defined for a duration of zero. With 5 s in total and
        // 2 s left, `done` is 0.6.
        const double total = std::max(s.config.video_duration, 1e-6);
        const float done =
            std::clamp(static_cast<float>(1.0 - s.video_time_left / total), 0.0f, 1.0f);
        const Rect2 bar{card.position.x + 40.0f, card.end().y - 52.0f, card.size.x - 80.0f, 16.0f};
        canvas.draw_rect(bar, Color{1.0f, 1.0f, 1.0f, 0.2f});
        canvas.draw_rect(Rect2{bar.position, Vec2{bar.size.x * done, bar.size.y}}, ACCENT);
        canvas.draw_rounded_rect(s.learn_more_rect, 24.0f, BUTTON_FILL);
        canvas.draw_text(s.learn_more_rect, "Learn more", text_style(36.0f, BUTTON_INK));
    }

    TestAdKind kind_;
};

}  // namespace

// --- TestAdScreen -------------------------------------------------------------

TestAdScreen::TestAdScreen(TestAdNetworkConfig cfg)
    : CanvasLayer("TestAdNetwork"), config(std::move(cfg)) {
    set_layer(config.layer);
    // Ads keep running (and take input) while the game is paused behind them.
    set_pause_mode(PauseMode::Process);
    set_process_input(true);
    banner_view_ = make_child<TestAdView>("Banner", TestAdKind::Banner);
    interstitial_view_ = make_child<TestAdView>("Interstitial", TestAdKind::Interstitial);
    video_view_ = make_child<TestAdView>("RewardedVideo", TestAdKind::RewardedVideo);
    // Nothing is loaded or showing yet, so this hides all three views.
    update_views();
}

// The timers phase drives both the loads and the video's countdown, so neither moves before this
// registration. The layout is computed here because the tree's real design size is now known.
void TestAdScreen::_enter_tree() {
    get_tree()->register_ticker(TickPhase::Timers, this);
    relayout();
}

// May be called again: events already queued then go to the new target, since it is looked up when
// an event fires.
void TestAdScreen::init(bool real, AdCallbackTarget target) {
    is_real = real;
    target_ = std::move(target);
}

// The ready flags stay as they are until the load falls due, so an ad loaded earlier can still be
// shown meanwhile. If the new load then fails, it clears the flag.
void TestAdScreen::request_load(TestAdKind kind, const std::string& unit_id) {
    const int k = static_cast<int>(kind);
    last_unit[index_of(kind)] = unit_id;
    // A new request replaces the one still running for the same kind.
    std::erase_if(events_, [k](const PendingEvent& e) { return e.load_kind == k; });
    PendingEvent load;
    load.load_kind = k;
    // The outcome is fixed here: a later `set_offline` or `set_failing` doesn't touch a load
    // already in the queue.
    load.load_fails = offline || failing[index_of(kind)];
    switch (kind) {
        case TestAdKind::Banner:
            load.time_left = config.banner_load_delay;
            // Only the banner has a separate event for a missing network, and it wins when
            // `failing` is set too.
            load.name = offline
                            ? "_on_banner_network_error"
                            : (load.load_fails ? "_on_banner_failed_to_load" : "_on_banner_loaded");
            break;
        case TestAdKind::Interstitial:
            load.time_left = config.interstitial_load_delay;
            load.name = load.load_fails ? "_on_interstitial_not_loaded" : "_on_interstitial_loaded";
            break;
        case TestAdKind::RewardedVideo:
            load.time_left = config.video_load_delay;
            load.name = load.load_fails ? "_on_rewarded_video_ad_failed_to_load"
                                        : "_on_rewarded_video_ad_loaded";
            break;
    }
    events_.push_back(std::move(load));
}

// Just one full-screen ad may be up at a time. A refused call sends no event and leaves the ready
// flag alone, so a loaded ad can still be shown later.
void TestAdScreen::show_interstitial() {
    if (!interstitial_ready || interstitial_showing || video_playing) {
        log_warn("TestAdNetwork: no interstitial ready to show");
        return;
    }
    interstitial_ready = false;
    interstitial_showing = true;
    relayout();
    bring_to_front();
}

void TestAdScreen::show_rewarded_video() {
    if (!video_ready || interstitial_showing || video_playing) {
        log_warn("TestAdNetwork: no rewarded video ready to show");
        return;
    }
    video_ready = false;
    video_playing = true;
    video_finished = false;
    // A negative duration counts as zero; the video then finishes in the next timers phase.
    video_time_left = std::max(config.video_duration, 0.0);
    relayout();
    bring_to_front();
    // Events without delay keep their queue order, so "opened" arrives before "started". Even with
    // a duration of zero the reward comes after both, because `advance_video` queues it in a later
    // tick.
    queue_event("_on_rewarded_video_ad_opened");
    queue_event("_on_rewarded_video_started");
}

// Has to run again whenever the design size or the window size changes. It ends with
// `update_views`, so a caller that changed a visibility flag needn't call that itself.
void TestAdScreen::relayout() {
    const Vec2 size = get_tree() ? get_tree()->get_design_size() : Vec2{720.0f, 1280.0f};
    full_rect = Rect2{Vec2{}, size};
    const float bh = banner_height_in_design_units();
    banner_rect = Rect2{0.0f, size.y - bh, size.x, bh};
    // At 720 × 1280 the close button covers x 592 to 688 and y 32 to 128; "Learn more" covers x
    // 190 to 530 and y 960 to 1060.
    close_rect = Rect2{size.x - BUTTON_MARGIN - CLOSE_SIZE, BUTTON_MARGIN, CLOSE_SIZE, CLOSE_SIZE};
    learn_more_rect = Rect2{Vec2{(size.x - LEARN_MORE_SIZE.x) * 0.5f,
                                 size.y - LEARN_MORE_BOTTOM_GAP - LEARN_MORE_SIZE.y},
                            LEARN_MORE_SIZE};
    update_views();
}

// Scales window pixels by the ratio of design height to window height: 150 px in a window 2560 px
// high, with a design height of 1280, make 75 units.
float TestAdScreen::banner_height_in_design_units() const {
    const float design_h = get_tree() ? get_tree()->get_design_size().y : 1280.0f;
    float window_h = config.window_pixel_size
                         ? config.window_pixel_size().y
                         : static_cast<float>(Platform::current().get_window_size().height);
    // The negated test catches NaN as well as zero and negative heights. The ratio then becomes 1,
    // so pixels count as design units.
    if (!(window_h > 0.0f)) {
        window_h = design_h;
    }
    return static_cast<float>(config.banner_height_px) * design_h / window_h;
}

void TestAdScreen::_tick(TickPhase phase, double delta) {
    if (phase != TickPhase::Timers) {
        return;
    }
    // Runs before the queue is counted down, so a reward earned in this tick is also delivered in
    // it.
    advance_video(delta);
    // Due events are copied out and removed from `events_` before a callback runs, because a
    // callback may add to or erase from that vector and so invalidate a loop over it. Whatever it
    // adds waits for a later tick.
    std::vector<PendingEvent> due;
    for (auto& e : events_) {
        e.time_left -= delta;
        // A 1 s delay ends after 60 ticks of 1/60 s even if rounding leaves a tiny positive rest.
        if (e.time_left <= TIME_EPSILON) {
            due.push_back(e);
        }
    }
    // Must use the same test as the loop above, so that exactly the copied events leave the queue.
    std::erase_if(events_, [](const PendingEvent& e) { return e.time_left <= TIME_EPSILON; });
    // Careful: the callbacks may request new loads, which land in `events_`.
    for (const auto& e : due) {
        // The state changes before the target hears of it, so a "loaded" callback can show the ad
        // at once.
        if (e.load_kind >= 0) {
            finish_load(e);
        }
        fire(e);
    }
}

// Returning early once finished makes the reward come once per showing, however long the ad then
// stays open.
void TestAdScreen::advance_video(double delta) {
    if (!video_playing || video_finished) {
        return;
    }
    video_time_left = std::max(0.0, video_time_left - delta);
    if (video_time_left <= TIME_EPSILON) {
        video_time_left = 0.0;
        video_finished = true;
        queue_event("_on_rewarded", AdCallbackArgs{config.reward_currency, config.reward_amount});
    }
}

void TestAdScreen::finish_load(const PendingEvent& load) {
    const bool ok = !load.load_fails;
    // The cast is valid because `_tick` passes on events with a load kind alone, and that number
    // came from a TestAdKind.
    switch (static_cast<TestAdKind>(load.load_kind)) {
        case TestAdKind::Banner:
            banner_loaded = ok;
            // The banner may already be wanted, so a finished load has to show it now; the other
            // two kinds wait for a show call.
            relayout();
            break;
        case TestAdKind::Interstitial:
            interstitial_ready = ok;
            break;
        case TestAdKind::RewardedVideo:
            video_ready = ok;
            break;
    }
}

void TestAdScreen::fire(const PendingEvent& event) {
    log_debug("TestAdNetwork: {}", event.name);
    target_(event.name, event.args);
}

// Leaves `time_left` at 0. An event queued by `advance_video` goes out in the same tick; one
// queued by input, a show call or a callback goes out in the next.
void TestAdScreen::queue_event(std::string name, AdCallbackArgs args) {
    PendingEvent e;
    e.name = std::move(name);
    e.args = std::move(args);
    events_.push_back(std::move(e));
}

// While a full-screen ad is up, Back and pointer events are marked handled, and other events pass
// through. With no ad up, just the rest of a captured press is taken.
void TestAdScreen::_input(InputEvent& event) {
    // The release that ends a tap on the ad belongs to the ad, even after it closed.
    if (pointer_captured_ && event.is_pointer()) {
        // There is no return here: while the ad is still up, the event also goes through the
        // checks below.
        event.handled = true;
        if (event.is_action_released("Click")) {
            pointer_captured_ = false;
        }
    }
    // A video can't be closed before its countdown ends; until then Back is swallowed without
    // effect.
    const bool closable = interstitial_showing || (video_playing && video_finished);
    if (!interstitial_showing && !video_playing) {
        return;
    }
    if (event.type == InputEvent::Type::Back) {
        if (closable) {
            close_full_screen_ad();
        }
        event.handled = true;
        return;
    }
    if (!event.is_pointer()) {
        return;
    }
    if (event.is_action_pressed("Click")) {
        // Set before the ad can close, since it closes on the press and the release is still to
        // come.
        pointer_captured_ = true;
        if (closable && close_rect.has_point(event.position)) {
            close_full_screen_ad();
        } else if (video_playing && !video_finished && learn_more_rect.has_point(event.position)) {
            // Just the event is sent: no link opens and the countdown goes on.
            queue_event("_on_rewarded_video_ad_left_application");
        }
    }
    // Nothing under a full-screen ad may react to the pointer.
    event.handled = true;
}

// At most one branch can apply, because each show call refuses while either ad is up. The closed
// event is queued, so the target hears of it after the state has changed.
void TestAdScreen::close_full_screen_ad() {
    if (interstitial_showing) {
        interstitial_showing = false;
        queue_event("_on_interstitial_close");
    } else if (video_playing) {
        video_playing = false;
        video_finished = false;
        queue_event("_on_rewarded_video_ad_closed");
    }
    update_views();
}

void TestAdScreen::bring_to_front() {
    // Later nodes hear input first: the ad must be the root's last child.
    if (Node* parent = get_parent()) {
        parent->move_child(this, -1);
    }
    update_views();
}

// The one place that turns state flags into visibility; a change to one of these flags needs this
// call, or `relayout`, after it.
void TestAdScreen::update_views() {
    banner_view_->set_visible(banner_loaded && banner_wanted);
    interstitial_view_->set_visible(interstitial_showing);
    video_view_->set_visible(video_playing);
}

// --- TestAdNetwork ------------------------------------------------------------

TestAdNetwork::TestAdNetwork(SceneTree& tree, TestAdNetworkConfig config) {
    // The root takes ownership of the node. Keeping the id instead of a pointer lets later calls
    // notice that the node is gone.
    screen_ =
        tree.get_root()->add_child(std::make_unique<TestAdScreen>(std::move(config)))->get_id();
}

TestAdNetwork::~TestAdNetwork() {
    if (auto* screen = dynamic_cast<TestAdScreen*>(screen_.resolve())) {
        screen->queue_free();
    }
}

namespace {

// Calls look the layer up anew each time. On a null result they do nothing or return an empty
// value.
TestAdScreen* resolve(NodeId id) {
    return dynamic_cast<TestAdScreen*>(id.resolve());
}

}  // namespace

void TestAdNetwork::init(bool is_real, AdCallbackTarget target) {
    if (auto* s = resolve(screen_)) {
        s->init(is_real, std::move(target));
    }
}

void TestAdNetwork::load_banner(const std::string& unit_id) {
    if (auto* s = resolve(screen_)) {
        s->request_load(TestAdKind::Banner, unit_id);
    }
}

void TestAdNetwork::show_banner() {
    if (auto* s = resolve(screen_)) {
        s->banner_wanted = true;
        s->relayout();
    }
}

void TestAdNetwork::hide_banner() {
    if (auto* s = resolve(screen_)) {
        s->banner_wanted = false;
        s->relayout();
    }
}

// Only a successful load counts, not visibility: a hidden banner still reports its height, and a
// failed reload brings it back to 0.
int TestAdNetwork::get_banner_height() const {
    auto* s = resolve(screen_);
    return s && s->banner_loaded ? std::max(0, s->config.banner_height_px) : 0;
}

void TestAdNetwork::load_interstitial(const std::string& unit_id) {
    if (auto* s = resolve(screen_)) {
        s->request_load(TestAdKind::Interstitial, unit_id);
    }
}

void TestAdNetwork::show_interstitial() {
    if (auto* s = resolve(screen_)) {
        s->show_interstitial();
    }
}

void TestAdNetwork::load_rewarded_video(const std::string& unit_id) {
    if (auto* s = resolve(screen_)) {
        s->request_load(TestAdKind::RewardedVideo, unit_id);
    }
}

void TestAdNetwork::show_rewarded_video() {
    if (auto* s = resolve(screen_)) {
        s->show_rewarded_video();
    }
}

// The banner's height in design units depends on the window's pixel height, so it has to be worked
// out again after a resize.
void TestAdNetwork::resize() {
    if (auto* s = resolve(screen_)) {
        s->relayout();
    }
}

void TestAdNetwork::set_failing(TestAdKind kind, bool fail) {
    if (auto* s = resolve(screen_)) {
        s->failing[index_of(kind)] = fail;
    }
}

void TestAdNetwork::set_offline(bool offline) {
    if (auto* s = resolve(screen_)) {
        s->offline = offline;
    }
}

bool TestAdNetwork::is_showing(TestAdKind kind) const {
    auto* s = resolve(screen_);
    if (!s) {
        return false;
    }
    switch (kind) {
        case TestAdKind::Banner:
            return s->banner_loaded && s->banner_wanted;
        case TestAdKind::Interstitial:
            return s->interstitial_showing;
        // Stays true after the countdown, until the ad is closed.
        case TestAdKind::RewardedVideo:
            return s->video_playing;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// Also 0 while a finished video waits to be closed, so 0 alone doesn't mean that the screen is
// free.
double TestAdNetwork::get_video_time_left() const {
    auto* s = resolve(screen_);
    return s && s->video_playing ? s->video_time_left : 0.0;
}

std::string TestAdNetwork::get_last_unit(TestAdKind kind) const {
    auto* s = resolve(screen_);
    return s ? s->last_unit[index_of(kind)] : std::string{};
}

bool TestAdNetwork::is_real() const {
    auto* s = resolve(screen_);
    return s && s->is_real;
}

// The layout is filled in whether or not the ad is up, for this and the two button rectangles;
// `is_showing` tells whether it is on screen.
Rect2 TestAdNetwork::get_banner_rect() const {
    auto* s = resolve(screen_);
    return s ? s->banner_rect : Rect2{};
}

Rect2 TestAdNetwork::get_close_button_rect() const {
    auto* s = resolve(screen_);
    return s ? s->close_rect : Rect2{};
}

Rect2 TestAdNetwork::get_learn_more_button_rect() const {
    auto* s = resolve(screen_);
    return s ? s->learn_more_rect : Rect2{};
}

CanvasLayer* TestAdNetwork::get_layer() const {
    return resolve(screen_);
}

}  // namespace kv
