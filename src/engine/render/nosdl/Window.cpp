// The window of builds without SDL (flight tools for other processors): there is
// none. A headless platform may still size it; nothing is ever drawn or captured.
#include "engine/render/Window.h"

namespace kv {

void Window::set_size(PixelSize size) {
    if (size.width > 0 && size.height > 0) {
        size_ = size;
    }
}

Image Window::capture() const {
    return {};
}

}  // namespace kv
