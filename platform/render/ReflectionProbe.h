#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

/// A reflection probe refreshed on demand (the game re-renders it on a timer instead of every frame).
class ReflectionProbe : public Component {
 public:
  /// Cube face edge in texels.
  int resolution = 128;
  /// Strength of the reflections.
  float intensity = 1.0f;
  /// Box of influence around the object, in metres.
  Vector3 size{10, 10, 10};

  void OnEnable() override;
  void OnDisable() override;

  /// Asks for a fresh capture; returns its number (1, 2, ...), or 0 when the probe is not active.
  int RenderProbe();
  /// Captures asked for so far.
  int RenderCount() const { return renders_; }
  /// Frame of the last capture request, -1 before the first.
  long LastRenderFrame() const { return lastFrame_; }

 private:
  int renders_ = 0;
  long lastFrame_ = -1;
};

}  // namespace platform
