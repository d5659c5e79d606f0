#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Text;
}

/// The HUD frame counter "FPS: n" and the application's frame-rate target, which the pause lowers.
class FPSController : public platform::Behaviour {
 public:
  /// Frame-rate target applied at start when positive.
  int TargetFrameRate = 0;
  /// Seconds of one counting interval (real time).
  float updateInterval = 0.5f;
  /// Frames counted in the current interval.
  int fps = 0;
  float timeLeft = 0.0f;
  platform::Ref<platform::Text> text;
  /// The configured target, kept for the end of a pause.
  int fr = 0;

  void Start() override;
  void Update() override;
};
