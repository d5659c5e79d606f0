#include "platform/ui/UIRect.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// The nearest UIRect above this object, or null for a root element.
const UIRect* ParentRect(const UIRect& r) {
  for (const Transform* t = r.transform->Parent(); t; t = t->Parent())
    if (const UIRect* p = ExactComponent<UIRect>(*t->gameObject)) return p;
  return nullptr;
}

Rect ScreenArea(Engine& e) {
  const Screen& s = e.Service<Application>().screen;
  return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace

Rect UIRect::Resolve(const Rect& parent, float scale) const {
  const Vector2 region{(anchorMax_.x - anchorMin_.x) * parent.width, (anchorMax_.y - anchorMin_.y) * parent.height};
  const Vector2 regionMin{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
  const Vector2 size{region.x + sizeDelta_.x * scale, region.y + sizeDelta_.y * scale};
  const Vector2 pivotAt{regionMin.x + region.x * pivot_.x + anchoredPosition_.x * scale,
                        regionMin.y + region.y * pivot_.y + anchoredPosition_.y * scale};
  return {pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};
}

float UIRect::CanvasScale() const {
  const Canvas* root = nullptr;
  for (const Transform* t = transform; t; t = t->Parent())
    if (const Canvas* c = ExactComponent<Canvas>(*t->gameObject)) root = c;
  return root ? root->ScaleFactor() : 1.0f;
}

Rect UIRect::ScreenRect() const {
  // A root canvas covers the screen whatever its own values say.
  if (ExactComponent<Canvas>(*gameObject) && !ParentRect(*this)) return ScreenArea(*engine);
  const UIRect* parent = ParentRect(*this);
  const Rect area = parent ? parent->ScreenRect() : ScreenArea(*engine);
  return Resolve(area, CanvasScale());
}

}  // namespace platform
