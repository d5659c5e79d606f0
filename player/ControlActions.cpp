/*
 * Keeps the game's actions in the engine's KeyBindings service and derives the movement axes,
 * prompts and help text from them. The other functions reach the actions through Bindings, which
 * defines them on the first call and applies the stored keys again whenever the settings
 * generation has changed. StoreBindings works the other way, from the live bindings to the
 * settings. The axes hold copies of the keys, so ApplyMoveKeys must run again after a rebinding.
 */
#include "player/ControlActions.h"

#include "platform/app/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

using namespace platform;

namespace controls {

KeyBindings& Bindings(Engine& engine) {
  KeyBindings& b = engine.Service<KeyBindings>();
  const PlayerSettings& settings = engine.Service<PlayerSettings>();
  // The generation is remembered once the definitions are made, so a call on every frame, as
  // DesktopControls makes, normally ends here.
  if (b.Find(kForward) && b.settingsApplied == settings.Generation()) return b;
  b.Define(kForward, "Move forward", KeyCode::W);
  b.Define(kBack, "Move back", KeyCode::S);
  b.Define(kLeft, "Move left", KeyCode::A);
  b.Define(kRight, "Move right", KeyCode::D);
  b.Define(kFire, "Fire", KeyCode::Mouse0, KeyCode::PadRightTrigger);
  b.Define(kAim, "Aim", KeyCode::Mouse1, KeyCode::PadLeftTrigger);
  b.Define(kReload, "Reload", KeyCode::R, KeyCode::PadX);
  b.Define(kSwitch, "Switch gun", KeyCode::Q, KeyCode::PadLeftShoulder);
  b.Define(kKnife, "Knife", KeyCode::V, KeyCode::PadB);
  b.Define(kGrenade, "Grenade", KeyCode::G, KeyCode::PadRightShoulder);
  b.Define(kUse, "Buy / press", KeyCode::E, KeyCode::PadA);
  b.Define(kSprint, "Sprint", KeyCode::LeftShift, KeyCode::PadLeftStick);
  b.Define(kStats, "Statistics", KeyCode::Tab, KeyCode::PadBack);
  b.Define(kPause, "Pause", KeyCode::P, KeyCode::PadY);
  b.Define(kBoardBuy, "Buy at the gun board", KeyCode::F);
  b.Define(kBoardAmmo, "Ammo at the gun board", KeyCode::T);
  // The player's own keys from the settings file; a name this game does not know is passed over.
  b.settingsApplied = settings.Generation();
  // The settings list only keys that differ from the defaults, so an action missing from the list
  // has to return to its default first.
  b.ResetAll();
  // A free key is bound directly, while a taken one is swapped with its holder. If Knife is stored
  // as R while Reload still holds R, the two trade keys and Reload gets V.
  for (const StoredSettings::Binding& kept : settings.values.bindings)
    if (b.Find(kept.action) && !b.Holder(kept.key)) b.Bind(kept.action, kept.key);
    else if (b.Find(kept.action) && b.Holder(kept.key)) b.Swap(kept.action, b.Holder(kept.key)->name);
  return b;
}

void StoreBindings(Engine& engine) {
  PlayerSettings& settings = engine.Service<PlayerSettings>();
  settings.values.bindings.clear();
  // Only the main key is compared and kept; pad buttons are not stored.
  for (const KeyBindings::Action& a : Bindings(engine).Actions())
    if (a.key != a.defaultKey) settings.values.bindings.push_back({a.name, a.key});
  settings.Save();
}

KeyCode Key(Engine& engine, std::string_view action) { return Bindings(engine).Key(action); }

void ApplyMoveKeys(Engine& engine) {
  KeyBindings& b = Bindings(engine);
  Input& in = engine.Service<Input>();
  using S = InputAxis::Source;
  in.SetAxis({"Horizontal", S::Keys, b.Key(kLeft), b.Key(kRight), KeyCode::LeftArrow, KeyCode::RightArrow});
  in.SetAxis({"Vertical", S::Keys, b.Key(kBack), b.Key(kForward), KeyCode::DownArrow, KeyCode::UpArrow});
}

std::string Hint(Engine& engine, std::string_view action) {
  const InputDevice device = engine.Service<Input>().device();
  if (device == InputDevice::Touch) return {};
  const KeyBindings& b = Bindings(engine);
  const KeyCode k = device == InputDevice::Gamepad ? b.Pad(action) : b.Key(action);
  if (k == KeyCode::None) return {};
  return "[" + std::string(KeyLabel(k)) + "] ";
}

std::string HelpText(Engine& engine, int column) {
  const auto& actions = Bindings(engine).Actions();
  // Rounds up, so an odd count gives column 0 the extra line; the 16 actions defined above split 8
  // and 8.
  const std::size_t half = (actions.size() + 1) / 2;
  const std::size_t from = column == 1 ? half : 0, to = column == 0 ? half : actions.size();
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    const KeyBindings::Action& a = actions[i];
    if (!out.empty()) out += "\n";
    out += a.label + ": " + std::string(KeyLabel(a.key));
    // Extra ways in that are not bindings of their own.
    if (a.name == kSwitch) out += " or wheel";
    if (a.name == kPause) out += " or Esc";
    if (a.pad != KeyCode::None) out += " / " + std::string(KeyLabel(a.pad));
    if (a.name == kForward || a.name == kBack || a.name == kLeft || a.name == kRight) out += " / left stick";
  }
  return out;
}

}  // namespace controls
