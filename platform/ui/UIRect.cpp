#include "platform/ui/UIRect.h"

#include <typeinfo>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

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
  // The walk doesn't stop at a match, so the outermost canvas wins.
  for (const Transform* t = transform; t; t = t->Parent())
    if (const Canvas* c = ExactComponent<Canvas>(*t->gameObject)) root = c;
  return root ? root->ScaleFactor() : 1.0f;
}

Rect UIRect::ScreenRect() const {
  // One walk up the hierarchy finds the rectangles this one lies in (the first of each object above)
  // and the topmost canvas; they are then resolved from the top down. An element's scale is the
  // topmost canvas's at or above it, and a rectangle on a canvas with none above covers the screen
  // whatever its own values say.
  struct Level {
    const UIRect* rect;
    int depth;
    bool canvas;
  };
  constexpr std::size_t kInPlace = 16;
  Level inPlace[kInPlace];
  std::vector<Level> more;
  std::size_t count = 0;
  auto add = [&](const Level& l) {
    if (count < kInPlace) {
      inPlace[count] = l;
    } else {
      more.push_back(l);
    }
    ++count;
  };
  auto at = [&](std::size_t i) -> const Level& { return i < kInPlace ? inPlace[i] : more[i - kInPlace]; };
  const Canvas* top = nullptr;
  int topDepth = -1;
  int depth = 0;
  for (const Transform* t = transform; t; t = t->Parent(), ++depth) {
    const Canvas* canvas = nullptr;
    const UIRect* rect = depth == 0 ? this : nullptr;
    for (const auto& c : t->gameObject->Components()) {
      const Component& each = *c;
      const std::type_info& type = typeid(each);
      if (!canvas && type == typeid(Canvas)) {
        canvas = static_cast<const Canvas*>(c.get());
      } else if (!rect && type == typeid(UIRect)) {
        rect = static_cast<const UIRect*>(c.get());
      }
    }
    if (canvas) {
      top = canvas;
      topDepth = depth;
    }
    if (rect) add({rect, depth, canvas != nullptr});
  }
  const float topScale = top ? top->ScaleFactor() : 1.0f;
  auto scaleAt = [&](int d) { return topDepth >= d ? topScale : 1.0f; };
  const Level& highest = at(count - 1);
  const Rect screen = ScreenArea(*engine);
  Rect r = highest.canvas ? screen : highest.rect->Resolve(screen, scaleAt(highest.depth));
  for (std::size_t i = count - 1; i-- > 0;) r = at(i).rect->Resolve(r, scaleAt(at(i).depth));
  return r;
}

}  // namespace platform
