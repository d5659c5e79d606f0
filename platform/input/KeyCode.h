#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

/// Keyboard keys and mouse buttons (Mouse0 left, Mouse1 right, Mouse2 middle).
enum class KeyCode : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  Count
};

/// The key's name as written in input files ("A", "Space", "Mouse0").
std::string_view KeyName(KeyCode key);
/// The key of that name, or KeyCode::None.
KeyCode KeyFromName(std::string_view name);

}  // namespace platform
