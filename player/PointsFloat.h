#pragma once
#include <array>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace platform {
class Text;
}
class Player;

/// The points the player earns float up from the points counter ("+10", "+130") and fade. Watches
/// the record's points: a rise starts a floating figure, and the rises that follow while it is young
/// add to it (a burst of hits and its kill read "+130", not a pile of figures over each other), so
/// figures start at least mergeFor apart and never overlap as they rise. Spending shows nothing.
class PointsFloat : public platform::Behaviour {
 public:
  static constexpr std::size_t kSlots = 4;
  /// The player whose points are watched.
  platform::Ref<Player> player;
  /// The floating texts, used in turn; hidden while idle.
  std::array<platform::Ref<platform::Text>, kSlots> slots;
  /// Where a figure starts (canvas units, anchored like the slots) and how far it rises.
  platform::Vector2 origin;
  float rise = 70.0f;
  /// Seconds a figure floats.
  float lifetime = 1.0f;
  /// Seconds a figure takes further gains: by then it has risen more than its own height.
  float mergeFor = 0.6f;

  void Start() override;
  void Update() override;

 private:
  int seen_ = 0;
  std::size_t next_ = 0;
  std::array<float, kSlots> age_{};
  std::array<int, kSlots> total_{};
};
