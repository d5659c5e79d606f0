#pragma once
#include "platform/core/Engine.h"

namespace platform {
class UIRect;
}
class death_cam;

/// The revival offer's panel (the death camera's adPanel): its bar shrinks as the offer runs out,
/// and on a keyboard Enter accepts the offer and Esc declines it, as its two buttons do.
class AdOfferPanel : public platform::Behaviour {
 public:
  /// The death camera whose offer this is.
  platform::Ref<death_cam> cam;
  /// The bar that shows what is left of the offer.
  platform::Ref<platform::UIRect> bar;
  /// The bar's full width, canvas units.
  float width = 400.0f;
  /// How long the offer stays open, in the death camera's offer time.
  float offerTime = 3.7f;

  void Update() override;
};
