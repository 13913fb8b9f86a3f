/*
 * Builds complete craft in code and registers one factory per entry of the look table. A factory
 * call makes the aimer, the skin with its exhaust and sounds, the collision shape, the explosion
 * and the star shower, and hands the finished tree to the caller. The craft and the aimer find
 * their parts by name, so a node renamed here must be renamed in their lookups too. Emitters are
 * built switched off and wait for the flight code or the "Exploid" animation to start them.
 */
#include "game/Player/PlayerTemplates.h"

#include <cmath>
#include <memory>
#include <set>

#include "engine/audio/AudioStreamPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/CPUParticles2D.h"
#include "engine/render/Line2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationPlayer.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tween.h"
#include "game/Player/Aimer.h"
#include "game/Player/DefaultPlayer.h"

namespace kv {

namespace {

// The hull with its fins: a side-on touch meets the drawn edge (a nose-on one dips the nose in).
constexpr float CRAFT_RADIUS = 20.0f;

// "Default" and "1" launch alike (3.2); each later craft is 0.1 stronger per unit
// of drag, so a bought craft reaches a little further without changing the
// puzzles: a level's star thresholds scale with the same multiplier.
const std::vector<CraftLook> LOOKS = {
    {"Default", "Assets/Imgs/Player/ship_default.png", "Assets/Imgs/Player/exhaust_fire.png", 3.2,
     1.0},
    {"1", "Assets/Imgs/Player/ship_1.png", "Assets/Imgs/Player/exhaust_plasma.png", 3.2, 1.12},
    {"2", "Assets/Imgs/Player/ship_2.png", "Assets/Imgs/Player/exhaust_green.png", 3.3, 0.9},
    {"3", "Assets/Imgs/Player/ship_3.png", "Assets/Imgs/Player/exhaust_pink.png", 3.4, 1.25},
    {"4", "Assets/Imgs/Player/ship_4.png", "Assets/Imgs/Player/exhaust_fire.png", 3.5, 0.8},
    {"5", "Assets/Imgs/Player/ship_5.png", "Assets/Imgs/Player/exhaust_violet.png", 3.6, 1.4},
};

/// A pitched copy of a synthesised sound, made once per name.
std::string pitched_sound(const std::string& base, double pitch) {
    // A pitch of exactly 1.0, as "Default" has, shares the base sound.
    if (pitch == 1.0) {
        return base;
    }
    // Rounded to hundredths: 1.12 gives "engine@112", and pitches that round alike share one copy.
    const std::string name =
        base + "@" + std::to_string(static_cast<int>(std::lround(pitch * 100)));
    static std::set<std::string> made;
    if (made.insert(name).second) {
        SoundLibrary& library = SoundLibrary::get();
        if (const SampleBuffer* source = library.find(base)) {
            SampleBuffer out;
            out.sample_rate = source->sample_rate;
            const std::size_t n = source->samples.size();
            // Walks the source in steps of `pitch` and blends the two neighbours: at 1.12 the
            // second output sample is 0.88 × samples[1] + 0.12 × samples[2]. The sample rate stays
            // the same, so 1.4 sounds higher and lasts about 0.71 of the time, while 0.8 sounds
            // lower and lasts 1.25 times as long. The bound keeps i + 1 inside the buffer and
            // skips the loop for an empty or one-sample source.
            for (double at = 0.0; at + 1.0 < static_cast<double>(n); at += pitch) {
                const auto i = static_cast<std::size_t>(at);
                const double f = at - static_cast<double>(i);
                out.samples.push_back(static_cast<float>(source->samples[i] * (1.0 - f) +
                                                         source->samples[i + 1] * f));
            }
            library.add(name, std::move(out));
        }
    }
    return name;
}

std::unique_ptr<Aimer> make_aimer() {
    auto aimer = std::make_unique<Aimer>("Aimer");
    auto* line = aimer->make_child<Line2D>("Line2D");
    line->set_width(14.0f);
    line->set_texture(std::string("Assets/Imgs/Aimer/path.png"));
    line->set_texture_mode(Line2D::TextureMode::Tile);

    auto* indicator =
        aimer->make_child<Sprite>("AimingIndicator", "Assets/Imgs/Aimer/indicator_glow.png");
    indicator->make_child<Sprite>("Ring", "Assets/Imgs/Aimer/indicator_ring.png");

    // The ring gets two animation players because the pulse takes 1.2 s and the spin 3 s. Both
    // animations end where they began (scale 1, a full turn), so a repeat joins without a jump.
    auto pulse = std::make_shared<Animation>(1.2, true);
    pulse->add_value_track("Ring", &Node2D::set_scale)
        .key(0.0, Vec2{1.0f, 1.0f}, Trans::Quad, Ease::InOut)
        .key(0.6, Vec2{1.15f, 1.15f}, Trans::Quad, Ease::InOut)
        .key(1.2, Vec2{1.0f, 1.0f});
    indicator->make_child<AnimationPlayer>("ScaleAnim")->add_animation("Scale", pulse);

    auto spin = std::make_shared<Animation>(3.0, true);
    spin->add_value_track("Ring", &Node2D::set_rotation)
        .key(0.0, 0.0f)
        .key(3.0, static_cast<float>(TAU));
    indicator->make_child<AnimationPlayer>("RotationAnim")->add_animation("Rot", spin);

    aimer->make_child<Tween>("Tween");
    aimer->make_child<Tween>("ShakeTween");
    return aimer;
}

std::unique_ptr<CPUParticles2D> make_exhaust(const std::string& picture) {
    auto exhaust = std::make_unique<CPUParticles2D>("Exhaust");
    // Sits 30 units from the craft's origin and blows away from it along +y; being under "Skin",
    // it turns with the heading. Over 0.4 s the particles travel 110 × 0.4 = 44 to 170 × 0.4 = 68
    // units.
    exhaust->set_position({0.0f, 30.0f});
    exhaust->set_texture(picture);
    exhaust->set_amount(50);
    exhaust->set_lifetime(0.4f);
    exhaust->set_direction({0.0f, 1.0f});
    exhaust->set_spread(12.0f);
    exhaust->set_initial_velocity_range(110.0f, 170.0f);
    exhaust->set_gravity({});
    exhaust->set_scale_amount(1.4f, 0.2f);
    exhaust->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 0.0f});
    exhaust->set_additive(true);
    // Particles keep the place where they were emitted, so the moving craft leaves them behind as
    // a trail.
    exhaust->set_local_coords(false);
    exhaust->set_emitting(false);
    return exhaust;
}

void add_explosion(DefaultPlayer& craft) {
    // Hangs on the craft, not on "Skin", so the burst and the flash do not turn with the heading.
    auto* burst = craft.make_child<CPUParticles2D>("ExplosionBurst");
    burst->set_texture(std::string("Assets/Imgs/Effects/explosion_spark.png"));
    burst->set_amount(56);
    burst->set_lifetime(0.9f);
    burst->set_one_shot(true);
    burst->set_explosiveness(1.0f);
    burst->set_spread(180.0f);
    burst->set_initial_velocity_range(60.0f, 280.0f);
    burst->set_gravity({});
    burst->set_damping(160.0f);
    burst->set_scale_amount(1.6f, 0.3f);
    burst->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 0.4f, 0.1f, 0.0f});
    burst->set_additive(true);
    burst->set_emitting(false);
    burst->hide();

    auto* flash =
        craft.make_child<Sprite>("ExplosionFlash", "Assets/Imgs/Effects/explosion_flash.png");
    flash->hide();

    auto exploid = std::make_shared<Animation>(1.0);
    // The burst is one-shot and built hidden and off, so this key has to show it, rewind it and
    // switch it on.
    exploid->add_method_track("ExplosionBurst").key(0.0, [](Node& n) {
        if (auto* p = dynamic_cast<CPUParticles2D*>(&n)) {
            p->show();
            p->restart();
            p->set_emitting(true);
        }
    });
    // The flash reaches full size at 0.35 s and full transparency at 0.7 s, the moment it is
    // hidden, so switching it off makes no visible jump.
    exploid->add_value_track("ExplosionFlash", &CanvasItem::set_visible)
        .key(0.0, true)
        .key(0.7, false);
    exploid->add_value_track("ExplosionFlash", &Node2D::set_scale)
        .key(0.0, Vec2{0.2f, 0.2f}, Trans::Quad, Ease::Out)
        .key(0.35, Vec2{1.6f, 1.6f});
    exploid->add_value_track("ExplosionFlash", &CanvasItem::set_modulate)
        .key(0.0, Color{1, 1, 1, 1}, Trans::Quad, Ease::In)
        .key(0.7, Color{1, 1, 1, 0});
    craft.make_child<AnimationPlayer>("AnimationPlayer")->add_animation("Exploid", exploid);
}

void add_star_shower(DefaultPlayer& craft) {
    auto* shower = craft.make_child<CPUParticles2D>("WinStarsShower");
    shower->set_texture(std::string("Assets/Imgs/Effects/star_particle.png"));
    shower->set_amount(36);
    shower->set_lifetime(1.6f);
    shower->set_one_shot(true);
    shower->set_explosiveness(0.7f);
    // Up the screen whatever the heading, as the shower is not under "Skin" either.
    shower->set_direction({0.0f, -1.0f});
    shower->set_spread(75.0f);
    shower->set_initial_velocity_range(160.0f, 340.0f);
    // Pulls the sparks back down: the fastest, if sent straight up at 340, stops after 340 ÷ 320 ≈
    // 1.06 s, about 180 units up, and falls for the rest of its 1.6 s.
    shower->set_gravity({0.0f, 320.0f});
    shower->set_angular_velocity_range(-360.0f, 360.0f);
    shower->set_scale_amount(1.3f, 0.3f);
    // Added light fading to black: a dying spark adds nothing, so it vanishes into space
    // instead of turning into a grey shape.
    shower->set_additive(true);
    shower->set_color(Color{1, 0.95f, 0.7f, 1}, Color{0, 0, 0, 0});
    shower->set_emitting(false);
    // The win popup pauses the level while the sparks still fly: they finish their fall
    // and fade instead of hanging frozen, greyed by the popup's shade.
    shower->set_pause_mode(PauseMode::Process);
}

std::unique_ptr<Node> make_craft(const CraftLook& look) {
    auto craft = std::make_unique<DefaultPlayer>("DefaultPlayer");
    craft->force_multiplier_x1000 = look.force_multiplier;
    craft->add_child(make_aimer());

    auto* skin = craft->make_child<Node2D>("Skin");
    skin->add_child(make_exhaust(look.exhaust));
    skin->make_child<Sprite>("SpaceShipIcon");
    auto* engine = skin->make_child<AudioStreamPlayer>("Engine");
    engine->set_stream(pitched_sound("engine", look.engine_pitch));
    auto* explosion = skin->make_child<AudioStreamPlayer>("Explosion");
    explosion->set_stream(pitched_sound("explosion", look.engine_pitch));

    // The flight looks the shape up by this exact spelling and as a direct child of the craft;
    // renamed here alone, it would stop following the heading.
    craft->make_child<CollisionShape2D>("CollsionDetecter", CRAFT_RADIUS);
    add_explosion(*craft);
    add_star_shower(*craft);
    craft->make_child<Tween>("Tween");
    // Has to come after "SpaceShipIcon" is made: set_texture looks the sprite up by path and would
    // otherwise just store the name, leaving the hull without a picture.
    craft->set_texture(look.picture);
    return craft;
}

}  // namespace

const std::vector<CraftLook>& craft_looks() {
    return LOOKS;
}

void register_player_templates() {
    // LOOKS is filled during static initialisation, so call this once main has begun.
    for (const CraftLook& look : LOOKS) {
        // The factory holds its own copy of the look, so it does not depend on the loop's
        // reference.
        Templates::add("Player/" + look.key, [look] { return make_craft(look); });
    }
}

}  // namespace kv
