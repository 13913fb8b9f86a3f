#pragma once

namespace kv {

/// What the platform asks of the screen and popups on show: the system back request
/// (Escape, the phone's back button) and the app going to the background. UIHandler
/// offers the back request to the topmost popup first, then to the current screen;
/// the first that returns true keeps it. Screens, popups and levels implement this.
class SystemRequestHandler {
  public:
    virtual ~SystemRequestHandler() = default;
    /// True when the request was taken (a popup closed, a pause opened, the game quit).
    virtual bool on_back_request() = 0;
    /// The app went to the background (a level pauses).
    virtual void on_app_background() {}
};

}  // namespace kv
