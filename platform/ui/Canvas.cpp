/*
 * Registers the canvas with the UI system while it is enabled and works out its scale from the
 * screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Canvas::OnEnable() { engine->Service<UISystem>().Register(this); }

void Canvas::OnDisable() {
  if (UISystem* ui = engine->FindService<UISystem>()) ui->Unregister(this);
}

float Canvas::ScaleFactor() const {
  if (!scaleWithScreenSize) return scaleFactor;
  const Screen& s = engine->Service<Application>().screen;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || s.width <= 0 || s.height <= 0) return 1.0f;
  if (matchShorterSide)
    return static_cast<float>(std::min(s.width, s.height)) / std::min(referenceResolution.x, referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: at match 0.5, a screen twice as wide and
  // half as high as the reference gives w = 1, h = -1 and scale 1, where a plain average of 2 and
  // 0.5 would give 1.25.
  const float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

// Walks the whole parent chain, so a canvas nested several levels down is found as well.
bool Canvas::IsRoot() const {
  for (const Transform* t = transform->Parent(); t; t = t->Parent())
    if (ExactComponent<Canvas>(*t->gameObject)) return false;
  return true;
}

}  // namespace platform
