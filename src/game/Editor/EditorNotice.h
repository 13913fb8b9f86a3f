#pragma once

#include <string>

#include "engine/ui/Label.h"

namespace kv {

/// The editor's message line ("UI/Hud/Notice"): why an edit was refused, a save that
/// failed, what is left. A message shows for NOTICE_SECONDS, unless a newer one replaced it.
class EditorNotice : public Label {
  public:
    static constexpr double NOTICE_SECONDS = 4.0;

    EditorNotice();

    void show_text(const std::string& text);
    /// The message shown last ("" when none).
    const std::string& last() const { return last_; }

  private:
    std::string last_;
};

}  // namespace kv
