#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// Something drawn in a UI rectangle. Visible while active and enabled; with raycastTarget it takes
/// pointer hits, so it blocks whatever lies below it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

}  // namespace platform
