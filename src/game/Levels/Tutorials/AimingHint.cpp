/*
 * Shows a note and polls for the aimer, then removes the note on the aimer's first `aiming`
 * signal.
 */
#include "game/Levels/Tutorials/AimingHint.h"

#include "engine/scene/Wait.h"
#include "game/Player/Aimer.h"

namespace kv {

AimingHint::AimingHint() : TutorialOverlay("AimingHint") {
    make_note("Panel", "The guard circles the target: launch when it has just passed.");
}

void AimingHint::_ready() {
    TutorialOverlay::_ready();
    wait_for_aimer();
}

Coroutine AimingHint::wait_for_aimer() {
    // Waits one period before the first search too, even if the aimer is already there.
    co_await seconds(*this, SEARCH_PERIOD);
    while (find_aimer() == nullptr) {
        co_await seconds(*this, SEARCH_PERIOD);
    }
    aimer_ = find_aimer();
    aiming_ = aimer_->aiming.connect(sigc::mem_fun(*this, &AimingHint::exit));
}

void AimingHint::exit() {
    // Disconnecting first keeps a later signal from calling exit() again; an empty connection is
    // accepted too.
    aiming_.disconnect();
    hide();
    queue_free();
}

}  // namespace kv
