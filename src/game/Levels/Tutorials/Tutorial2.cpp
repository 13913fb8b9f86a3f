/*
 * Stays hidden until the first tutorial finishes, then shows its note until the player starts
 * aiming. A skip removes it without showing it.
 */
#include "game/Levels/Tutorials/Tutorial2.h"

#include "engine/scene/Wait.h"
#include "game/Player/Aimer.h"

namespace kv {

Tutorial2::Tutorial2() : TutorialOverlay("Tutorial2") {
    make_note("Panel", "Your turn! Pull back from the spacecraft and let go.");
    hide();
}

void Tutorial2::_on_Tutorial1_finished() {
    wait_for_aimer();
}

Coroutine Tutorial2::wait_for_aimer() {
    while (find_aimer() == nullptr) {
        co_await seconds(*this, SEARCH_PERIOD);
    }
    aimer_ = find_aimer();
    // Connected before the note appears, so the first aim after that dismisses it.
    aiming_ = aimer_->aiming.connect(sigc::mem_fun(*this, &Tutorial2::exit));
    star_tutorial();
}

void Tutorial2::_on_Tutorial1_skip() {
    exit();
}

void Tutorial2::star_tutorial() {
    show();
}

void Tutorial2::exit() {
    // After a skip nothing was connected, and disconnecting an empty connection does nothing.
    aiming_.disconnect();
    hide();
    queue_free();
}

}  // namespace kv
