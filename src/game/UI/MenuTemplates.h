#pragma once

namespace kv {

/// Registers level selection, the shop, settings, rate-us and the spacecraft
/// suggestion, with their parts, under their "UI/..." names.
void register_menu_templates();

}  // namespace kv
