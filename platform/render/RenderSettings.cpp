/*
 * Turns the global switches, the selected quality level and per-camera or per-light settings into
 * the answers drawing needs: shadows, sample counts and fog. Shadow and anti-aliasing decisions
 * read the level through Quality, so a level change takes effect at the next query.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace platform {

RenderSettings::RenderSettings(Engine&) {
  qualityLevels.push_back({"Normal", true, 2048, 45.0f, 4});
  qualityLevels.push_back({"Low", false, 1024, 25.0f, 0});
}

void RenderSettings::SetQualityLevel(int level) {
  if (level >= 0 && level < static_cast<int>(qualityLevels.size())) quality_ = level;
}

const QualityLevel& RenderSettings::Quality() const {
  static const QualityLevel fallback{"Default"};
  // Checked again on reading, because the public list may have shrunk since the level was
  // selected.
  if (quality_ >= static_cast<int>(qualityLevels.size())) return fallback;
  return qualityLevels[static_cast<std::size_t>(quality_)];
}

std::vector<std::string> RenderSettings::QualityNames() const {
  std::vector<std::string> out;
  for (const auto& q : qualityLevels) out.push_back(q.name);
  return out;
}

bool RenderSettings::ShadowsActive(const Camera& camera, const Light& light) const {
  return shadows && Quality().shadows && camera.renderShadows && light.shadows != LightShadows::None &&
         light.intensity > 0.0f && light.IsActiveAndEnabled();
}

int RenderSettings::AntiAliasingSamples(const Camera& camera) const {
  return camera.antialiasing == AntialiasingMode::None ? 0 : Quality().antiAliasingSamples;
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1.0f;
  float d = distance < 0.0f ? 0.0f : distance;
  switch (fogMode) {
    case FogMode::Linear:
      // An empty or reversed range would divide by zero or flip the ramp, so fog becomes a hard
      // step at the start distance.
      if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.0f : 0.0f;
      // With start 20 and end 150, a distance of 85 gives 65 / 130 = 0.5.
      return Mathf::Clamp01((fogEndDistance - d) / (fogEndDistance - fogStartDistance));
    case FogMode::Exponential: return Mathf::Clamp01(std::exp(-fogDensity * d));
    // At density 0.012 and 100 m the exponent is -(1.2 * 1.2) = -1.44, a factor of about 0.24.
    case FogMode::ExponentialSquared: return Mathf::Clamp01(std::exp(-(fogDensity * d) * (fogDensity * d)));
  }
  return 1.0f;
}

}  // namespace platform
