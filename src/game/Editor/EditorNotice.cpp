/*
 * Shows one editor message at a time: each call logs the text, puts it in the label and starts a
 * timer that hides it again.
 */
#include "game/Editor/EditorNotice.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "game/Global/UITheme.h"

namespace kv {

EditorNotice::EditorNotice() : Label("Notice", "") {
    set_style(UITheme::get().body);
    set_autowrap(true);
    set_mouse_filter(MouseFilter::Ignore);
}

void EditorNotice::show_text(const std::string& text) {
    last_ = text;
    log_warn("editor: {}", text);
    set_text(text);
    show();
    if (SceneTree* tree = get_tree()) {
        tree->create_timer(*this, NOTICE_SECONDS)
            ->timeout.connect(sigc::track_obj(
                [this, text] {
                    // With A shown at 0 s and B at 2 s, A's timer finds B at 4 s and leaves it up.
                    if (last_ == text) {
                        hide();
                    }
                },
                *this));
    }
}

}  // namespace kv
