#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// Bloom override of a volume: glow around bright pixels.
struct BloomOverride {
  /// Whether the override applies.
  bool active = false;
  /// Strength of the glow.
  float intensity = 1.0f;
  /// Brightness above which pixels glow.
  float threshold = 0.9f;
};

/// Motion-blur override of a volume: smears the picture along camera motion.
struct MotionBlurOverride {
  /// Whether the override applies.
  bool active = false;
  /// Strength of the smear, 0..1.
  float intensity = 0.5f;
};

/// Vignette override of a volume: darkens (or tints) the screen edges, e.g. when hurt.
struct VignetteOverride {
  /// Whether the override applies.
  bool active = false;
  /// Strength at the edges, 0..1.
  float intensity = 0.45f;
  /// Colour the edges turn to.
  Color color = Color::black();
};

/// A global post-processing volume: its overrides apply to every camera, scaled by weight.
class PostProcessVolume : public Component {
 public:
  /// Blend factor of the whole volume, 0..1.
  float weight = 1.0f;
  /// Higher priority volumes are listed first when several apply.
  float priority = 0.0f;
  /// Bloom override.
  BloomOverride bloom;
  /// Motion-blur override.
  MotionBlurOverride motionBlur;
  /// Vignette override.
  VignetteOverride vignette;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
