#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// Keyboard keys, mouse buttons (Mouse0 left, Mouse1 right, Mouse2 middle) and the buttons of a
/// game controller (Pad*, named after their place on the pad: PadA is the bottom face button; the
/// triggers count as buttons once pulled past half way).
enum class KeyCode : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
  PadLeftShoulder, PadRightShoulder, PadUp, PadDown, PadLeft, PadRight, PadLeftTrigger, PadRightTrigger,
  Count
};

/// The analog sticks of a game controller, each from -1 to 1 (y up).
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Count };

/// Which kind of device the player used last.
enum class InputDevice : std::uint8_t { Touch, KeyboardMouse, Gamepad };

/// Whether a key is a game controller's button.
constexpr bool IsPadKey(KeyCode k) { return k >= KeyCode::PadA && k < KeyCode::Count; }
/// Whether a key is a mouse button.
constexpr bool IsMouseKey(KeyCode k) { return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse2; }

/// The key's name as written in input files ("A", "Space", "Mouse0").
std::string_view KeyName(KeyCode key);
/// The key of that name, or KeyCode::None.
KeyCode KeyFromName(std::string_view name);
/// How the key reads on screen ("E", "Shift", "Left mouse", "A" for PadA).
std::string_view KeyLabel(KeyCode key);
/// The axis' name as written in input files ("LeftX"), and back (PadAxis::Count when unknown).
std::string_view PadAxisName(PadAxis axis);
PadAxis PadAxisFromName(std::string_view name);
/// The device's name as written in input files ("touch", "keyboard", "gamepad"), and back.
std::string_view DeviceName(InputDevice device);
std::optional<InputDevice> DeviceFromName(std::string_view name);

}  // namespace platform
