#pragma once
#include "platform/ui/UIElement.h"
#include "platform/ui/Color.h"

namespace platform {

/// Something drawn in a UI rectangle. Visible while active and enabled; with raycastTarget it takes
/// pointer hits, so it blocks whatever lies below it.
/// The concrete kinds of graphic, so drawing needs no casts.
enum class GraphicKind : std::uint8_t { Image, Text };

class Graphic : public UIElement {
 public:
  std::uint8_t Roles() const override { return kGraphic; }
  Color color = Color::white();
  bool raycastTarget = true;
  GraphicKind Kind() const { return kind_; }

 protected:
  explicit Graphic(GraphicKind kind) : kind_(kind) {}

 private:
  GraphicKind kind_;
};

}  // namespace platform
