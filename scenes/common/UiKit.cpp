/*
 * Builds menu widgets out of engine objects: each builder creates a game object, hangs its
 * rectangle from its parent, adds images and text, and hands back the component or object the
 * caller goes on working with. Controls reach game code through operations looked up by name and
 * stored in the control's event slot. Toggles, choices and sliders get their starting value
 * through a silent setter before the slot is filled, so building a menu runs none of its
 * operations. Option rows share one fixed width and height, and the positions inside them are
 * worked out from those constants.
 */
#include "scenes/common/UiKit.h"

#include "platform/core/Ref.h"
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
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchShorterSide = true;
  go->AddComponent<UIRect>()->Stretch();
  return cv;
}

// Both anchors sit on one point, so the size delta is the plain width and height. With the pivot
// there too, the offset runs from the parent's edge to the same edge of the object: anchor {1,
// 0.5} with position {-16, 0} leaves 16 units between the two right edges.
UIRect* Place(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* r = go->AddComponent<UIRect>();
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta(size);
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

GameObject* MakeBackdrop(Engine& e, Transform* parent, const char* name, Color color) {
  GameObject* go = e.CreateGameObject(name, parent);
  go->AddComponent<UIRect>()->Stretch();
  go->AddComponent<Image>()->color = color;
  return go;
}

Text* MakeText(Engine& e, Transform* parent, const char* name, const std::string& text, Vector2 anchor, Vector2 pos,
               Vector2 size, int fontSize, TextAnchor align, Color color) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  // Dark letters stand on a light plate (a lit tab, a dropdown): a dark rim would only smudge them.
  if (0.3f * color.r + 0.59f * color.g + 0.11f * color.b < 0.2f) t->outline = Color{0, 0, 0, 0};
  return t;
}

// A null target or name means a control without an operation and is skipped silently. A failed
// lookup comes back without a target and is not stored, so the slot holds only bindings that have
// one.
void Bind(std::vector<BoundOperation>& slot, Component* target, const char* op, Engine& e) {
  if (!target || !op) return;
  BoundOperation b = BindOperation(target, op, e.log);
  if (b.target) slot.push_back(b);
}

Button* MakeButton(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 anchor,
                   Vector2 pos, Vector2 size, Component* target, const char* op, int fontSize) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = kButton;
  auto* b = go->AddComponent<Button>();
  b->targetGraphic = img;
  // The label gets the button's own size and sits on its centre, so text centres over the whole
  // face.
  MakeText(e, &go->transform, "Label", label, {0.5f, 0.5f}, {0, 0}, size, fontSize);
  Bind(b->onClick, target, op, e);
  return b;
}

namespace {

// The shared base of the toggle, slider and choice rows. The label starts 12 units in, so it ends
// at labelWidth + 12; callers place their controls to the right of that. The row has no image of
// its own.
GameObject* Row(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 pos, float labelWidth) {
  GameObject* row = e.CreateGameObject(name, parent);
  Place(row, {0.5f, 1.0f}, pos, {kRowWidth, kRowHeight});
  MakeText(e, &row->transform, "Label", label, {0.0f, 0.5f}, {12, 0}, {labelWidth, kRowHeight}, 26,
           TextAnchor::MiddleLeft);
  return row;
}

// A purely decorative image. It is no raycast target, so a touch on it goes to the control it
// decorates instead of stopping here.
Image* Face(Engine& e, Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
            const char* sprite = "rounded") {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  img->SetRaycastTarget(false);
  return img;
}

}  // namespace

Toggle* MakeToggle(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 pos, bool on,
                   Component* target, const char* op) {
  // The label spans 12 to 452 of the row's 540 units; the 56-unit box, inset 16 from the right,
  // spans 468 to 524, so they never overlap.
  GameObject* row = Row(e, parent, name, label, pos, kRowWidth - 100);
  // The whole row takes the tap: a finger need not find the box.
  auto* hit = row->AddComponent<Image>();
  hit->sprite = "rounded";
  hit->color = Color{1, 1, 1, 0.06f};
  auto* t = row->AddComponent<Toggle>();
  Image* box = Face(e, &row->transform, "Box", {1.0f, 0.5f}, {-16, 0}, {56, 56}, Color{1, 1, 1, 0.85f});
  Image* check = Face(e, &box->gameObject->transform, "Checkmark", {0.5f, 0.5f}, {0, 0}, {36, 36}, kButton);
  // The toggle drives only the inner mark; the pale box around it stays drawn in both states.
  t->graphic = check;
  t->SetIsOnWithoutNotify(on);
  Bind(t->onValueChanged, target, op, e);
  return t;
}

Slider* MakeSlider(Engine& e, Transform* parent, const char* name, const std::string& label, Vector2 pos, float min,
                   float max, float value, Component* target, const char* op, ValueFormat format) {
  constexpr float kLabel = 210.0f, kValue = 84.0f;
  GameObject* row = Row(e, parent, name, label, pos, kLabel);
  GameObject* track = e.CreateGameObject("Track", &row->transform);
  // The track takes touches over the row's full height; its groove is drawn thinner inside.
  Place(track, {0.0f, 0.5f}, {kLabel + 24, 0}, {kRowWidth - kLabel - kValue - 48, kRowHeight});
  auto* hit = track->AddComponent<Image>();
  // Fully transparent: this image is here to receive touches, not to be seen.
  hit->color = Color{1, 1, 1, 0.0f};
  auto* s = track->AddComponent<Slider>();
  Image* groove = Face(e, &track->transform, "Groove", {0.5f, 0.5f}, {0, 0}, {0, 28}, Color{1, 1, 1, 0.25f});
  groove->GetComponent<UIRect>()->Stretch();
  // On stretched anchors the size delta is added to the parent's size: 96 + (28 - 96) gives a
  // groove 28 high. Stretching has to come first for the negative height to mean this.
  groove->GetComponent<UIRect>()->SetSizeDelta({0, 28 - kRowHeight});
  GameObject* fill = e.CreateGameObject("Fill", &track->transform);
  auto* fillRect = fill->AddComponent<UIRect>();
  fillRect->SetSizeDelta({0, 28 - kRowHeight});  // the slider sets its anchors from the left to the value
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->sprite = "rounded";
  fillImg->color = kButton;
  fillImg->SetRaycastTarget(false);
  GameObject* handle = e.CreateGameObject("Handle", &track->transform);
  // The slider anchors the knob at the value over the track's height; this trims it to a disc.
  auto* handleRect = Place(handle, {0.0f, 0.5f}, {0, 0}, {44, 44 - kRowHeight});
  // Place put the pivot on the left edge; moving it to the middle centres the knob on the value
  // instead of starting it there.
  handleRect->SetPivot({0.5f, 0.5f});
  auto* handleImg = handle->AddComponent<Image>();
  handleImg->sprite = "circle";
  handleImg->color = Color::white();
  handleImg->SetRaycastTarget(false);
  Text* shown = MakeText(e, &row->transform, "Value", format ? format(value) : "", {1.0f, 0.5f}, {-12, 0},
                         {kValue, kRowHeight}, 26, TextAnchor::MiddleRight, kAccent);
  s->fillRect = fillRect;
  s->handleRect = handleRect;
  s->minValue = min;
  s->maxValue = max;
  s->SetValueWithoutNotify(value);
  Bind(s->onValueChanged, target, op, e);
  // Without a format the text starts empty and no listener is added, so the bound operation has to
  // fill it, for example through SliderValueText.
  if (format) {
    // The listener lives with the slider and may run when the text is gone, so it holds a Ref and
    // tests it before writing. The format is copied into it, as the parameter ends with this call.
    Ref<Text> text(shown);
    s->AddListener([text, format](float v) {
      if (text) text->text = format(v);
    });
  }
  return s;
}

// Relies on the tree MakeSlider builds: the slider sits on the track, whose parent is the row
// holding "Value". Renaming that child or nesting the track deeper makes this return null, as do a
// null slider and one without a parent.
Text* SliderValueText(Slider* slider) {
  if (!slider || !slider->transform->Parent()) return nullptr;
  Transform* value = slider->transform->Parent()->Find("Value");
  return value ? value->gameObject->GetComponent<Text>() : nullptr;
}

std::pair<Toggle*, Toggle*> MakeChoice(Engine& e, Transform* parent, const char* name, const std::string& label,
                                       Vector2 pos, const std::string& first, const std::string& second, bool firstOn,
                                       Component* target, const char* firstOp, const char* secondOp) {
  constexpr float kLabel = 170.0f;
  GameObject* row = Row(e, parent, name, label, pos, kLabel);
  // The 36 units are the 24 before the first segment and 12 after the second: (540 - 170 - 36) / 2
  // = 167, so the segments span 194 to 361 and 361 to 528.
  const float segment = (kRowWidth - kLabel - 36) / 2;
  Toggle* out[2] = {};
  const std::string* texts[2] = {&first, &second};
  const char* ops[2] = {firstOp, secondOp};
  for (int i = 0; i < 2; ++i) {
    GameObject* seg = e.CreateGameObject(i == 0 ? "First" : "Second", &row->transform);
    Place(seg, {0.0f, 0.5f}, {kLabel + 24 + static_cast<float>(i) * segment, 0}, {segment, kRowHeight});
    auto* back = seg->AddComponent<Image>();
    back->sprite = "rounded";
    back->color = Color{1, 1, 1, 0.12f};
    auto* t = seg->AddComponent<Toggle>();
    t->allowSwitchOff = false;
    Image* lit = Face(e, &seg->transform, "Chosen", {0.5f, 0.5f}, {0, 0}, {0, 0}, kButton);
    lit->GetComponent<UIRect>()->Stretch();
    // Leaves a 4-unit rim of the dim back plate on every side of the lit face: 159 x 88 inside a
    // 167 x 96 segment.
    lit->GetComponent<UIRect>()->SetSizeDelta({-8, -8});
    MakeText(e, &seg->transform, "Label", *texts[i], {0.5f, 0.5f}, {0, 0}, {segment, kRowHeight}, 26,
             TextAnchor::MiddleCenter, Color::white());
    t->graphic = lit;
    // Exactly one of the two starts lit. Nothing here links the toggles afterwards, so keeping
    // them exclusive is up to the bound operations.
    t->SetIsOnWithoutNotify(i == 0 ? firstOn : !firstOn);
    Bind(t->onValueChanged, target, ops[i], e);
    out[i] = t;
  }
  return {out[0], out[1]};
}

Dropdown* MakeDropdown(Engine& e, Transform* parent, const char* name, const std::vector<std::string>& options,
                       Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = Color{0.92f, 0.92f, 0.92f, 1};
  auto* d = go->AddComponent<Dropdown>();
  // The caption starts empty and is attached before the options are added, so the dropdown already
  // has its text when they arrive.
  d->captionText = MakeText(e, &go->transform, "Label", "", {0.5f, 0.5f}, {0, 0}, size, 28, TextAnchor::MiddleCenter,
                            Color{0.1f, 0.05f, 0.05f, 1});
  d->AddOptions(options);
  return d;
}

}  // namespace scenes::ui
