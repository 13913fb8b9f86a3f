#pragma once

#include <functional>

namespace kv {

/// The phone's on-screen keyboard, shown while a text field has focus. The
/// platform installs the hook that really shows and hides it (on the desktop
/// it starts and stops text input); without a hook only the state is kept.
class ScreenKeyboard {
  public:
    using Hook = std::function<void(bool shown)>;

    /// Installs (or, with nullptr, removes) the platform's show/hide hook.
    static void set_hook(Hook hook);
    /// Asks the platform to show it (again, if it was dismissed meanwhile).
    static void show();
    static void hide();
    static bool is_shown();
};

}  // namespace kv
