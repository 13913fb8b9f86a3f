#pragma once

namespace kv {

/// Keycodes as key events carry them (the platform's virtual key values: printable
/// keys are their lower-case character, the rest carry bit 30).
namespace keys {

inline constexpr int BACKSPACE = 8;
inline constexpr int RETURN = 13;
inline constexpr int KP_ENTER = 0x40000058;
inline constexpr int A = 'a';
inline constexpr int H = 'h';
inline constexpr int Q = 'q';
inline constexpr int Y = 'y';
inline constexpr int Z = 'z';
inline constexpr int F1 = 0x4000003A;
inline constexpr int F2 = 0x4000003B;
inline constexpr int F3 = 0x4000003C;
inline constexpr int F4 = 0x4000003D;
inline constexpr int F5 = 0x4000003E;
inline constexpr int F6 = 0x4000003F;
inline constexpr int F7 = 0x40000040;
inline constexpr int RIGHT = 0x4000004F;
inline constexpr int LEFT = 0x40000050;
inline constexpr int HOME = 0x4000004A;
inline constexpr int END = 0x4000004D;

}  // namespace keys
}  // namespace kv
