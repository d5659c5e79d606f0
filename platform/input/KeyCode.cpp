/*
 * Translates keys, stick axes and input devices to and from the names used in input files, and
 * gives keys a separate on-screen label. The name tables are indexed by enum value, so one table
 * serves both directions: a cast gives the name, and a linear, case-sensitive search gives the
 * value back. Labels are for display only and are not parsed back.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace platform {

namespace {
// Entries must stay in the order of KeyCode, because the position is the value: "A" is at 1 and
// "Mouse0" at 64. A key inserted in the enum needs its name at the same place here, or every later
// key takes its neighbour's name.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadGuide", "PadStart", "PadLeftStick", "PadRightStick",
    "PadLeftShoulder", "PadRightShoulder", "PadUp", "PadDown", "PadLeft", "PadRight", "PadLeftTrigger",
    "PadRightTrigger",
};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kAxisNames = {"LeftX", "LeftY",
                                                                                            "RightX", "RightY"};
// Follows the order of InputDevice. The size is a literal, as that enum has no Count, so a new
// device means changing it by hand.
constexpr std::array<std::string_view, 3> kDeviceNames = {"touch", "keyboard", "gamepad"};
}  // namespace

std::string_view KeyName(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  // Count and values beyond it read "None" instead of indexing past the table.
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

KeyCode KeyFromName(std::string_view name) {
  // Starts at 1 because "None" gives KeyCode::None through the fallback anyway, so callers cannot
  // tell it from an unknown name.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

std::string_view KeyLabel(KeyCode key) {
  switch (key) {
    case KeyCode::Alpha0: return "0";
    case KeyCode::Alpha1: return "1";
    case KeyCode::Alpha2: return "2";
    case KeyCode::Alpha3: return "3";
    case KeyCode::Alpha4: return "4";
    case KeyCode::Alpha5: return "5";
    case KeyCode::Alpha6: return "6";
    case KeyCode::Alpha7: return "7";
    case KeyCode::Alpha8: return "8";
    case KeyCode::Alpha9: return "9";
    case KeyCode::Return: return "Enter";
    case KeyCode::Escape: return "Esc";
    case KeyCode::LeftShift: return "Shift";
    case KeyCode::RightShift: return "Right Shift";
    case KeyCode::LeftControl: return "Ctrl";
    case KeyCode::RightControl: return "Right Ctrl";
    case KeyCode::LeftAlt: return "Alt";
    case KeyCode::RightAlt: return "Right Alt";
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::Mouse0: return "Left mouse";
    case KeyCode::Mouse1: return "Right mouse";
    case KeyCode::Mouse2: return "Middle mouse";
    case KeyCode::PadBack: return "Back";
    case KeyCode::PadGuide: return "Guide";
    case KeyCode::PadStart: return "Start";
    case KeyCode::PadLeftStick: return "L3";
    case KeyCode::PadRightStick: return "R3";
    case KeyCode::PadLeftShoulder: return "LB";
    case KeyCode::PadRightShoulder: return "RB";
    case KeyCode::PadUp: return "D-pad up";
    case KeyCode::PadDown: return "D-pad down";
    case KeyCode::PadLeft: return "D-pad left";
    case KeyCode::PadRight: return "D-pad right";
    case KeyCode::PadLeftTrigger: return "LT";
    case KeyCode::PadRightTrigger: return "RT";
    default: break;
  }
  // Letters, function keys, Space, Tab and Backspace get here and show their file name. Of the pad
  // buttons only PadA, PadB, PadX and PadY do, since the rest have a case above.
  const std::string_view name = KeyName(key);
  // "PadA" reads "A" on screen, as printed on the button.
  return IsPadKey(key) ? name.substr(3) : name;
}

std::string_view PadAxisName(PadAxis axis) {
  auto i = static_cast<std::size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("None");
}

PadAxis PadAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<PadAxis>(i);
  // Count marks an unknown name. PadAxisName turns Count into "None", which is not in the table,
  // so it comes back as Count.
  return PadAxis::Count;
}

// The index is not range-checked, so the argument must be one of the three enumerators.
std::string_view DeviceName(InputDevice device) { return kDeviceNames[static_cast<std::size_t>(device)]; }

std::optional<InputDevice> DeviceFromName(std::string_view name) {
  for (std::size_t i = 0; i < kDeviceNames.size(); ++i)
    if (kDeviceNames[i] == name) return static_cast<InputDevice>(i);
  // InputDevice has no spare value for "unknown", and 0 is Touch, hence the empty optional.
  return std::nullopt;
}

}  // namespace platform
