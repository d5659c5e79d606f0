#pragma once
#include <functional>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

class Player;

namespace testing_support {

/// A map as the game builds it, played one physics step a frame with the player's own controls.
struct MapGame {
  platform::Engine e;
  platform::Input& in = e.Service<platform::Input>();
  Player* player = nullptr;

  /// canQuit: the desktop (true) or the browser; noAdverts: every advert load fails.
  explicit MapGame(const char* map, bool canQuit = true, bool noAdverts = false);
  void Steps(int n);
  /// Steps until pred holds; returns the number of steps taken, or -1 after max.
  int StepsUntil(const std::function<bool()>& pred, int max);
  /// The centre of a control on the screen.
  platform::Vector2 At(const platform::GameObject* go) const;
  platform::Vector2 At(const char* name);
  void Tap(platform::Vector2 at);
  void Tap(const char* name);
  void Key(platform::KeyCode k);
  /// Walks into a station's trigger volume.
  void StandIn(const platform::Component* station);
};

}  // namespace testing_support
