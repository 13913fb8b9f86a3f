#pragma once

namespace kv {

/// Registers the screens and popups built in C++ ("UI/Home", …).
void register_ui_templates();

}  // namespace kv
