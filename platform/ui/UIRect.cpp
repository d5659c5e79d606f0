/*
 * Turns anchors, pivot and offsets into pixel rectangles. ScreenRect recurses through the nearest
 * ancestors that have a UIRect, starting from the screen area, and Resolve places each level
 * inside the one above at the root canvas's scale.
 */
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
  const Vector2 region{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
  const Vector2 regionMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  const Vector2 size{region.x + sizeDelta.x * scale, region.y + sizeDelta.y * scale};
  // With a parent 200 wide at x 0, both anchors and the pivot at 0.5, sizeDelta 100 and scale 2,
  // the region is 0 wide at 100 and the size is 200, so the left edge lands at 0.
  const Vector2 pivotAt{regionMin.x + region.x * pivot.x + anchoredPosition.x * scale,
                        regionMin.y + region.y * pivot.y + anchoredPosition.y * scale};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

float UIRect::CanvasScale() const {
  const Canvas* root = nullptr;
  // The walk doesn't stop at a match, so the outermost canvas wins.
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
