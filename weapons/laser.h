#pragma once
#include "platform/core/Engine.h"

namespace platform {
class LineRenderer;
}

/// A laser sight: a line from this object along its forward direction to the first surface hit.
class laser : public platform::Behaviour {
 public:
  /// The two-point line on the same object, found at start.
  platform::Ref<platform::LineRenderer> lr;

  void Start() override;
  void Update() override;
};
