#include "scenes/common/PadFocus.h"

#include "flow/PadNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "scenes/common/UiKit.h"

using namespace platform;

namespace scenes {

PadNavigator* AddPadFocus(Engine& e, GameObject* canvas) {
  auto* nav = canvas->AddComponent<PadNavigator>();
  // The canvas' last child, so it is drawn over the controls; it never takes a tap.
  GameObject* go = e.CreateGameObject("PadFocus", &canvas->transform);
  ui::Place(go, {0, 0}, {0, 0}, {10, 10});
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = Color{1.0f, 0.9f, 0.3f, 0.4f};
  img->SetRaycastTarget(false);
  go->SetActive(false);
  nav->highlight = img;
  return nav;
}

}  // namespace scenes
