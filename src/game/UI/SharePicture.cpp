/*
 * Captures the screen into a PNG that can carry a level, and hands such a file to the platform for
 * sharing. The two functions share no state but the file at `path`. take() returns before the
 * picture exists, so send() belongs after the `taken` callback; called earlier it finds no file,
 * or an older one.
 */
#include "game/UI/SharePicture.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Wait.h"
#include "game/Documents/SharedLevel.h"
#include "game/Global/UIHandler.h"

namespace kv {

void SharePicture::take(Node& owner, const std::string& path, Json level,
                        std::function<void(Image)> taken) {
    // A plain pointer is enough because the callback does not run once `owner` is freed.
    Node* node = &owner;
    on_frames_drawn(
        owner, FRAMES_DRAWN, [node, path, level = std::move(level), taken = std::move(taken)] {
            Image image = Platform::current().capture_screen();
            if (image.is_empty()) {
                const Vec2 size = node->get_tree() ? node->get_tree()->get_design_size() : Vec2{};
                image =
                    Image(static_cast<int>(size.x), static_cast<int>(size.y), Pixel{5, 6, 26, 255});
            }
            // A folder that cannot be made is logged; the write below then says why it failed.
            FileSystem::local().make_directories(parent_directory(path));
            std::string error;
            // The level goes into the finished PNG, so it is embedded only after a successful
            // write. A failure is logged and the code goes on, so `taken` still runs and the
            // caller can bring back what it hid.
            if (!image.save_png(path, &error)) {
                log_warn("The shared picture {} was not written: {}", path, error);
            } else if (!level.is_null() && !SharedLevel::embed_in_file(path, level, error)) {
                log_warn("The shared picture carries no level: {}", error);
            }
            if (UIHandler* ui = UIHandler::of(*node)) {
                ui->play_camera_shutter_sound();
            }
            if (taken) {
                taken(std::move(image));
            }
        });
}

bool SharePicture::send(const std::string& path, const std::string& subject,
                        const std::string& text) {
    if (!FileSystem::local().exists(path)) {
        return false;
    }
    ShareRequest request;
    request.image_path = path;
    request.title = TITLE;
    request.subject = subject;
    request.text = text;
    // From here the result is the platform's own answer, so false does not always mean a missing
    // file.
    return Platform::current().share(request);
}

}  // namespace kv
