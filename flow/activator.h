#pragma once
#include "platform/core/Engine.h"

class GoogleAds;

/// In the menu scene: after a start-up delay shows an object and connects the advertising
/// controller to the menu, so that showing the interstitial also starts the chosen map.
class activator : public platform::Behaviour {
 public:
  /// The scene's advertising controller.
  platform::Ref<GoogleAds> ad;
  /// Shown from 4 s on.
  platform::Ref<platform::GameObject> go;
  /// Seconds since the component started.
  float time = 0.0f;

  /// Shows go from 4 s and looks the menu up from 6 s, on every frame from then on.
  void Update() override;
};
