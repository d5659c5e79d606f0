#pragma once
#include "platform/core/Engine.h"

/// Where blood sprays, it lands: on start, a mark (a copy of decal) is laid on the level surface the
/// spray falls on, straight below within reach, or failing that on a wall close behind the wound.
/// On the blood and impact templates, beside their particle spray.
class BloodSplat : public platform::Behaviour {
 public:
  /// The mark laid on the surface (a decal template).
  platform::Ref<platform::GameObject> decal;
  /// How far below a floor is looked for, and how far ahead a wall.
  float dropReach = 3.0f;
  float wallReach = 1.2f;

  void Start() override;

 private:
  bool Lay(platform::Vector3 from, platform::Vector3 direction, float reach);
};
