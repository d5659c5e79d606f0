#include "scenes/menu/TouchLayoutRig.h"

#include "flow/TouchLayoutEditor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/TouchLayout.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/UiKit.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

TouchLayoutEditor* BuildTouchLayoutEditor(Engine& e, PlayerRig& rig, Transform* pauseCanvas, GameObject* optionsPanel,
                                          Transform* controlsTab, Vector2 pos) {
  GameObject* controls = rig.touchControls;
  auto* layout = rig.canvas->AddComponent<TouchLayout>();
  layout->controls = controls;

  GameObject* panel = MakeBackdrop(e, pauseCanvas, "TouchLayoutPanel", Color{0, 0, 0, 0.45f});
  auto* editor = panel->AddComponent<TouchLayoutEditor>();
  editor->layout = layout;
  editor->options = optionsPanel;
  for (Transform* child : controls->transform.Children()) {
    GameObject* control = child->gameObject;
    GameObject* go = e.CreateGameObject(control->name.c_str(), &panel->transform);
    auto* r = go->AddComponent<UIRect>();
    auto* img = go->AddComponent<Image>();
    img->sprite = "rounded";
    img->SetRaycastTarget(false);  // the panel takes the finger and finds the control under it
    const Text* label = control->GetComponentInChildren<Text>(true);
    // The stick has no label; the pause button's "II" reads as a word here.
    std::string name = label ? label->text : std::string("MOVE");
    if (name == "II") name = "PAUSE";
    Text* t = MakeText(e, &go->transform, "Label", name, {0.5f, 0.5f}, {0, 0}, {120, 40}, 20, TextAnchor::MiddleCenter);
    t->GetComponent<UIRect>()->Stretch();
    editor->proxies.push_back({control->name, r, img, name});
  }
  // The tools in the middle of the screen, where no control sits by design.
  editor->status = MakeText(e, &panel->transform, "Status", "", {0.5f, 0.5f}, {0, 110}, {700, 40}, 24,
                            TextAnchor::MiddleCenter, kAccent);
  const struct {
    const char* name;
    const char* label;
    const char* op;
    Vector2 at;
  } tools[] = {
      {"SmallerButton", "Smaller", "Smaller", {-150, 50}}, {"BiggerButton", "Bigger", "Bigger", {0, 50}},
      {"ResetLayoutButton", "Reset", "ResetLayout", {150, 50}}, {"FainterButton", "Fainter", "Fainter", {-150, -20}},
      {"StrongerButton", "Stronger", "Stronger", {0, -20}}, {"DoneButton", "Done", "Done", {150, -20}},
  };
  // Columns are 150 apart for buttons 140 wide and rows 70 apart for a height of 60, which leaves
  // gaps of 10 both ways.
  for (const auto& tool : tools)
    MakeButton(e, &panel->transform, tool.name, tool.label, {0.5f, 0.5f}, tool.at, {140, 60}, editor, tool.op, 24);
  // Hidden only once it is filled. The button that opens it goes on the controls tab, outside this
  // panel, so it stays reachable.
  panel->SetActive(false);

  MakeButton(e, controlsTab, "TouchLayoutButton", "Touch layout", {0.5f, 1.0f}, pos, {300, 96}, editor, "Open", 26);
  return editor;
}

}  // namespace scenes
