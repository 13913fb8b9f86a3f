#pragma once

#include <functional>
#include <memory>

#include "engine/io/Json.h"

namespace kv {

class Node;
struct LevelDocument;

/// What the screen manager and its popups ask of a level it shows (Level is one): the
/// template that builds the same level again, and how the level stands among others.
class LevelScene {
  public:
    /// Builds a scene (a level) anew; nullptr when it cannot.
    using SceneFactory = std::function<std::unique_ptr<Node>()>;

    virtual ~LevelScene() = default;
    /// The template a restart rebuilds this level from; empty when there is none.
    virtual SceneFactory scene_factory() const = 0;
    /// A level from outside the save (a level file, a shared picture): its document, which
    /// the way to the editor keeps as a new created level; nullptr for the others.
    virtual std::shared_ptr<const LevelDocument> document_from_outside() const { return nullptr; }
    /// False for a level that stands alone (the Daily level): the pause popup then
    /// offers no previous or next level.
    virtual bool in_level_sequence() const { return true; }
    /// The document a shared win picture carries; nullptr: the picture is only a picture.
    virtual const Json* shared_document() const { return nullptr; }
};

}  // namespace kv
