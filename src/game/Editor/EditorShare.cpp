/*
 * Takes a picture of the level with the HUD hidden, shows it shrinking over the editor, then sends
 * it. share starts the capture and returns; its callback brings the HUD back and hands the image
 * to show_taken, whose tween ends by sending the file and removing the preview. The taking_ flag
 * spans the capture, so a second request in that time is dropped.
 */
#include "game/Editor/EditorShare.h"

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/TextureRect.h"
#include "game/Editor/EditorHud.h"
#include "game/Global/Global.h"
#include "game/UI/SharePicture.h"

namespace kv {

EditorShare::EditorShare() : Node("Share") {
    auto* tween = make_child<Tween>("ShareTween");
    tween->set_pause_mode(PauseMode::Process);
}

void EditorShare::share(EditorHud& hud, Json level) {
    if (taking_ || get_tree() == nullptr) {
        return;
    }
    taking_ = true;
    Global* global = Global::of(*this);
    const std::string path =
        global ? global->share_picture_path()
               : "screenshots/kelvora" + std::to_string(Clock::current().unix_time()) + ".png";
    // The picture shows the level, not the buttons over it.
    hud.hide();
    // The capture finishes later, when the HUD may be gone, so the callback holds a reference it
    // can test instead of a bare pointer.
    NodeRef<EditorHud> hud_ref(&hud);
    SharePicture::take(*this, path, std::move(level), [this, hud_ref, path](Image image) {
        if (EditorHud* shown = hud_ref.get()) {
            shown->show();
            show_taken(*shown, path, std::move(image));
        }
        // Reset outside the HUD check, or a HUD that closed during the capture would block later
        // shares.
        taking_ = false;
    });
}

void EditorShare::show_taken(EditorHud& hud, const std::string& path, Image image) {
    hud.overlay()->show();
    auto picture = std::make_unique<TextureRect>("SharedPicture");
    // Read before the image is moved into the texture below.
    const Vec2 size{static_cast<float>(image.get_width()), static_cast<float>(image.get_height())};
    picture->set_texture(Texture::from_image(std::move(image), "share"));
    picture->set_size(size);
    // Scaling works around the pivot, so the picture shrinks towards its middle and stays centred.
    picture->set_pivot_offset(size * 0.5f);
    picture->set_position((get_tree()->get_design_size() - size) * 0.5f);
    picture->set_mouse_filter(MouseFilter::Ignore);
    TextureRect* shown = hud.add_child(std::move(picture));
    auto* tween = get_node_as<Tween>("ShareTween");
    tween->interpolate_property(shown, &Control::set_scale, Vec2{1.0f, 1.0f}, Vec2{0.9f, 0.9f},
                                0.4);
    NodeRef<TextureRect> shown_ref(shown);
    NodeRef<EditorHud> hud_ref(&hud);
    // The shrink ends at 0.4 s, so the small picture rests for 0.1 s before it is sent.
    tween->interpolate_callback(this, 0.5, [path, shown_ref, hud_ref] {
        SharePicture::send(path, SUBJECT,
                           std::string("I have just created an awsome level on Kelvora, find "
                                       "Kelvora here: ") +
                               build::STORE_PAGE_URL);
        if (EditorHud* h = hud_ref.get()) {
            h->overlay()->hide();
        }
        if (TextureRect* p = shown_ref.get()) {
            p->queue_free();
        }
    });
    tween->start();
}

}  // namespace kv
