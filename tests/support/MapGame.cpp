/*
 * Plays a loaded map through touches, keys and frames of 0.02 s. The constructor sets up the
 * services before it loads the map, then finds the player; the input helpers feed an event and
 * step frames themselves, so a caller can check the result straight away.
 */
#include "tests/support/MapGame.h"

#include <gtest/gtest.h>

#include "platform/ads/Adverts.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/app/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"
#include "scenes/SceneList.h"

using namespace platform;

namespace testing_support {

MapGame::MapGame(const char* map, bool canQuit, bool noAdverts) {
  e.log.sink = [](const LogLine&) {};
  e.Service<Application>().canQuit = canQuit;
  if (noAdverts) e.Service<Adverts>().Use<OfflineAdService>().failEveryLoad = true;
  scenes::RegisterAll(e);
  e.LoadScene(map);
  Steps(60);  // the adverts load
  player = e.FindObjectOfType<Player>();
}

void MapGame::Steps(int n) {
  for (int i = 0; i < n; ++i) e.Frame(0.02);
}

int MapGame::StepsUntil(const std::function<bool()>& pred, int max) {
  for (int i = 1; i <= max; ++i) {
    // The frame runs before pred is asked, so a condition that already holds returns 1, not 0.
    e.Frame(0.02);
    if (pred()) return i;
  }
  return -1;
}

Vector2 MapGame::At(const GameObject* go) const { return go->GetComponent<UIRect>()->ScreenRect().center(); }

Vector2 MapGame::At(const char* name) {
  GameObject* go = e.Find(name);
  // ASSERT_NE needs a void function, so a missing object is recorded as a failure and the origin
  // comes back.
  EXPECT_NE(go, nullptr) << name;
  return go ? At(go) : Vector2{};
}

void MapGame::Tap(Vector2 at) {
  in.FeedTouch(0, TouchAction::Down, at);
  // A frame between down and up keeps press and release in separate frames.
  Steps(1);
  in.FeedTouch(0, TouchAction::Up, at);
  Steps(1);
}

void MapGame::Tap(const char* name) {
  GameObject* go = e.Find(name);
  ASSERT_NE(go, nullptr) << name;
  Tap(At(go));
}

void MapGame::Key(KeyCode k) {
  in.FeedKey(k, true);
  Steps(1);
  in.FeedKey(k, false);
  Steps(1);
}

void MapGame::StandIn(const Component* station) {
  const auto* box = station->gameObject->GetComponent<BoxCollider>();
  Vector3 c = station->gameObject->transform.TransformPoint(box->Center());
  // The box centre gives x and z; the height is the station's own, not mid-box.
  c.y = station->gameObject->transform.Position().y;
  player->gameObject->transform.SetPosition(c);
  e.Service<Physics>().SyncTransforms();
  Steps(3);
}

}  // namespace testing_support
