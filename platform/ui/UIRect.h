#pragma once
#include "platform/ui/UIElement.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

/// The rectangle of a UI element, placed inside its parent's rectangle (or the screen for a root).
///
/// Values are in canvas units (pixels times the canvas scale factor). The anchors pick a region of the
/// parent in fractions (0..1); the element's size is that region plus sizeDelta, and its pivot (a
/// fraction of its own size) sits at the region's pivot point plus anchoredPosition. The transform's
/// scale and rotation play no part in UI layout.
class UIRect final : public UIElement {
 public:
  std::uint8_t Roles() const override { return kRect; }
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  /// Anchors the element to fill its parent exactly.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
  }

  /// This element's rectangle inside a parent rectangle (pixels) at a canvas scale factor.
  Rect Resolve(const Rect& parent, float scale) const;
  /// The element's rectangle on the screen, in pixels (walks up to the root canvas).
  Rect ScreenRect() const;
  /// Scale factor of the root canvas above this element (1 without one).
  float CanvasScale() const;
};

}  // namespace platform
