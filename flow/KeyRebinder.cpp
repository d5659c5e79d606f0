/*
 * Runs the rebinding of keys as a small state machine held in waiting_ (the action being rebound)
 * and asked_ (a key found taken). A row's Press calls Listen; Update then watches for a key and
 * either binds it or asks for a swap. Swap, Cancel, ResetKeys and a plain binding all end in Done,
 * which clears both fields and redraws the rows. Changes are stored before Done is called.
 */
#include "flow/KeyRebinder.h"

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Text.h"
#include "player/ControlActions.h"

using namespace platform;

void KeyBindingRow::Press() {
  if (rebinder) rebinder->Listen(action);
}

const OperationTable* KeyBindingRow::Operations() const {
  static const OperationTable table = OperationTable::Of<KeyBindingRow>({{"Press", &KeyBindingRow::Press}});
  return &table;
}

// Done doubles as the reset: it drops any wait, hides the swap buttons and fills in the rows.
void KeyRebinder::OnEnable() {
  Done("Click an action, then press its new key");
  Refresh();
}

// The listening flag belongs to the shared bindings, so it is let go here and not left for an
// Update that may not come while the list is closed.
void KeyRebinder::OnDisable() {
  waiting_.clear();
  asked_ = KeyCode::None;
  if (engine) controls::Bindings(*engine).listening = false;
}

void KeyRebinder::Refresh() {
  KeyBindings& b = controls::Bindings(*engine);
  // Remembering the version lets Update notice a change made elsewhere and redraw only then.
  seen_ = b.Version();
  for (const Ref<KeyBindingRow>& row : rows) {
    if (!row || !row->label) continue;
    const KeyBindings::Action* a = b.Find(row->action);
    if (!a) continue;
    const bool waiting = row->action == waiting_;
    std::string text = a->label + ":  " + (waiting ? std::string("...") : std::string(KeyLabel(a->key)));
    // The pad key stays visible during a wait, since only the keyboard key is being replaced.
    if (a->pad != KeyCode::None) text += "   (pad " + std::string(KeyLabel(a->pad)) + ")";
    row->label->text = std::move(text);
  }
}

void KeyRebinder::Done(const std::string& text) {
  // The bindings keep listening to the end of this frame, so the key that ended the wait (Esc
  // among them) does nothing else; the next Update lets go.
  waiting_.clear();
  asked_ = KeyCode::None;
  if (status) status->text = text;
  if (swapButtons) swapButtons->SetActive(false);
  Refresh();
}

// An unknown action changes nothing, even a wait already running. Pressing a second row moves the
// wait to it and drops an open swap question.
void KeyRebinder::Listen(const std::string& action) {
  const KeyBindings::Action* a = controls::Bindings(*engine).Find(action);
  if (!a) return;
  waiting_ = action;
  asked_ = KeyCode::None;
  controls::Bindings(*engine).listening = true;
  if (status) status->text = "Press a key for " + a->label + " (Esc cancels)";
  if (swapButtons) swapButtons->SetActive(false);
  Refresh();
}

void KeyRebinder::Swap() {
  // The swap can also be called by name at any time, so without an open question it does nothing.
  if (waiting_.empty() || asked_ == KeyCode::None) return;
  KeyBindings& b = controls::Bindings(*engine);
  if (const KeyBindings::Action* other = b.Holder(asked_)) {
    // waiting_ names a known action, because Listen sets it only after finding one.
    const std::string text = b.Find(waiting_)->label + " and " + other->label + " swapped their keys";
    b.Swap(waiting_, other->name);
    controls::StoreBindings(*engine);
    Done(text);
  }
}

void KeyRebinder::Cancel() {
  if (!waiting_.empty()) Done("Nothing changed");
}

void KeyRebinder::ResetKeys() {
  KeyBindings& b = controls::Bindings(*engine);
  // Nothing is stored when there is nothing to reset, but Done still ends a wait in progress.
  if (b.AllDefault()) return Done("Every key is on its default");
  b.ResetAll();
  controls::StoreBindings(*engine);
  Done("Every key is back on its default");
}

void KeyRebinder::Update() {
  KeyBindings& b = controls::Bindings(*engine);
  if (b.Version() != seen_) Refresh();
  if (waiting_.empty()) {
    b.listening = false;
    return;
  }
  const Input& in = engine->Service<Input>();
  // Tested before the scan below, so Escape can never be bound to an action.
  if (in.GetKeyDown(KeyCode::Escape)) return Cancel();
  // While the question is open other keys are ignored. The press that raised it cannot also answer
  // it, because that frame returned right after setting asked_.
  if (asked_ != KeyCode::None) {
    // Asked to swap: Enter or the same key again agrees.
    if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(asked_)) Swap();
    return;
  }
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto k = static_cast<KeyCode>(i);
    // Mouse clicks work the options themselves; pad buttons are not rebound.
    if (IsPadKey(k) || IsMouseKey(k) || !in.GetKeyDown(k)) continue;
    const KeyBindings::Action* mine = b.Find(waiting_);
    const KeyBindings::Action* other = b.Holder(k);
    // Pressing the action's own present key is no conflict; it is simply bound again.
    if (other && other != mine) {
      asked_ = k;
      if (status)
        status->text = std::string(KeyLabel(k)) + " is " + other->label + "'s key: swap them? (Enter swaps, Esc cancels)";
      if (swapButtons) swapButtons->SetActive(true);
      return;
    }
    const std::string text = mine->label + " is now on " + std::string(KeyLabel(k));
    b.Bind(waiting_, k);
    controls::StoreBindings(*engine);
    return Done(text);
  }
}

// Listen takes an argument and is not in the table; rows reach it through their own Press.
const OperationTable* KeyRebinder::Operations() const {
  static const OperationTable table = OperationTable::Of<KeyRebinder>({
      {"Swap", &KeyRebinder::Swap},
      {"Cancel", &KeyRebinder::Cancel},
      {"ResetKeys", &KeyRebinder::ResetKeys},
  });
  return &table;
}
