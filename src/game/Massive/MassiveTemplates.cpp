/*
 * Builds the node trees of a planet and a black hole and registers the two builder functions under
 * their template names. A builder call makes a new tree and hands its ownership to the caller. The
 * black hole starts in its pulling look, with the parts for pushing already in the tree but
 * hidden.
 */
#include "game/Massive/MassiveTemplates.h"

#include <memory>
#include <string>

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Templates.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Planet.h"
#include "game/Massive/RadialParticles.h"

namespace kv {

namespace {

std::unique_ptr<Node> make_planet() {
    auto planet = std::make_unique<Planet>("Planet");
    planet->add_to_group("massive");
    planet->add_to_group("target");
    // The child's name is a contract: MassiveCore looks its circle up by it, and
    // MassiveCore::_ready copies this radius of 30 into the body.
    planet->make_child<CollisionShape2D>("CollisionShape2D", 30.0f);
    planet->make_child<Sprite>("Sprite");
    return planet;
}

// Both streams share amount, lifetime, blending and radii here, so they differ only in name,
// direction, picture, colours and the sign of the swirl.
std::unique_ptr<RadialParticles> make_stream(const char* name, bool inward, const char* picture,
                                             Color start, Color end) {
    auto stream = std::make_unique<RadialParticles>(name, inward);
    stream->set_amount(28);
    stream->set_lifetime(static_cast<float>(BlackHole::NORMAL_LIFETIME));
    stream->set_texture(std::string(picture));
    stream->set_color(start, end);
    stream->set_additive(true);
    stream->set_radii(24.0f, 72.0f);
    stream->set_swirl(inward ? 2.6f : -2.6f);
    return stream;
}

std::unique_ptr<Node> make_black_hole() {
    auto hole = std::make_unique<BlackHole>("BlackHole");
    hole->add_to_group("massive");
    hole->add_to_group("deadly");
    hole->make_child<CollisionShape2D>("CollisionShape2D",
                                       static_cast<float>(BlackHole::DEFAULT_RADIUS));
    hole->add_child(make_stream("Particles2DInward", true, "Assets/Imgs/Massive/bh_particle.png",
                                Color{0.85f, 0.7f, 1.0f, 0.3f}, Color{1.0f, 0.55f, 0.9f, 1.0f}));
    // The tree takes ownership of the stream; the returned pointer serves only to switch it off
    // below.
    auto* outward = hole->add_child(
        make_stream("Particles2DOutward", false, "Assets/Imgs/Massive/antimatter_particle.png",
                    Color{0.6f, 1.0f, 1.0f, 1.0f}, Color{0.2f, 0.7f, 1.0f, 0.3f}));
    outward->hide();
    // Hiding and stopping are separate settings, so a later switch to this stream has to undo
    // both.
    outward->set_emitting(false);
    // The swirl turns inward and the ripples run outward, so pull and push read at a glance.
    hole->make_child<Sprite>("Swirl", "Assets/Imgs/Massive/bh_swirl.png");
    for (int i = 0; i < BlackHole::RIPPLE_COUNT; ++i) {
        // Names count from 1, so the first ripple is "PushRipple1" and the last carries
        // RIPPLE_COUNT itself.
        hole->make_child<Sprite>("PushRipple" + std::to_string(i + 1),
                                 "Assets/Imgs/Massive/am_ripple.png")
            ->hide();
    }
    hole->make_child<Sprite>("Sprite", "Assets/Imgs/Massive/black_hole.png");
    hole->make_child<Sprite>("AntiMatterBlackHoleSign", "Assets/Imgs/Massive/anti_matter_sign.png")
        ->hide();
    return hole;
}

}  // namespace

void register_massive_templates() {
    Templates::add("Massive/Planet", make_planet);
    Templates::add("Massive/BlackHole", make_black_hole);
}

}  // namespace kv
