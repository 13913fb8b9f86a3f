#pragma once

namespace kv {

/// The editor's tools: what a tap on empty canvas does.
enum class Actions : int { NOTHING = 0, ROTATE, BH1, OB, SGE, SGEX1, SGEX2 };

}  // namespace kv
