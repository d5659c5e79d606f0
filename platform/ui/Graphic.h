#pragma once
#include "platform/ui/UIElement.h"
#include "platform/ui/Color.h"

namespace platform {

/// The concrete kinds of graphic, so drawing needs no casts.
enum class GraphicKind : std::uint8_t { Image, Text };

/// Something drawn in a UI rectangle. Visible while active and enabled; while it is a raycast target
/// it takes pointer hits, so it blocks whatever lies below it.
class Graphic : public UIElement {
 public:
  std::uint8_t Roles() const override { return kGraphic; }
  Color color = Color::white();
  GraphicKind Kind() const { return kind_; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) {
    if (value == raycastTarget_) return;
    raycastTarget_ = value;
    LayoutChanged(kGraphic);
  }

 protected:
  explicit Graphic(GraphicKind kind, bool raycastTarget = true) : raycastTarget_(raycastTarget), kind_(kind) {}

 private:
  bool raycastTarget_;
  GraphicKind kind_;
};

}  // namespace platform
