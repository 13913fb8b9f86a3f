/*
 * Finds which mechanics a level contains and offers a card explaining those the player has not
 * seen yet. A walk over the node tree turns each node into at most one key, and the page table
 * supplies both the texts and their order. The offer keeps the pages whose key was met and is not
 * marked as seen in the game state. Keys are marked and saved when the card reports closing, not
 * when it is offered.
 */
#include "game/Levels/MechanicIntros.h"

#include <algorithm>
#include <functional>

#include "game/Collectables/CollectableStar.h"
#include "game/Collectables/Power.h"
#include "game/Global/Global.h"
#include "game/Levels/Level.h"
#include "game/Levels/PlayerCreatedLevel.h"
#include "game/Massive/BlackHole.h"
#include "game/Massive/Planet.h"
#include "game/StarGate/StarGateEntry.h"
#include "game/StarGate/StarGateExit2.h"
#include "game/UI/WinPopup/WinPopup.h"

namespace kv {

namespace {

// These keys link the node test, the page table and the seen marks in the game state, so a renamed
// key would count as unseen again.
constexpr const char* DEADLY_PLANET = "deadly_planet";
constexpr const char* BLACK_HOLE = "black_hole";
constexpr const char* ANTI_MATTER = "anti_matter";
constexpr const char* POWER = "power";
constexpr const char* STAR = "star";
constexpr const char* STAR_GATE = "star_gate";
constexpr const char* TURNING_EXIT = "turning_exit";
constexpr const char* ORBITING_SYSTEM = "orbiting_system";

// The first matching type decides, and null means there is nothing to explain.
const char* mechanic_of(const Node& node) {
    if (dynamic_cast<const Planet*>(&node)) {
        // A planet's answer is final here: one that is not deadly, or is a target, gives null even
        // if it is also in "moving_massives", because the group test at the end is not reached.
        return node.is_in_group("deadly") && !node.is_in_group("target") ? DEADLY_PLANET : nullptr;
    }
    if (const auto* hole = dynamic_cast<const BlackHole*>(&node)) {
        return hole->is_anti_matter() ? ANTI_MATTER : BLACK_HOLE;
    }
    if (dynamic_cast<const Power*>(&node)) {
        return POWER;
    }
    if (dynamic_cast<const CollectableStar*>(&node)) {
        return STAR;
    }
    if (dynamic_cast<const StarGateEntry*>(&node)) {
        return STAR_GATE;
    }
    if (dynamic_cast<const StarGateExit2*>(&node)) {
        return TURNING_EXIT;
    }
    return node.is_in_group("moving_massives") ? ORBITING_SYSTEM : nullptr;
}

}  // namespace

const std::vector<IntroCard::Page>& MechanicIntros::pages() {
    // Built once, on the first call, so references to it stay valid. A mechanic needs an entry
    // here to be shown, since both functions below go through this list.
    static const std::vector<IntroCard::Page> all = {
        {DEADLY_PLANET, "Hot planet",
         "A planet glowing red burns your craft at the first touch. Its pull still bends "
         "your path: fly past it, never into it."},
        {BLACK_HOLE, "Black hole",
         "A black hole pulls your craft toward it. Let the pull bend your path round to the "
         "target, but keep clear: it swallows whatever touches it."},
        {ANTI_MATTER, "Anti-matter",
         "An anti-matter hole pushes your craft away instead of pulling it. Steer with the "
         "push, and never touch it."},
        {POWER, "Power",
         "Fly through a power item: it takes force off your launch, so a strong shot still "
         "earns the stars of a gentle one."},
        {STAR, "Stars to pick up",
         "Fly through the small stars on your way. Each one you carry to the target for the "
         "first time pays " +
             std::to_string(WinPopup::star_item_coins_amount) + " coins."},
        {STAR_GATE, "Star gate",
         "Touch a star gate and your craft flies out of its exit, at the speed and in the "
         "direction it went in."},
        {TURNING_EXIT, "Turning exit",
         "This exit points the way out: your craft leaves where it points at the moment it "
         "arrives. Some exits keep turning."},
        {ORBITING_SYSTEM, "On the move",
         "These bodies travel round their orbits. Watch them go, then launch at the right "
         "moment."},
    };
    return all;
}

// Collects distinct keys depth first, the root included, then reorders them to follow the page
// table. A level that meets a star before a black hole still yields "black_hole", "star".
std::vector<std::string> MechanicIntros::met_in(const Node& root) {
    std::vector<std::string> found;
    const std::function<void(const Node&)> visit = [&](const Node& node) {
        if (const char* key = mechanic_of(node);
            key && std::find(found.begin(), found.end(), key) == found.end()) {
            found.emplace_back(key);
        }
        for (int i = 0; i < node.get_child_count(); ++i) {
            visit(*node.get_child(i));
        }
    };
    visit(root);
    std::vector<std::string> ordered;
    for (const IntroCard::Page& page : pages()) {
        if (std::find(found.begin(), found.end(), page.key) != found.end()) {
            ordered.push_back(page.key);
        }
    }
    return ordered;
}

// Returns null when there is no global node, no "UI" child, a player-made level or nothing new to
// show; otherwise the card, which the "UI" node then owns.
IntroCard* MechanicIntros::offer(Level& level) {
    Global* global = Global::of(level);
    Node* ui = level.get_node_or_null("UI");
    // A level of the player's own holds only what they placed themselves.
    if (!global || !ui || dynamic_cast<const PlayerCreatedLevel*>(&level)) {
        return nullptr;
    }
    const std::vector<std::string> met = met_in(level);
    std::vector<IntroCard::Page> unseen;
    for (const IntroCard::Page& page : pages()) {
        if (std::find(met.begin(), met.end(), page.key) != met.end() &&
            !global->game_state.is_intro_seen(page.key)) {
            unseen.push_back(page);
        }
    }
    if (unseen.empty()) {
        return nullptr;
    }
    auto card = std::make_unique<IntroCard>(std::move(unseen));
    // The handler holds a node reference, not the raw pointer, and checks it again because the
    // card may close much later than this call.
    NodeRef<Global> flow(global);
    card->closed.connect([flow](const std::vector<std::string>& keys) {
        Global* g = flow.get();
        if (!g) {
            return;
        }
        for (const std::string& key : keys) {
            g->game_state.mark_intro_seen(key);
        }
        g->game_state.save_game_state();
    });
    return ui->add_child(std::move(card));
}

}  // namespace kv
