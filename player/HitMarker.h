#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Image;
}
class Player;

/// The hit marker over the crosshair: a short white cross for every blow that lands, a yellow one
/// for a head hit and a larger red one for a kill. Lives on the player's object; the hit zones call
/// Mark when they pay.
class HitMarker : public platform::Behaviour {
 public:
  enum class Kind { Hit, Head, Kill };
  /// The marker image (hidden between hits).
  platform::Ref<platform::Image> marker;
  /// Edge of the marker at rest, in canvas units.
  float size = 44.0f;
  /// Seconds a hit and a kill stay.
  float hitFor = 0.22f;
  float killFor = 0.45f;
  /// The last marker shown and the time it has left.
  Kind last = Kind::Hit;
  float left = 0.0f;

  void Start() override;
  void Update() override;
  /// Shows a marker (a kill is never covered by a plain hit in the same moment).
  void Show(Kind kind);
  /// Show on the player's own marker, if he carries one.
  static void Mark(const Player* player, Kind kind);

 private:
  void Pose();
};
