/*
 * Turns debug key presses into recordings, screenshots and on-screen aids for a running game. Key
 * presses enter through on_key, pointer events through on_pointer, and physics_tick does the
 * repeated work: the frame-rate label, the finger and the frame capture. Hint recording runs on
 * signals instead: each aimer release refreshes the held hint, and a win writes it to disk. The
 * capture keeps its frames in memory from F5 until F6 writes them. Scene nodes are held through
 * NodeRef and looked up again at each use, because they can be freed between events.
 */
#include "game/Levels/DeveloperTools.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCodes.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tween.h"
#include "engine/scene/Wait.h"
#include "engine/ui/Label.h"
#include "game/Global/Ads.h"
#include "game/Global/Global.h"
#include "game/Global/UIHandler.h"
#include "game/Global/UITheme.h"
#include "game/Levels/HintCapture.h"
#include "game/Levels/Level.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

namespace {

constexpr const char* NOT_IN_LEVEL = "Hatha mich level ya 3am";
// Shown for a created level or one opened from a file, where the active group and level keys do
// not name the level being played.
constexpr const char* NOT_A_LISTED_LEVEL =
    "No hint here: hints are recorded in levels started from the level list";
constexpr const char* FINGER = "Assets/Imgs/Tutorial/finger.png";
constexpr const char* FINGER_CLICKED = "Assets/Imgs/Tutorial/finger_clicked.png";
// The finger's base rotation, used both when it is created and at each tick, so the two places
// must keep sharing it.
constexpr float FINGER_TURN_DEGREES = 120.0f;

}  // namespace

const char* const DeveloperTools::HELP_TEXT =
    "- F1/F2: save hint.\n"
    "- F3: save image.\n"
    "\t\t\t\t\t\t\t\t\t\t- F4: mimic ads banner.\n"
    "\t\t\t\t\t\t\t\t\t\t- F5: start recording screen or setup the project for recording if "
    "called the first time on a computer.\n"
    "\t\t\t\t\t\t\t\t\t\t- F6: save recorded frames inside a folder named Videos.\n"
    "\t\t\t\t\t\t\t\t\t\t- F7: shows the FPS.";

DeveloperTools::DeveloperTools(Global& global) : global_(global) {}

// The connected handlers capture this object, while the aimer and craft that emit the signals
// belong to the level and may outlive it.
DeveloperTools::~DeveloperTools() {
    line_saver_.disconnect();
    hint_saver_.disconnect();
    finger_lift_.disconnect();
}

// The cast gives nullptr both when Global carries no tools and when it carries another kind of
// DeveloperHooks, so callers must check the result.
DeveloperTools* DeveloperTools::of(const Global& global) {
    return dynamic_cast<DeveloperTools*>(global.developer_tools());
}

// Only builds the path and creates nothing. Group "2" and level "5" give "Levels/Hints/2-5.json"
// under the user-data folder.
std::string DeveloperTools::hint_path(const std::string& group, const std::string& level) const {
    return join_path(join_path(global_.user_data_path, HINTS_FOLDER),
                     group + "-" + level + ".json");
}

// An empty result means the failure has already been logged and shown, so callers just return
// without a message of their own.
std::string DeveloperTools::folder(const std::string& name) {
    const std::string path = join_path(global_.user_data_path, name);
    if (!FileSystem::local().make_directories(path)) {
        const std::string why = "Cannot create the folder " + path;
        log_error("{}", why);
        show_message(why, false, 2.0);
        return {};
    }
    return path;
}

void DeveloperTools::on_key(const InputEvent& event) {
    // Skipping echoes makes a held key act once. Otherwise holding F3 would save image after
    // image.
    if (event.type != InputEvent::Type::Key || !event.pressed || event.echo) {
        return;
    }
    switch (event.keycode) {
        case keys::F1:
        case keys::F2:
            start_hint_recording();
            break;
        case keys::F3:
            save_image();
            break;
        case keys::F4:
            imitate_banner();
            break;
        case keys::F5:
            start_frame_capture();
            break;
        case keys::F6:
            save_frames();
            break;
        case keys::F7:
            show_frame_rate();
            break;
        case keys::H:
            show_message(HELP_TEXT, true, HELP_SECONDS);
            break;
        default:
            break;
    }
}

// --- messages ----------------------------------------------------------------------------

void DeveloperTools::show_message(const std::string& text, bool fullscreen, double duration) {
    UIHandler* ui = UIHandler::of(global_);
    CanvasLayer* layer = ui ? ui->popups_layer() : nullptr;
    if (!layer) {
        log_info("Developer message (no popups layer to show it on): {}", text);
        return;
    }
    auto* label = layer->make_child<Label>("DebugMessage", text);
    label->set_style(UITheme::get().developer_message);
    // Keeps the label processing while the tree is paused, as it is for a frame at each recorded
    // release.
    label->set_pause_mode(PauseMode::Process);
    if (fullscreen) {
        label->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
        label->set_margins(0.0f, 0.0f, 0.0f, 0.0f);
        label->set_align(HAlign::Left);
    } else {
        // 500 units wide, centred on (360, 640); the box is tall enough for a few lines.
        label->set_rect({{110.0f, 340.0f}, {500.0f, 600.0f}});
        label->set_align(HAlign::Center);
    }
    label->set_valign(VAlign::Center);
    // The label may be freed along with its layer before the time is up, so the callback holds a
    // reference that can turn null and not a bare pointer.
    NodeRef<Label> ref(label);
    after_seconds(
        *label, duration,
        [ref] {
            if (Label* l = ref.get()) {
                l->queue_free();
            }
        },
        true);
}

// --- hint recording --------------------------------------------------------------------------

void DeveloperTools::start_hint_recording() {
    UIHandler* ui = UIHandler::of(global_);
    auto* level = ui ? dynamic_cast<Level*>(ui->current_scene.get()) : nullptr;
    if (!level) {
        log_error("{}", NOT_IN_LEVEL);
        show_message(NOT_IN_LEVEL, false, 2.0);
        return;
    }
    auto* aimer = level->get_node_as<Aimer>("SpaceShip/Aimer");
    DefaultPlayer* craft = level->player.get();
    if (!aimer || !craft) {
        return;
    }
    // The hint is saved under the active level's keys: recorded in a created level or
    // in a level opened from a file, it would replace another level's hint.
    SceneTree* tree = global_.get_tree();
    if (dynamic_cast<PlayerCreatedLevel*>(level) || (tree && ui->main() == tree->get_root())) {
        log_error("{}", NOT_A_LISTED_LEVEL);
        show_message(NOT_A_LISTED_LEVEL, false, 2.0);
        return;
    }
    // A recording belongs to the level it was started in: nothing of an earlier one is saved.
    line_saver_.disconnect();
    hint_saver_.disconnect();
    // With the old drawing gone, a win before any new launch reports that nothing was recorded.
    hint_.reset();
    const NodeRef<Level> level_ref(level);
    // The handler takes the level by reference handle, so save_line can tell when it is gone.
    line_saver_ = aimer->released.connect([this, level_ref](Vec2) { save_line(level_ref); });
    hint_saver_ = craft->win.connect([this](double, double) { save_hint(); });
    show_message("START RECORDING", false, 2.0);
}

// Runs at every release and overwrites the previous drawing, so after three launches the win saves
// the third, the one that won.
void DeveloperTools::save_line(const NodeRef<Level>& level_ref) {
    Level* level = level_ref.get();
    const Aimer* aimer = level ? level->aimer.get() : nullptr;
    SceneTree* tree = global_.get_tree();
    if (!aimer || !tree) {
        return;
    }
    // The game stands still for a frame while the drawing is taken.
    tree->set_paused(true);
    // Takes the drag, the drawn path and the ticks played so far together, so the hint tells both
    // how to aim and when to let go.
    hint_ = HintCapture::capture(*level, aimer->get_aimed_drag(), level->played_ticks);
    on_next_frame(global_, [this] {
        global_.set_physics_process(true);
        if (SceneTree* t = global_.get_tree()) {
            t->set_paused(false);
        }
    });
}

// Runs on the craft's win signal. The group and level keys are read here, at the win, and not when
// the recording started.
void DeveloperTools::save_hint() {
    if (!hint_) {
        show_message("No launch was recorded: the hint is not saved", false, 2.0);
        return;
    }
    const std::string group = global_.game_state.get_active_levels_group_key();
    const std::string level = global_.game_state.get_active_level();
    // hint_path does not create folders, so the folder must exist before the file is written.
    if (folder(HINTS_FOLDER).empty()) {
        return;
    }
    const std::string path = hint_path(group, level);
    std::string why;
    if (!AtomicFile::replace(FileSystem::local(), path, hint_->to_text(), &why)) {
        log_error("The hint {} was not saved: {}", path, why);
        show_message("The hint was not saved: " + why, false, 2.0);
        return;
    }
    log_info("Hint of level {}-{} recorded in {}", group, level, path);
    show_message("Hint is recorded with success!", false, 2.0);
}

// --- screenshot and banner ----------------------------------------------------------------------

void DeveloperTools::save_image() {
    const Image image = Platform::current().capture_screen();
    // An empty image means there is nothing to encode, so this returns before creating a folder.
    if (image.is_empty()) {
        show_message("No frame drawn yet: no image saved", false, 2.0);
        return;
    }
    const std::string dir = folder(IMAGES_FOLDER);
    if (dir.empty()) {
        return;
    }
    // The name comes from the clock's Unix time, so two captures at the same reading share one
    // path.
    const std::string path = join_path(dir, std::to_string(Clock::current().unix_time()) + ".png");
    std::string why;
    if (!image.save_png(path, &why)) {
        log_error("The image {} was not saved: {}", path, why);
        show_message("The image was not saved: " + why, false, 2.0);
        return;
    }
    show_message("Image saved with success!", false, 2.0);
}

void DeveloperTools::imitate_banner() {
    SceneTree* tree = global_.get_tree();
    if (Ads* ads = tree ? Ads::find(*tree) : nullptr) {
        ads->imitate_banner_loaded(BANNER_HEIGHT);
    }
    // The placeholder is looked up by name first, so pressing F4 again repeats the banner notice
    // without stacking a second placeholder.
    if (!global_.find_child("AdPlaceholder")) {
        if (std::unique_ptr<Node> placeholder = Templates::instantiate("UI/AdPlaceholder")) {
            global_.add_child(std::move(placeholder));
        }
    }
}

// --- frame capture -----------------------------------------------------------------------------

void DeveloperTools::start_frame_capture() {
    const std::string dir = folder(VIDEOS_FOLDER);
    if (dir.empty()) {
        return;
    }
    FileSystem& fs = FileSystem::local();
    const std::string marker = join_path(dir, VIDEOS_MARKER);
    if (!fs.exists(marker)) {
        // The first press only prepares the folder, and ends the application.
        std::string why;
        if (!AtomicFile::replace(fs, marker, "\n", &why)) {
            log_error("The marker {} was not written: {}", marker, why);
            show_message("The frames folder cannot be prepared: " + why, false, 2.0);
            return;
        }
        Platform::current().quit();
        return;
    }
    // physics_tick returns before its capture step when there is no finger, so the finger has to
    // exist for frames to be taken.
    make_finger();
    SceneTree* tree = global_.get_tree();
    if (Sprite* finger = finger_.get(); finger && tree) {
        finger->set_position({tree->get_design_size().x / 2.0f, FINGER_REST_Y});
    }
    capturing_ = true;
    // The frames are taken in physics_tick, which Global runs only while its physics processing is
    // on.
    global_.set_physics_process(true);
}

void DeveloperTools::save_frames() {
    // Stops the capture before anything else, so it ends even when there is nothing to write or
    // the folder cannot be made.
    capturing_ = false;
    if (frames_.empty()) {
        return;
    }
    const std::string dir = folder(VIDEOS_FOLDER);
    if (dir.empty()) {
        return;  // the frames stay held: a second F6 may still save them
    }
    FileSystem& fs = FileSystem::local();
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // Numbering starts at 0 for each save: three frames become img0.png, img1.png and
        // img2.png, replacing files of those names from an earlier capture.
        const std::string path = join_path(dir, "img" + std::to_string(i) + ".png");
        std::string why;
        if (!AtomicFile::replace(fs, path, frames_[i], &why)) {
            log_error("The frame {} was not saved: {}", path, why);
            show_message("The frames were not saved: " + why, false, 2.0);
            return;
        }
    }
    log_info("{} frames saved in {}", frames_.size(), dir);
    // Reached only when every frame was written. A failure returns earlier with all frames still
    // held, so another F6 starts again from the first.
    frames_.clear();
}

void DeveloperTools::make_finger() {
    // A finger from an earlier F5 is reused, so repeated presses never show two. One freed with
    // its layer is made anew.
    if (finger_.get()) {
        return;
    }
    UIHandler* ui = UIHandler::of(global_);
    CanvasLayer* layer = ui ? ui->popups_layer() : nullptr;
    if (!layer) {
        return;
    }
    auto* finger = layer->make_child<Sprite>("DebugFinger", FINGER);
    // The finger must go on moving during the one-frame pause that save_line makes.
    finger->set_pause_mode(PauseMode::Process);
    finger->set_offset({finger->get_rect().size.x / 2.0f, 0.0f});
    finger->set_rotation(static_cast<float>(deg2rad(FINGER_TURN_DEGREES)));
    // press_finger and lift_finger find this child by its name, "Tween", and do nothing without
    // it.
    finger->make_child<Tween>("Tween");
    finger_ = finger;
}

// Slides the finger to the pressed point and shows the clicked picture on arrival. It also
// arranges for the next aimer release to send the finger back down.
void DeveloperTools::press_finger(Vec2 at) {
    Sprite* finger = finger_.get();
    auto* tween = finger ? finger->get_node_as<Tween>("Tween") : nullptr;
    if (!tween) {
        return;
    }
    UIHandler* ui = UIHandler::of(global_);
    auto* level = ui ? dynamic_cast<Level*>(ui->current_scene.get()) : nullptr;
    Aimer* aimer = level ? level->aimer.get() : nullptr;
    // The check keeps one handler however many presses come before a release. The handler
    // disconnects itself, so it serves one release and the next press connects again, possibly to
    // another level's aimer.
    if (aimer && !finger_lift_.connected()) {
        finger_lift_ = aimer->released.connect([this](Vec2) {
            finger_lift_.disconnect();
            lift_finger();
        });
    }
    const double distance = finger->get_position().distance_to(at);
    // A press exactly where the finger already is would divide by zero, so it gets a fixed 0.1 s.
    // Otherwise a distance of 200 gives 10 / 200 = 0.05 s.
    const double duration = distance == 0.0 ? 0.1 : 10.0 / distance;
    // Drops a move still under way, or two tweens would both set the position.
    tween->remove(finger, "position");
    tween->interpolate_property(finger, &Node2D::set_position, finger->get_position(), at, duration,
                                Trans::Cubic, Ease::Out, 0.0, "position");
    const NodeRef<Sprite> ref(finger);
    // Uses the same duration as the move, so the picture changes when the finger arrives.
    tween->interpolate_callback(finger, duration, [ref] {
        if (Sprite* f = ref.get()) {
            f->set_texture(std::string(FINGER_CLICKED));
        }
    });
    tween->start();
}

// Sends the finger straight down to its resting height in 0.2 s, keeping its x, so it leaves the
// view below the launch point.
void DeveloperTools::lift_finger() {
    Sprite* finger = finger_.get();
    auto* tween = finger ? finger->get_node_as<Tween>("Tween") : nullptr;
    if (!tween) {
        return;
    }
    const Vec2 from = finger->get_position();
    tween->remove(finger, "position");
    tween->interpolate_property(finger, &Node2D::set_position, from, Vec2{from.x, FINGER_REST_Y},
                                0.2, Trans::Cubic, Ease::Out, 0.0, "position");
    tween->start();
}

// Does nothing until F5 has made a finger, so ordinary play is unaffected. The held flag set here
// makes physics_tick keep the finger on the pointer.
void DeveloperTools::on_pointer(const InputEvent& event) {
    Sprite* finger = finger_.get();
    if (!finger) {
        return;
    }
    if (event.is_action_pressed("Click")) {
        mouse_held_ = true;
        press_finger(event.position);
    } else if (event.is_action_released("Click")) {
        mouse_held_ = false;
        finger->set_texture(std::string(FINGER));
    }
}

// --- frame rate and per-tick work ------------------------------------------------------------

void DeveloperTools::show_frame_rate() {
    if (!fps_label_.get()) {
        UIHandler* ui = UIHandler::of(global_);
        CanvasLayer* layer = ui ? ui->popups_layer() : nullptr;
        SceneTree* tree = global_.get_tree();
        if (!layer || !tree) {
            return;
        }
        auto label = std::make_unique<Label>("FrameRate", "0");
        label->set_style(UITheme::get().frame_rate);
        label->set_rect({{0.0f, 100.0f}, {tree->get_design_size().x, 60.0f}});
        label->set_align(HAlign::Center);
        // Set before the label joins the layer, so a second F7 press in the same frame finds it
        // and adds no other.
        fps_label_ = label.get();
        const NodeRef<CanvasLayer> layer_ref(layer);
        // Added at the end of the frame, as the popups are.
        auto* held = label.release();
        // The raw pointer is owned again as soon as the deferred call runs, so the label is freed
        // if the layer has gone by then.
        global_.call_deferred([layer_ref, held] {
            std::unique_ptr<Label> owned(held);
            if (CanvasLayer* l = layer_ref.get()) {
                l->add_child(std::move(owned));
            }
        });
    }
    global_.set_physics_process(true);
}

// Counts the distinct frames seen during the last 1000 ms, so the number climbs from 1 during the
// first second after F7.
int DeveloperTools::frames_per_second() {
    SceneTree* tree = global_.get_tree();
    const std::uint64_t now = Clock::current().ticks_msec();
    const std::uint64_t frame = tree ? tree->get_frame() : 0;
    // Several physics ticks can fall within one drawn frame. Comparing with the last frame number
    // counts that frame once.
    if (frame_times_.empty() || frame_times_.back().first != frame) {
        frame_times_.emplace_back(frame, now);
    }
    // An entry taken at 5000 ms still counts at 5999 and is dropped at 6000. Times are added in
    // order, so only the front needs checking.
    while (!frame_times_.empty() && frame_times_.front().second + 1000 <= now) {
        frame_times_.pop_front();
    }
    return static_cast<int>(frame_times_.size());
}

// The order matters: the label is updated before the check for a finger, so the frame rate works
// without a capture, and the finger is placed before the screen is captured.
void DeveloperTools::physics_tick() {
    if (Label* label = fps_label_.get()) {
        label->set_text(std::to_string(frames_per_second()));
    }
    Sprite* finger = finger_.get();
    SceneTree* tree = global_.get_tree();
    if (!finger || !tree) {
        return;
    }
    const Vec2 at = finger->get_position();
    const Vec2 up{0.0f, -1.0f};
    // Degrees plus radians, as the recorded videos have always turned it.
    const double angle = std::atan2(at.cross(up), at.dot(up));
    finger->set_rotation(static_cast<float>(deg2rad(FINGER_TURN_DEGREES + angle)));
    // While the button is down the pointer's position wins over whatever the tween set, so the
    // finger follows a drag.
    if (mouse_held_) {
        finger->set_position(tree->input().pointer_position());
    }
    if (!capturing_) {
        return;
    }
    // The frames are held in memory, so the capture has to end somewhere. Turning the physics
    // ticks off also stops the frame-rate label, and the half-second delay leaves time to see the
    // message.
    if (frames_.size() > MAX_FRAMES) {
        capturing_ = false;
        global_.set_physics_process(false);
        show_message("Array too big, quiting", false, 2.0);
        after_seconds(
            global_, 0.5, [] { Platform::current().quit(); }, true);
        return;
    }
    const Image frame = Platform::current().capture_screen();
    // A frame that cannot be encoded is skipped. File numbers come from the position in the list,
    // so the saved sequence still has no gap.
    if (std::optional<std::string> png = frame.encode_png()) {
        frames_.push_back(std::move(*png));
    }
}

}  // namespace kv
