/*
 * Turns level documents into playable Level trees and registers whole folders of them as
 * templates. `build` makes a root, applies the settings, adds the items recursively and then the
 * tutorial; an error in the items gives up the level, while a missing tutorial only adds a
 * warning. Each built level also carries a factory that can build it again from its document. The
 * registering path only reads the documents and stores such factories, so building waits until a
 * template is instantiated.
 */
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/Tutorials/TutorialTemplates.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/scene/Templates.h"
#include "game/Collectables/CollectableTemplates.h"
#include "game/Documents/ItemKinds.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Documents/RecordedBody.h"
#include "game/Massive/MassiveTemplates.h"
#include "game/Massive/OrbitingSystemTemplates.h"
#include "game/StarGate/StarGateTemplates.h"

namespace kv {

namespace {

constexpr const char* CREATED_LEVEL_TEMPLATE = "Levels/PlayerCreatedLevel";

// A created level gets its own root when that template is registered and really makes a Level; in
// the other cases a plain Level serves.
std::unique_ptr<Level> default_root(const LevelDocument& document) {
    if (document.is_created_level() && Templates::has(CREATED_LEVEL_TEMPLATE)) {
        if (auto root = Templates::instantiate_as<Level>(CREATED_LEVEL_TEMPLATE)) {
            return root;
        }
    }
    return std::make_unique<Level>();
}

/// The body of a kind from its template. Tools and tests that register no templates
/// still build: the body folders' templates are registered on first need.
std::unique_ptr<Node2D> instantiate(const ItemRecord& item) {
    const char* name = ItemKinds::template_for(item);
    if (!Templates::has(name)) {
        register_massive_templates();
        register_orbiting_system_templates();
        register_star_gate_templates();
        register_collectable_templates();
    }
    std::unique_ptr<Node2D> made = Templates::instantiate_as<Node2D>(name);
    if (made == nullptr) {
        log_warn("template {} does not make a level body", name);
    }
    return made;
}

// A setting the document leaves out keeps the Level's own default, such as 500 for the stretching
// distance. This must happen before the level enters the tree, since `_ready` hands the values on.
void apply_settings(const LevelDocument& document, Level& level) {
    const LevelSettings& s = document.settings;
    if (s.initial_zoom) {
        level.initial_zoom = *s.initial_zoom;
    }
    if (s.max_stretching_distance) {
        level.max_stretching_distance = *s.max_stretching_distance;
    }
    if (s.forced_player) {
        level.forced_player = *s.forced_player;
    }
    if (s.suggest_spaceship_key) {
        level.suggest_spaceship_key = *s.suggest_spaceship_key;
    }
}

void add_tutorial(const LevelDocument& document, Level& level, std::vector<std::string>& warnings) {
    if (document.tutorial.empty()) {
        return;
    }
    // Builds outside the game (tools, tests) see the overlays too.
    register_tutorial_templates();
    Node* ui = level.find_child("UI");
    // Asking `has` first turns an unknown tutorial name into a null overlay, which ends in the
    // warning below while the level itself still builds.
    std::unique_ptr<Node> overlay =
        Templates::has(document.tutorial) ? Templates::instantiate(document.tutorial) : nullptr;
    if (ui == nullptr || overlay == nullptr) {
        warnings.push_back("tutorial \"" + document.tutorial + "\" is not available; skipped");
        return;
    }
    // `Level::_ready` looks for "UI/Tutorial" once, so the name and the parent must be these and
    // the overlay must be in place before the level starts.
    overlay->set_name("Tutorial");
    ui->add_child_node(std::move(overlay));
}

/// Reads one document and registers it as template `name`.
bool register_one(const std::string& file, const std::string& name) {
    // Read, not test-built: building every level at start took a fifth of start-up. A
    // document that reads but cannot be built fails when played (the screen stays, logged);
    // every shipped one is built by the tests.
    LevelDocumentResult read = LevelDocumentReader::load_file(file);
    if (!read.ok()) {
        log_error("level {}: {}", file, read.error);
        return false;
    }
    // The document is moved out of `read`, which must not be used for it afterwards. The template
    // keeps a copy of the factory.
    Level::Factory factory = LevelBuilder::make_factory(std::move(*read.document));
    Templates::add(name, [factory]() -> std::unique_ptr<Node> { return factory(); });
    return true;
}

// Accepts one to four digits: "0" and "0012" pass, while "", "-1", "hints" and "12345" do not.
bool is_decimal(const std::string& s) {
    return !s.empty() && s.size() <= 4 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::unique_ptr<Node2D> make_body(const ItemRecord& item) {
    std::unique_ptr<Node2D> body = instantiate(item);
    // The cast gives null both for a failed instantiation and for a body that takes no record;
    // such a body stays as its template made it.
    if (auto* recorded = dynamic_cast<RecordedBody*>(body.get())) {
        recorded->apply_record(item);
    }
    return body;
}

/// The level of a read document, with the reader's warnings first; the reader's error otherwise.
LevelBuildResult build_read(const LevelDocumentResult& read, LevelBuilder::RootFactory make_root) {
    // A failed read passes on only its error; its warnings are added just when there was a
    // document to build.
    if (!read.ok()) {
        LevelBuildResult failed;
        failed.error = read.error;
        return failed;
    }
    LevelBuildResult built = LevelBuilder::build(*read.document, std::move(make_root));
    built.warnings.insert(built.warnings.begin(), read.warnings.begin(), read.warnings.end());
    return built;
}

}  // namespace

const char* LevelBuilder::template_for(const ItemRecord& item) {
    return ItemKinds::template_for(item);
}

bool LevelBuilder::add_items(const std::vector<ItemRecord>& items, Node& parent, Level& level,
                             std::string& error) {
    for (const ItemRecord& item : items) {
        // An empty template name marks the start point. It moves the level's one marker even from
        // within a nested list, and its own children are not visited.
        if (*ItemKinds::template_for(item) == '\0') {
            // The start point moves the level's marker; it is no body of its own.
            if (Node2D* marker = level.get_player_pos()) {
                marker->set_position({item.x, item.y});
            }
            continue;
        }
        // At the top level the parent already holds the parts from Level's constructor, so an item
        // named "Camera2D" or "UI" is refused here as well as a repeated name.
        if (parent.find_child(item.name) != nullptr) {
            // The engine would rename it and every gate path to it would break.
            error = "the item name \"" + item.name + "\" is already used by a part of the level";
            return false;
        }
        std::unique_ptr<Node2D> body = make_body(item);
        // An item whose template makes no body is left out together with its children, and the
        // rest of the level goes on.
        if (body == nullptr) {
            continue;
        }
        body->set_name(item.name);
        body->set_position({item.x, item.y});
        // Kinds that play their rotation take it from `rotation`. For the others `rotation` does
        // not turn the node here; only a `start_rotation` does, if the record has one.
        if (ItemKinds::of(item.item_type).plays_rotation) {
            body->set_rotation(static_cast<float>(item.rotation));
        } else if (item.start_rotation) {
            body->set_rotation(static_cast<float>(*item.start_rotation));
        }
        for (const std::string& tag : item.tags) {
            body->add_to_group(tag);
        }
        // The parent owns the body from here on, and `added` serves as the parent for the nested
        // items. An error further down ends all levels of the recursion through the returned
        // false.
        Node2D* added = parent.add_child(std::move(body));
        if (!item.children.empty() && !add_items(item.children, *added, level, error)) {
            return false;
        }
    }
    return true;
}

LevelBuildResult LevelBuilder::build(const LevelDocument& document, RootFactory make_root) {
    LevelBuildResult result;
    std::unique_ptr<Level> level = make_root ? make_root() : default_root(document);
    if (level == nullptr) {
        result.error = "no level root could be made";
        return result;
    }
    apply_settings(document, *level);
    // On an error `result.level` is still empty, and the partly built tree is destroyed with the
    // local pointer.
    if (!add_items(document.items, *level, *level, result.error)) {
        return result;
    }
    add_tutorial(document, *level, result.warnings);
    // The factory only stores the document and the root maker. It builds nothing until called, so
    // `build` and `make_factory` can refer to each other without an endless loop.
    level->restart_factory = make_factory(document, make_root);
    result.level = std::move(level);
    return result;
}

Level::Factory LevelBuilder::make_factory(LevelDocument document, RootFactory make_root) {
    // A `std::function` is copied freely, so its copies share one constant document instead of
    // each carrying their own.
    auto shared = std::make_shared<const LevelDocument>(std::move(document));
    return [shared, make_root]() -> std::unique_ptr<Level> {
        LevelBuildResult rebuilt = build(*shared, make_root);
        if (!rebuilt.ok()) {
            log_error("level rebuild failed: {}", rebuilt.error);
        }
        // After a failed rebuild this is null, so callers of the factory must check.
        return std::move(rebuilt.level);
    };
}

LevelBuildResult LevelBuilder::build_from_text(std::string_view text, RootFactory make_root) {
    return build_read(LevelDocumentReader::parse(text), std::move(make_root));
}

LevelBuildResult LevelBuilder::build_from_file(const std::string& path, RootFactory make_root) {
    return build_read(LevelDocumentReader::load_file(path), std::move(make_root));
}

int LevelBuilder::register_built_in_levels() {
    // A static local is initialised once: the first call scans the folder, later calls return the
    // same count without looking again.
    static const int levels = register_level_documents(Assets::path("levels"));
    return levels;
}

// Takes files two steps deep: "3/12.json" becomes the template "Levels/3/12". Folders with other
// names, such as "hints", are passed over. The result counts only documents that could be read.
int LevelBuilder::register_level_documents(const std::string& dir) {
    namespace fs = std::filesystem;
    int registered = 0;
    // Error codes throughout: a folder that vanishes or cannot be read registers nothing.
    std::error_code ec;
    for (fs::directory_iterator group(dir, ec), end; !ec && group != end; group.increment(ec)) {
        const std::string group_key = group->path().filename().string();
        // Each group has its own error code, so trouble inside one folder ends only that folder's
        // loop and the outer one goes on to the next.
        std::error_code inner;
        if (!is_decimal(group_key) || !group->is_directory(inner)) {
            continue;
        }
        for (fs::directory_iterator file(group->path(), inner); !inner && file != end;
             file.increment(inner)) {
            const std::string level_key = file->path().stem().string();
            if (file->path().extension() != ".json" || !is_decimal(level_key)) {
                continue;
            }
            if (register_one(file->path().string(), "Levels/" + group_key + "/" + level_key)) {
                ++registered;
            }
        }
    }
    return registered;
}

}  // namespace kv
