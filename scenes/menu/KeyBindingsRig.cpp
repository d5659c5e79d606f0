/*
 * Builds one row per bound action around a KeyRebinder on the list's root, which holds the rows,
 * the status text and the swap buttons, while each row points back to it. A click goes from a
 * row's button to that row's Press; the Swap, Cancel and Reset buttons call the rebinder directly.
 * Rows follow the order of the bindings' action list.
 */
#include "scenes/menu/KeyBindingsRig.h"

#include "flow/KeyListShown.h"
#include "flow/KeyRebinder.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ControlActions.h"
#include "scenes/common/UiKit.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

KeyRebinder* BuildKeyBindings(Engine& e, Transform* parent, float x) {
  GameObject* root = e.CreateGameObject("KeyBindings", parent);
  auto* rect = Place(root, {0.5f, 1.0f}, {x, 0}, {540, 460});
  // The pivot on the top edge makes the list hang down from the parent's top.
  rect->SetPivot({0.5f, 1.0f});
  auto* rebinder = root->AddComponent<KeyRebinder>();
  Transform* rt = &root->transform;
  rebinder->status = MakeText(e, rt, "Status", "", {0.5f, 1.0f}, {0, -4}, {540, 30}, 18, TextAnchor::MiddleLeft, kAccent);
  const auto& actions = controls::Bindings(e).Actions();
  float y = -38.0f;
  for (const KeyBindings::Action& a : actions) {
    GameObject* row = e.CreateGameObject(("Key_" + a.name).c_str(), rt);
    Place(row, {0.5f, 1.0f}, {0, y}, {540, 23});
    auto* bg = row->AddComponent<Image>();
    bg->sprite = "rounded";
    bg->color = Color{1, 1, 1, 0.08f};
    auto* button = row->AddComponent<Button>();
    auto* r = row->AddComponent<KeyBindingRow>();
    r->action = a.name;
    r->rebinder = rebinder;
    r->label = MakeText(e, &row->transform, "Label", a.label, {0.0f, 0.5f}, {10, 0}, {520, 23}, 17, TextAnchor::MiddleLeft);
    Bind(button->onClick, r, "Press", e);
    rebinder->rows.emplace_back(r);
    // Rows are 23 high, so a step of 24.5 leaves 1.5 between them: y runs -38, -62.5, -87.
    y -= 24.5f;
  }
  // The swap question's answers, over the status line's right end while asked.
  GameObject* ask = e.CreateGameObject("SwapButtons", rt);
  Place(ask, {0.5f, 0.0f}, {0, -10}, {540, 50});
  MakeButton(e, &ask->transform, "SwapButton", "Swap", {0.5f, 0.5f}, {-80, 0}, {150, 48}, rebinder, "Swap", 24);
  MakeButton(e, &ask->transform, "CancelButton", "Cancel", {0.5f, 0.5f}, {80, 0}, {150, 48}, rebinder, "Cancel", 24);
  ask->SetActive(false);
  rebinder->swapButtons = ask;
  MakeButton(e, rt, "ResetKeysButton", "Reset keys", {1.0f, 0.0f}, {0, -70}, {200, 56}, rebinder, "ResetKeys", 24);
  // Sits on the parent, outside the object it shows and hides.
  parent->gameObject->AddComponent<KeyListShown>()->keys = root;
  return rebinder;
}

}  // namespace scenes
