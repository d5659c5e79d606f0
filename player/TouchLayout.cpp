/*
 * Learns each control's designed geometry once, then derives every placement from that record and
 * never from the current state. Apply picks a kept or designed place per control, shifts it onto
 * the canvas and hands it to Put, which writes it to the rectangles, graphics and joystick. Each
 * control's now holds the last place put, which Current and Changed report.
 */
#include "player/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using namespace platform;

void TouchLayout::Start() {
  Learn();
  Apply(engine->Service<PlayerSettings>().values.layout);
}

void TouchLayout::Learn() {
  // Must run before the first Put: learning again later would take moved and scaled values for the
  // design. While controls is unset the flag stays false, so a later Apply can still learn.
  if (learnt_ || !controls) return;
  learnt_ = true;
  for (Transform* child : controls->transform.Children()) {
    GameObject* go = child->gameObject;
    auto* r = go->GetComponent<UIRect>();
    if (!r) continue;
    Control c;
    c.name = go->name;
    c.rect = r;
    c.position = r->AnchoredPosition();
    c.size = r->SizeDelta();
    c.now = {c.name, c.position.x, c.position.y, 1.0f, 1.0f};
    // Inactive parts are included, so they have the right size when shown later. The control's own
    // rectangle is left out because Put places it separately.
    for (UIRect* inner : go->GetComponentsInChildren<UIRect>(true))
      if (inner != r) c.parts.push_back({inner, inner->AnchoredPosition(), inner->SizeDelta()});
    for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) {
      const auto* t = g->Kind() == GraphicKind::Text ? static_cast<const Text*>(g) : nullptr;
      // A font size of 0 marks a graphic that is not text; Put relies on this before its cast to
      // Text.
      c.tints.push_back({g, g->color.a, t ? t->fontSize : 0});
    }
    if (auto* j = go->GetComponent<OnScreenJoystick>()) c.range = j->joystickRange;
    controls_.push_back(std::move(c));
  }
}

const TouchLayout::Control* TouchLayout::Find(const std::string& name) const {
  for (const Control& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> TouchLayout::Names() const {
  std::vector<std::string> out;
  for (const Control& c : controls_) out.push_back(c.name);
  return out;
}

StoredSettings::Place TouchLayout::Current(const std::string& name) const {
  const Control* c = Find(name);
  // An unknown name gives a place with only the name filled in.
  return c ? c->now : StoredSettings::Place{name};
}

StoredSettings::Place TouchLayout::Default(const std::string& name) const {
  const Control* c = Find(name);
  return c ? StoredSettings::Place{name, c->position.x, c->position.y, 1.0f, 1.0f} : StoredSettings::Place{name};
}

Vector2 TouchLayout::CanvasSize() const {
  const UIRect* r = controls ? controls->GetComponent<UIRect>() : nullptr;
  if (!r) return {};
  const Rect s = r->ScreenRect();
  const float scale = r->CanvasScale();
  return {s.width / scale, s.height / scale};
}

Rect TouchLayout::RectAt(const StoredSettings::Place& place) const {
  const Control* c = Find(place.control);
  if (!c || !c->rect) return {};
  const UIRect& r = *c->rect;
  const Vector2 canvas = CanvasSize();
  const Vector2 size = c->size * place.scale;
  // Anchors on one point (every touch control hangs from a corner or an edge's middle).
  const Vector2 anchor{r.AnchorMin().x * canvas.x, r.AnchorMin().y * canvas.y};
  // The pivot shifts the corner: on a 1920 wide canvas with anchor 1, x -200, pivot 0.5 and width
  // 100, the left edge is 1920 - 200 - 50 = 1670.
  return {anchor.x + place.x - r.Pivot().x * size.x, anchor.y + place.y - r.Pivot().y * size.y, size.x, size.y};
}

void TouchLayout::Put(const StoredSettings::Place& place) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.name == place.control; });
  if (it == controls_.end()) return;
  Control& c = *it;
  c.now = place;
  if (UIRect* r = c.rect.get()) {
    r->SetAnchoredPosition({place.x, place.y});
    r->SetSizeDelta(c.size * place.scale);
  }
  // Scaled from the designed values, so repeated calls do not compound: 2x followed by 1x gives
  // the design back.
  for (const Part& p : c.parts)
    if (UIRect* r = p.rect.get()) {
      r->SetAnchoredPosition(p.position * place.scale);
      r->SetSizeDelta(p.size * place.scale);
    }
  for (const Tint& t : c.tints)
    if (Graphic* g = t.graphic.get()) {
      g->color.a = t.alpha * place.opacity;
      // Labels never go below size 8: 14 at half scale rounds to 7 and becomes 8.
      if (t.fontSize > 0)
        static_cast<Text*>(g)->fontSize = std::max(8, static_cast<int>(std::lround(t.fontSize * place.scale)));
    }
  if (c.range > 0.0f)
    if (auto* j = c.rect->gameObject->GetComponent<OnScreenJoystick>()) j->joystickRange = c.range * place.scale;
}

void TouchLayout::Apply(const std::vector<StoredSettings::Place>& places) {
  Learn();
  const Vector2 canvas = CanvasSize();
  for (const Control& c : controls_) {
    StoredSettings::Place p = Default(c.name);
    // If a name is listed twice, the last entry wins.
    for (const StoredSettings::Place& kept : places)
      if (kept.control == c.name) p = kept;
    // Kept on another screen: pulled back onto this one.
    const Rect r = RectAt(p);
    // Without a canvas size there is nothing to pull back to, and the place is used as it is.
    if (canvas.x > 0.0f && canvas.y > 0.0f) {
      // Adds what sticks out on the left and subtracts what sticks out on the right: a left edge
      // at 1900 with width 100 on a 1920 canvas moves by -80.
      p.x += std::max(0.0f, -r.x) - std::max(0.0f, r.x + r.width - canvas.x);
      p.y += std::max(0.0f, -r.y) - std::max(0.0f, r.y + r.height - canvas.y);
    }
    Put(p);
  }
}

std::vector<StoredSettings::Place> TouchLayout::Changed() const {
  std::vector<StoredSettings::Place> out;
  // A place that Apply pulled back is reported in its shifted form, since Put stored that one.
  for (const Control& c : controls_)
    if (!(c.now == Default(c.name))) out.push_back(c.now);
  return out;
}
