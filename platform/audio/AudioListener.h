#pragma once
#include "platform/core/Component.h"

namespace platform {

/// The ears of the scene (usually on the player's camera): 3D sources are panned and faded by their
/// position relative to it. The first one enabled is used.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
