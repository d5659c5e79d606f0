#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

/// Root of a UI tree drawn over the scene. Canvases with a higher sortingOrder are drawn (and hit)
/// above lower ones; inside a canvas, later siblings are above earlier ones. A canvas placed under
/// another UI element lays out as an ordinary element of its parent's tree.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  /// Scale with the screen size from referenceResolution instead of using scaleFactor.
  bool scaleWithScreenSize = false;
  /// Resolution the layout was designed for (when scaling with the screen).
  Vector2 referenceResolution{1280.0f, 720.0f};
  /// 0 follows the screen width, 1 the height, between blends them (logarithmically).
  float matchWidthOrHeight = 0.0f;
  /// When scaling with the screen, follow the screen's shorter side against the reference's shorter
  /// side instead (matchWidthOrHeight is then unused): a layout built from the corners in a square of
  /// that side fits upright, square and wide screens alike.
  bool matchShorterSide = false;
  /// Constant scale when not scaling with the screen.
  float scaleFactor = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

  /// Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  /// Whether no other canvas lies above this one.
  bool IsRoot() const;
};

}  // namespace platform
