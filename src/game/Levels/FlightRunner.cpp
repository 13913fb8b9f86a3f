#include "game/Levels/FlightRunner.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "engine/render/CPUParticles2D.h"
#include "game/Levels/HintCapture.h"
#include "game/Levels/LevelTemplates.h"
#include "game/Massive/MassiveCore.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/UI/TopBar/HUD.h"

namespace kv {

namespace {

Json point(Vec2 p) {
    return Json::array({p.x, p.y});
}

/// Stops every particle effect under `node`: they only draw.
void stop_particles(Node& node) {
    for (Node* child : node.get_children()) {
        if (auto* particles = dynamic_cast<CPUParticles2D*>(child)) {
            particles->set_process(false);
        }
        stop_particles(*child);
    }
}

/// How far `at` is from the surface of the nearest target (of its radius).
double closest_miss(Vec2 at, const std::vector<std::pair<NodeRef<Node2D>, double>>& targets) {
    double miss = std::numeric_limits<double>::infinity();
    for (const auto& [ref, radius] : targets) {
        if (const Node2D* target = ref.get()) {
            miss = std::min(miss, at.distance_to(target->get_global_position()) - radius);
        }
    }
    return std::max(miss, 0.0);
}

/// Inside the design canvas (720 × 1280) the levels are laid out on.
bool in_view(Vec2 at, Vec2 design) {
    return at.x >= 0.0f && at.x <= design.x && at.y >= 0.0f && at.y <= design.y;
}

}  // namespace

FlightRunner::FlightRunner(Level::Factory factory) : factory_(std::move(factory)) {
    register_level_templates();
}

FlightRunner::~FlightRunner() {
    // Free the level while the clock it reads is still installed.
    if (Level* level = level_.get()) {
        level->get_parent()->remove_child(level);
    }
}

void FlightRunner::step_frame() {
    // Another runner's clock may have come and gone meanwhile.
    Clock::install(&clock_);
    clock_.advance_seconds(TICK);
    tree_.step(TICK);
}

bool FlightRunner::start(const std::string& craft, std::string& error, bool with_hud) {
    Clock::install(&clock_);
    if (Level* old = level_.get()) {
        old->get_parent()->remove_child(old);
    }
    std::unique_ptr<Level> level = factory_ ? factory_() : nullptr;
    if (!level) {
        error = "the level could not be built";
        return false;
    }
    // `craft` plays the player's own spacecraft: as in the game, a forced one wins.
    if (level->forced_player.empty()) {
        level->forced_player = craft;
    }
    level->auto_restart = false;
    if (HUD* hud = with_hud ? nullptr : level->get_hud()) {
        // It only shows the level's state (the level asks for it by name and goes on
        // without one); out before the start, it costs no frame of the flight.
        hud->get_parent()->remove_child(hud);
    }
    level_ = tree_.get_root()->add_child(std::move(level));
    if (!level_->player) {
        error = "no spacecraft template \"Player/" + level_->forced_player + "\"";
        return false;
    }
    return true;
}

bool FlightRunner::aim(Vec2 drag, bool with_path) {
    Clock::install(&clock_);
    Level* level = level_.get();
    Aimer* aimer = level ? level->aimer.get() : nullptr;
    if (!aimer) {
        return false;
    }
    aimer->rely_on_extern_on_inputs = true;
    aimer->external_mouse_position = drag;
    aimer->shows_path = with_path;
    aimer->grab();
    aimer->start_aiming();
    // Only the aimer's own frame, not a whole one: a release right after it then
    // follows exactly the ticks the caller waited, with nothing moved meanwhile.
    aimer->_process(TICK);
    return true;
}

Prediction FlightRunner::predict(Vec2 drag) {
    Prediction prediction;
    if (!aim(drag, true)) {
        return prediction;
    }
    const Aimer* aimer = level_->aimer.get();
    prediction.initial_velocity = aimer->initial_velocity;
    prediction.points_nbr = aimer->gravity.points_nbr;
    prediction.points = aimer->get_path_points();
    return prediction;
}

FlightResult FlightRunner::fly(const FlightOptions& options, std::string& error) {
    FlightResult result;
    if (!start(options.craft, error, options.presentation)) {
        return result;
    }
    if (!options.presentation) {
        stop_particles(*level_.get());
    }
    for (std::int64_t i = 0; i < options.wait_ticks; ++i) {
        step_frame();
    }
    // The path is only the hint's drawing: the flight needs the launch alone.
    if (!aim(options.drag, options.capture_hint)) {
        error = "the level has no aimer to launch with";
        return result;
    }
    DefaultPlayer* craft = level_->player.get();
    bool ended = false;
    sigc::connection on_win = craft->win.connect([&](double used_force, double) {
        result.outcome = "win";
        result.used_force = used_force;
        ended = true;
    });
    sigc::connection on_dead = craft->dead.connect([&](bool exploded) {
        result.outcome = exploded ? "crash" : "timeout";
        ended = true;
    });
    if (options.capture_hint) {
        result.hint = HintCapture::capture(*level_.get(), options.drag, options.wait_ticks);
    }
    Aimer* aimer = level_->aimer.get();
    aimer->release(aimer->modify_local_mouse_pos(options.drag));
    // A drag too short to launch leaves the craft waiting: it used no force.
    const bool launched = craft->active;

    const NodeRef<DefaultPlayer> craft_ref(craft);
    const NodeRef<Level> level_ref = level_;
    std::vector<std::pair<NodeRef<Node2D>, double>> targets;
    for (Node* n : tree_.get_nodes_in_group("target")) {
        if (auto* target = dynamic_cast<Node2D*>(n)) {
            const auto* body = dynamic_cast<MassiveCore*>(n);
            targets.emplace_back(target, body ? body->get_radius() : 0.0);
        }
    }
    result.target_miss = closest_miss(craft->get_global_position(), targets);
    std::vector<sigc::connection> on_gates;
    for (Node* n : tree_.get_nodes_in_group("stargate")) {
        if (auto* entry = dynamic_cast<StarGateEntry*>(n)) {
            on_gates.push_back(entry->swallowed.connect([&result] { ++result.gates_entered; }));
        }
    }
    std::vector<NodeRef<MassiveCore>> bodies;
    if (options.trace) {
        for (Node* n : tree_.get_nodes_in_group("massive")) {
            if (auto* body = dynamic_cast<MassiveCore*>(n)) {
                bodies.emplace_back(body);
            }
        }
    }
    while (!ended && result.ticks < options.max_ticks) {
        step_frame();
        ++result.ticks;
        const DefaultPlayer* live = craft_ref.get();
        if (!live) {
            break;
        }
        const Vec2 at = live->get_global_position();
        result.target_miss = std::min(result.target_miss, closest_miss(at, targets));
        result.left_view = result.left_view || !in_view(at, tree_.get_design_size());
        if (options.keep_path) {
            FlightSample sample{live->get_global_position(), {}};
            for (const auto& ref : bodies) {
                if (const MassiveCore* body = ref.get()) {
                    sample.bodies.emplace_back(body->get_path_from(level_ref.get()),
                                               body->get_global_position());
                }
            }
            result.path.push_back(std::move(sample));
        }
        if (!ended && launched) {
            result.used_force = live->used_force;
        }
    }
    // The handlers hold this call's locals.
    on_win.disconnect();
    on_dead.disconnect();
    for (sigc::connection& c : on_gates) {
        c.disconnect();
    }
    if (result.outcome == "win" && level_ref) {
        result.stars = level_ref->stars_number;
        result.target_miss = 0.0;
    }
    return result;
}

bool FlightRunner::fly_each(const std::vector<FlightOptions>& flights,
                            const std::function<void(const FlightResult&)>& sink,
                            std::string& error) {
    for (const FlightOptions& options : flights) {
        // Collectables draw idle delays from it: a flight must not see another's draws.
        Random::global() = Random();
        const FlightResult result = fly(options, error);
        if (!error.empty()) {
            return false;
        }
        sink(result);
    }
    return true;
}

std::vector<FlightResult> FlightRunner::fly_each(const std::vector<FlightOptions>& flights,
                                                 std::string& error) {
    std::vector<FlightResult> results;
    results.reserve(flights.size());
    fly_each(
        flights, [&](const FlightResult& result) { results.push_back(result); }, error);
    return results;
}

Json FlightRunner::to_json(const Prediction& prediction) {
    Json points = Json::array();
    for (Vec2 p : prediction.points) {
        points.push_back(point(p));
    }
    return {{"initial_velocity", point(prediction.initial_velocity)},
            {"points_nbr", prediction.points_nbr},
            {"points", std::move(points)}};
}

Json FlightRunner::to_json(const FlightResult& result, bool trace) {
    Json path = Json::array();
    for (const FlightSample& s : result.path) {
        if (!trace) {
            path.push_back(point(s.craft));
            continue;
        }
        Json bodies = Json::object();
        for (const auto& [name, at] : s.bodies) {
            bodies[name] = point(at);
        }
        path.push_back({{"craft", point(s.craft)}, {"bodies", std::move(bodies)}});
    }
    return {{"outcome", result.outcome},
            {"ticks", result.ticks},
            {"used_force", result.used_force},
            {"stars", result.stars},
            {"path", std::move(path)}};
}

}  // namespace kv
