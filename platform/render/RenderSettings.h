#pragma once
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/ui/Color.h"

namespace platform {

class Camera;
class Engine;
class Light;

/// What one quality level allows the front end to spend.
struct QualityLevel {
  /// Name shown in settings.
  std::string name;
  /// Sun shadows at all.
  bool shadows = true;
  /// Shadow map edge in texels.
  int shadowResolution = 2048;
  /// Metres in front of the camera that receive shadows.
  float shadowDistance = 45.0f;
  /// Multisample count used when a camera asks for anti-aliasing (0 = none).
  int antiAliasingSamples = 4;
};

/// How fog thickens with distance.
enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Global look of the world and the quality switches the pause menu changes live.
class RenderSettings : public Subsystem {
 public:
  /// Made by Engine::Service, with the levels "Normal" and "Low".
  explicit RenderSettings(Engine& engine);

  /// Light that reaches every surface.
  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  /// Distance fog on or off.
  bool fog = true;
  /// How fog thickens.
  FogMode fogMode = FogMode::ExponentialSquared;
  /// Colour far surfaces fade to.
  Color fogColor{0.55f, 0.6f, 0.68f, 1.0f};
  /// Density of the exponential modes, per metre.
  float fogDensity = 0.012f;
  /// Where linear fog starts, metres.
  float fogStartDistance = 20.0f;
  /// Where linear fog is complete, metres.
  float fogEndDistance = 150.0f;
  /// Sky colour behind everything for cameras that clear to the sky.
  Color skyColor{0.48f, 0.62f, 0.82f, 1.0f};
  /// Real-time shadow switch over every light and camera.
  bool shadows = true;
  /// Resolution factor of the 3D view (1 = native); the front end clamps it to [0.25, 2].
  float renderScale = 1.0f;
  /// Set once the player (or the command line) has chosen the render scale: a front end that
  /// chooses it by itself (the web page, from the pixel ratio and the frame time) then leaves it.
  bool renderScaleChosen = false;
  /// Quality levels, best first; the game's level 0 is "Normal" and level 1 "Low".
  std::vector<QualityLevel> qualityLevels;

  /// Index of the quality level in force.
  int GetQualityLevel() const { return quality_; }
  /// Selects a quality level; indices outside the list are ignored.
  void SetQualityLevel(int level);
  /// The level in force (a default level if the list was emptied).
  const QualityLevel& Quality() const;
  /// Names of the quality levels, in order.
  std::vector<std::string> QualityNames() const;

  /// Whether the light casts a shadow map for this camera: the global switch, the quality level,
  /// the camera's shadow rendering and the light's own shadow type must all allow it.
  bool ShadowsActive(const Camera& camera, const Light& light) const;
  /// Multisample count for a camera: none unless it asks for anti-aliasing, else the quality level's.
  int AntiAliasingSamples(const Camera& camera) const;
  /// Fog factor at a distance, 1 = no fog, 0 = only fog.
  float FogFactor(float distance) const;

 private:
  int quality_ = 0;
};

}  // namespace platform
