#pragma once

#include <string>

#include "engine/io/Json.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace kv {

class EditorHud;

/// The editor's Share ("Share" under the editor): a picture of the level alone, the
/// editor's controls hidden until it is taken, that carries the level so whoever receives
/// it can play it. The picture then shows shrinking over the dimmed editor and goes to the
/// share sheet. Taken through SharePicture, as the win popup's.
class EditorShare : public Node {
  public:
    static constexpr const char* SUBJECT = "I just created a fantastic level on Kelvora!!";

    EditorShare();

    /// Hides `hud` and takes the picture carrying `level`; nothing while one is being taken.
    void share(EditorHud& hud, Json level);
    bool is_taking() const { return taking_; }

  private:
    void show_taken(EditorHud& hud, const std::string& path, Image image);

    bool taking_ = false;
};

}  // namespace kv
