/*
 * Turns the scene tree into an ordered list of drawing calls, once per frame. `gather` walks the
 * tree and files visible items under the canvas they belong to, each with its z, its place in tree
 * order and the clip inherited from its ancestors. `draw` then sorts the canvases by layer and the
 * items within each by z, with tree order settling ties, and lets each item draw itself on the SDL
 * canvas. The item pointers are held only for the length of that one call.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Camera2D.h"
#include "engine/render/ClipsChildren.h"
#include "engine/render/sdl/SdlCanvas.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

struct DrawItem {
    CanvasItem* item;
    int z;
    int order;
    bool clipped;
    Rect2 clip;  // viewport design units
};

struct Clip {
    bool on = false;
    Rect2 rect;
};

// The item's clip rectangle as a viewport-space bounding box.
Rect2 viewport_bounds(const Transform2D& t, Rect2 r) {
    // All four corners are mapped because a turn can make any of them the outermost: a unit square
    // turned by 45 degrees gives a box about 1.41 wide.
    Vec2 a = r.position, b = r.end();
    const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& c : corners) {
        Vec2 p = t.xform(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

// Rectangles that do not meet give a size of zero rather than a negative one: spans 0 to 10 and 20
// to 30 give a width of 0, which `gather` takes as nothing to show.
Rect2 intersect(Rect2 a, Rect2 b) {
    Vec2 lo{std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y)};
    Vec2 hi{std::min(a.end().x, b.end().x), std::min(a.end().y, b.end().y)};
    return {lo, Vec2{std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

struct DrawCanvas {
    int layer = 0;
    int order = 0;
    Transform2D transform;
    std::vector<DrawItem> items;
};

// Gathers visible items per canvas in tree order; a CanvasLayer opens a new canvas.
void gather(Node* node, DrawCanvas* canvas, std::vector<DrawCanvas>& canvases, int& order,
            Clip clip) {
    for (Node* child : node->get_children()) {
        if (auto* layer = node_cast<CanvasLayer>(child)) {
            // A hidden layer or item takes its whole subtree with it, nested layers included.
            if (!layer->is_visible()) {
                continue;
            }
            DrawCanvas c;
            c.layer = layer->get_layer();
            c.order = order++;
            c.transform = layer->get_transform();
            canvases.push_back(std::move(c));
            std::size_t index = canvases.size() - 1;
            // Careful: canvases may reallocate while the layer's subtree is gathered.
            std::vector<DrawCanvas> nested;
            // Layers found further down go into `nested`, so `canvases` does not grow while a
            // pointer into it is in use. The empty clip means that a clipping ancestor outside the
            // layer does not cut what is inside it.
            gather(child, &canvases[index], nested, order, Clip{});
            for (auto& n : nested) {
                canvases.push_back(std::move(n));
            }
            continue;
        }
        if (auto* item = node_cast<CanvasItem>(child)) {
            if (!item->is_visible()) {
                continue;
            }
            // The item gets the clip of its ancestors; its own clip rectangle, worked out below,
            // applies to its children only.
            canvas->items.push_back(
                {item, item->get_effective_z_index(), order++, clip.on, clip.rect});
            Rect2 local;
            if (auto* clipper = node_cast<ClipsChildren>(item);
                clipper && clipper->get_children_clip_rect(local)) {
                Rect2 r = viewport_bounds(canvas->transform * item->get_global_transform(), local);
                Clip inner{true, clip.on ? intersect(clip.rect, r) : r};
                // Nothing below shows through an empty window (a page scrolled away).
                if (inner.rect.size.x > 0.0f && inner.rect.size.y > 0.0f) {
                    gather(child, canvas, canvases, order, inner);
                }
                // The children were gathered with the narrower clip, or left out, so the plain
                // descent below must not visit them again.
                continue;
            }
        }
        gather(child, canvas, canvases, order, clip);
    }
}

}  // namespace

Renderer::Renderer(Window& window)
    : window_(window), canvas_(std::make_unique<SdlCanvas>(window)) {}

Renderer::~Renderer() = default;

void Renderer::prepare(const TextureRef& texture, float scale) {
    canvas_->prepare(texture, scale);
}

float Renderer::pixel_scale_for(Vec2 design_size) const {
    return SdlCanvas::pixel_scale(window_.get_size(), design_size);
}

void Renderer::attach(SceneTree& tree) {
    // The hook holds `this`, so the renderer must outlive the tree's use of it.
    tree.draw_hook = [this](SceneTree& t) {
        draw(t);
        window_.present();
    };
}

void Renderer::draw(SceneTree& tree) {
    // Has to run before the tree's canvas transform is read below, or the frame would use the
    // camera's previous position.
    Camera2D::update_canvas_transform(tree);
    window_.begin_frame(clear_color_);
    if (!window_.get_sdl_renderer()) {
        return;
    }

    std::vector<DrawCanvas> canvases(1);
    canvases[0].transform = tree.get_canvas_transform();
    // The root canvas keeps layer 0 and order 0, and counting starts at 1, so a CanvasLayer on
    // layer 0 comes after it and one on layer -1 before it.
    int order = 1;
    // Kept apart from `canvases` so that `&canvases[0]` stays valid during the walk.
    std::vector<DrawCanvas> layers;
    gather(tree.get_root(), &canvases[0], layers, order, Clip{});
    for (auto& l : layers) {
        canvases.push_back(std::move(l));
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const DrawCanvas& a, const DrawCanvas& b) {
                         return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
                     });

    canvas_->begin(tree.get_design_size());
    for (DrawCanvas& c : canvases) {
        // z is compared only within one canvas: an item with z 5 on layer 0 still lies under one
        // with z -1 on layer 1.
        std::stable_sort(c.items.begin(), c.items.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.z != b.z ? a.z < b.z : a.order < b.order;
        });
        for (const DrawItem& d : c.items) {
            if (d.clipped) {
                // The clip is already in viewport units, so it is pushed under the identity
                // transform, before the item's own is set.
                canvas_->set_transform({});
                canvas_->push_clip_rect(d.clip);
            }
            canvas_->set_transform(c.transform * d.item->get_global_transform());
            canvas_->set_modulate(d.item->get_draw_modulate());
            canvas_->set_blend_mode(BlendMode::Mix);
            d.item->_draw(*canvas_);
            // Clears the clip after each item, so that neither this one nor any the item pushed
            // while drawing reaches the next.
            canvas_->reset_clip();
        }
    }
    canvas_->end();
}

}  // namespace kv
