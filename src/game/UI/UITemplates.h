#pragma once

namespace kv {

/// Registers the screens and popups built in C++, with their parts, under their
/// "UI/..." names ("UI/Home", "UI/Shop", "UI/Level", …).
void register_ui_templates();

}  // namespace kv
