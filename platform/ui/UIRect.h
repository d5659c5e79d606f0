#pragma once
#include <cstring>

#include "platform/ui/UIElement.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

/// The rectangle of a UI element, placed inside its parent's rectangle (or the screen for a root).
///
/// Values are in canvas units (pixels times the canvas scale factor). The anchors pick a region of the
/// parent in fractions (0..1); the element's size is that region plus sizeDelta, and its pivot (a
/// fraction of its own size) sits at the region's pivot point plus anchoredPosition. The transform's
/// scale and rotation play no part in UI layout. The values are set through setters so that the UI's
/// kept layout lays out again only what moved.
class UIRect final : public UIElement {
 public:
  std::uint8_t Roles() const override { return kRect; }

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
  void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
  /// Both anchors at one point.
  void SetAnchors(Vector2 v) {
    Set(anchorMin_, v);
    Set(anchorMax_, v);
  }
  void SetPivot(Vector2 v) { Set(pivot_, v); }
  void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
  void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }

  /// Anchors the element to fill its parent exactly.
  void Stretch() {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetAnchoredPosition({});
    SetSizeDelta({});
  }

  /// This element's rectangle inside a parent rectangle (pixels) at a canvas scale factor.
  Rect Resolve(const Rect& parent, float scale) const;
  /// The element's rectangle on the screen, in pixels (walks up to the root canvas).
  Rect ScreenRect() const;
  /// Scale factor of the root canvas above this element (1 without one).
  float CanvasScale() const;

 private:
  // Any change counts, however small (Vector2's == allows for rounding).
  void Set(Vector2& field, Vector2 v) {
    const bool same = std::memcmp(&field, &v, sizeof v) == 0;
    field = v;
    if (!same) LayoutChanged(kRect);
  }

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
