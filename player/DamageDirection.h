#pragma once
#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Image;
}
class Player;

/// Shows where a blow came from: a red arc round the crosshair on the side of the source (ahead at
/// the top, behind at the bottom), fading over about a second and following the source as the player
/// turns. Eight arc images, one per 45 degrees; a source between two lights both. Lives on the
/// player's object; the zombie's bite and the blasts call From.
class DamageDirection : public platform::Behaviour {
 public:
  static constexpr std::size_t kArcs = 8;
  /// Arc images: [0] ahead, then clockwise as seen from above (right, behind, left at 2, 4, 6).
  std::array<platform::Ref<platform::Image>, kArcs> arcs;
  /// Seconds an arc takes to fade.
  float fadeTime = 1.0f;

  void Update() override;
  /// The player's death (his object hidden) ends the blows: none shows over the revival.
  void OnDisable() override;
  /// A blow from a point in the world.
  void Hurt(platform::Vector3 source);
  /// Hurt on the player's own indicator, if he carries one.
  static void From(const Player* player, platform::Vector3 source);
  /// The brightness of one arc now (0..1).
  float Strength(std::size_t arc) const;

 private:
  void Paint();
  struct Blow {
    platform::Vector3 source;
    float age;
  };
  std::vector<Blow> blows_;
};
