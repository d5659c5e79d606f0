/*
 * Builds the pieces of menus and overlays in code: a canvas, then panels, backdrops, texts,
 * buttons, toggles, sliders and dropdowns as game objects below it. Apart from full-screen parts
 * and a slider's fill, each piece gets its rectangle from one shared placement helper, so
 * positions follow the same rule throughout. Buttons, toggles and sliders send their events
 * through a common binding step to a named operation on a component. Nothing is kept between
 * calls; the caller gets a pointer to the new piece and may go on adjusting it.
 */
#include "scenes/common/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace scenes::ui {

Canvas* MakeCanvas(Engine& e, const char* name, int sortingOrder) {
  GameObject* go = e.CreateGameObject(name);
  auto* cv = go->AddComponent<Canvas>();
  cv->sortingOrder = sortingOrder;
  // Positions, sizes and font sizes in the other helpers are units of this 1280 by 720 reference
  // screen, not device pixels.
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchShorterSide = true;
  go->AddComponent<UIRect>()->Stretch();
  return cv;
}

// One value serves as both anchors and pivot, so pos is the gap between a point of the parent and
// the same point of the piece. The toggle's box uses {1, 0.5}, pos -8 and width 46: in a 520-wide
// row it covers 466 to 512. With equal anchors nothing stretches, so size is the full size.
UIRect* Place(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* r = go->AddComponent<UIRect>();
  r->anchorMin = anchor;
  r->anchorMax = anchor;
  r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

GameObject* MakePanel(Engine& e, Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                      Color color) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = color;
  return go;
}

// Unlike a panel it stretches over its whole parent and has no rounded sprite, so no corner is
// left uncovered.
GameObject* MakeBackdrop(Engine& e, Transform* parent, const char* name, Color color) {
  GameObject* go = e.CreateGameObject(name, parent);
  go->AddComponent<UIRect>()->Stretch();
  go->AddComponent<Image>()->color = color;
  return go;
}

// The anchor places the text's box in the parent; align only places the words inside that box.
Text* MakeText(Engine& e, Transform* parent, const char* name, const std::string& text, Vector2 anchor, Vector2 pos,
               Vector2 size, int fontSize, TextAnchor align, Color color) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

// A null target or name leaves the slot as it was, and so does a name that resolves to no target.
// Successful calls append, so binding the same operation twice leaves two entries.
void Bind(std::vector<BoundOperation>& slot, Component* target, const char* op, Engine& e) {
  if (!target || !op) return;
  BoundOperation b = BindOperation(target, op, e.log);
  if (b.target) slot.push_back(b);
}

// Without a target or operation the button is still made, with an empty onClick that the caller
// can fill later.
Button* MakeButton(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 anchor,
                   Vector2 pos, Vector2 size, Component* target, const char* op, int fontSize) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = kButton;
  auto* b = go->AddComponent<Button>();
  b->targetGraphic = img;
  MakeText(e, &go->transform, "Label", label, {0.5f, 0.5f}, {0, 0}, size, fontSize);
  Bind(b->onClick, target, op, e);
  return b;
}

Toggle* MakeToggle(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 pos, bool on,
                   Component* target, const char* op) {
  GameObject* row = e.CreateGameObject(name, parent);
  Place(row, {0.5f, 1.0f}, pos, {520, 54});
  // The whole row takes the tap: a finger need not find the small box.
  auto* hit = row->AddComponent<Image>();
  // Fully transparent, so it serves only as the touch area. The box and checkmark turn off
  // raycastTarget to leave taps to the row.
  hit->color = Color{1, 1, 1, 0.0f};
  auto* t = row->AddComponent<Toggle>();
  GameObject* box = e.CreateGameObject("Box", &row->transform);
  Place(box, {1.0f, 0.5f}, {-8, 0}, {46, 46});
  auto* boxImg = box->AddComponent<Image>();
  boxImg->sprite = "rounded";
  boxImg->color = Color{1, 1, 1, 0.85f};
  boxImg->raycastTarget = false;
  GameObject* check = e.CreateGameObject("Checkmark", &box->transform);
  Place(check, {0.5f, 0.5f}, {0, 0}, {30, 30});
  auto* checkImg = check->AddComponent<Image>();
  checkImg->sprite = "rounded";
  checkImg->color = kButton;
  checkImg->raycastTarget = false;
  // Covers 8 to 448 across the row, ending short of the box at 466.
  MakeText(e, &row->transform, "Label", label, {0.0f, 0.5f}, {8, 0}, {440, 50}, 28, TextAnchor::MiddleLeft);
  t->graphic = checkImg;
  // Set silently and before binding, so building a menu doesn't run the operation as if the player
  // had tapped.
  t->SetIsOnWithoutNotify(on);
  Bind(t->onValueChanged, target, op, e);
  return t;
}

Slider* MakeSlider(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 pos, float min,
                   float max, float value, Component* target, const char* op) {
  GameObject* row = e.CreateGameObject(name, parent);
  Place(row, {0.5f, 1.0f}, pos, {520, 80});
  MakeText(e, &row->transform, "Label", label, {0.0f, 1.0f}, {8, 0}, {420, 34}, 26, TextAnchor::MiddleLeft);
  GameObject* track = e.CreateGameObject("Track", &row->transform);
  // In the 80-high row the track covers 6 to 42 from the bottom and the label 46 to 80, so they
  // don't overlap.
  Place(track, {0.0f, 0.0f}, {8, 6}, {440, 36});
  auto* trackImg = track->AddComponent<Image>();
  trackImg->sprite = "rounded";
  trackImg->color = Color{1, 1, 1, 0.25f};
  // Sits on the track, not the row, so touching the label doesn't move the value; fill and handle
  // let touches through to the track.
  auto* s = track->AddComponent<Slider>();
  GameObject* fill = e.CreateGameObject("Fill", &track->transform);
  auto* fillRect = fill->AddComponent<UIRect>();
  fillRect->sizeDelta = {};  // the slider sets its anchors from the left to the value
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->sprite = "rounded";
  fillImg->color = kButton;
  fillImg->raycastTarget = false;
  GameObject* handle = e.CreateGameObject("Handle", &track->transform);
  // The slider anchors the knob at the value over the track's height; this adds to that.
  auto* handleRect = Place(handle, {0.0f, 0.5f}, {0, 0}, {40, 12});
  // Replaces the left-edge pivot that Place set, so the knob is centred on the value. Its 12 of
  // height adds to the track's 36, making it 48 tall.
  handleRect->pivot = {0.5f, 0.5f};
  auto* handleImg = handle->AddComponent<Image>();
  handleImg->sprite = "circle";
  handleImg->color = Color::white();
  handleImg->raycastTarget = false;
  s->fillRect = fillRect;
  s->handleRect = handleRect;
  s->minValue = min;
  s->maxValue = max;
  // The range goes in before the value that belongs to it, and the operation isn't called for this
  // starting value.
  s->SetValueWithoutNotify(value);
  Bind(s->onValueChanged, target, op, e);
  return s;
}

// Takes no operation to bind: a caller that wants to react to a choice must hook up the returned
// dropdown itself.
Dropdown* MakeDropdown(Engine& e, Transform* parent, const char* name, const std::vector<std::string>& options,
                       Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = Color{0.92f, 0.92f, 0.92f, 1};
  auto* d = go->AddComponent<Dropdown>();
  // The caption is assigned before the options are added, so the dropdown already has a text to
  // show its choice in.
  d->captionText = MakeText(e, &go->transform, "Label", "", {0.5f, 0.5f}, {0, 0}, size, 28, TextAnchor::MiddleCenter,
                            Color{0.1f, 0.05f, 0.05f, 1});
  d->AddOptions(options);
  return d;
}

}  // namespace scenes::ui
