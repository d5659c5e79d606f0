#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/runner/GameState.h"
#include "flow/DataCatcherController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "bot/Bot.h"
#include "scenes/SceneList.h"
#include "scenes/skycity/SkyCity.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "zombies/GetDamage.h"

// The runner's own state digest; the test program does not link the runner.
#include "app/runner/GameState.cpp"  // NOLINT(bugprone-suspicious-include)

namespace platform::testing {
namespace {

// Every trigger hook a component received, in order, folded into a digest.
struct Deliveries {
  std::uint64_t digest = 1469598103934665603ull;
  long count = 0;
  long ownRootEnters = 0;  // a zombie's zones meeting its own capsule and each other
  long zoneBlows = 0;      // knives and blasts reaching a zombie's hit zone
  std::uint64_t stateHash = 0;
  void Add(const std::string& s) {
    for (unsigned char ch : s) digest = (digest ^ ch) * 1099511628211ull;
    ++count;
  }
};

struct Play {
  bool prove = true;
  bool filter = true;
  bool recordAll = false;  // also the events the receiver's TriggerTags leaves out
  double seconds = 90.0;
  unsigned seed = 3;
  const char* difficulty = "Hard";
};

// A bot game on the city map the way the headless runner plays it. With filter off every hook is
// delivered, and only those the receiver's TriggerTags accepts are recorded: what handlers act on.
Deliveries PlaySkyCity(const Play& play) {
  Engine engine(EngineConfig{play.seed, {}});
  engine.log.echoLevel = LogLevel::Error;
  scenes::RegisterAll(engine);
  engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = play.difficulty;
  Physics& physics = engine.Service<Physics>();
  physics.proveContacts = play.prove;
  physics.filterTriggers = play.filter;
  Deliveries d;
  physics.deliveryObserver = [&](Hook h, Component& receiver, Collider& other) {
    const TagFilter* wants = receiver.TriggerTags();
    if (!play.recordAll && wants && !wants->Accepts(other.gameObject->Tag())) return;
    if (h == Hook::OnTriggerEnter && receiver.transform->Root() == other.transform->Root()) ++d.ownRootEnters;
    if (dynamic_cast<GetDamage*>(&receiver)) ++d.zoneBlows;
    d.Add(std::to_string(static_cast<int>(h)) + " " + std::to_string(engine.time.frameCount) + " " +
          receiver.gameObject->name + " " + typeid(receiver).name() + " " + other.gameObject->name + " " +
          std::to_string(other.transform->Position().x));
  };
  engine.LoadScene(scenes::kSkyCity);
  Bot bot(engine, play.seed);
  for (long f = 0; f < static_cast<long>(play.seconds * 60.0); ++f) {
    bot.Act();
    engine.Frame(1.0 / 60.0);
  }
  d.stateHash = runner::StateHash(engine);
  return d;
}

// Pairs proven to keep touching skip the exact test; what reaches components must not change.
TEST(ProvenContacts, ABotGameDeliversTheSameTriggerEventsWithAndWithoutProofs) {
  const Deliveries tested = PlaySkyCity({.prove = false, .filter = false, .recordAll = true});
  const Deliveries proven = PlaySkyCity({.prove = true, .filter = false, .recordAll = true});
  EXPECT_GT(tested.ownRootEnters, 0) << "the zombies' own pairs must be in play";
  EXPECT_EQ(proven.count, tested.count);
  EXPECT_EQ(proven.ownRootEnters, tested.ownRootEnters);
  EXPECT_EQ(proven.digest, tested.digest);
}

// Declared trigger filters drop the pairs nobody wants (a zombie's own colliders) and the events a
// handler ignores; every event a handler acts on arrives as before, in the same order, and the
// game ends in the same state.
TEST(TriggerFilters, BotGamesDeliverWhatHandlersActOnAndEndInTheSameState) {
  const Play plays[] = {{.seconds = 90.0, .seed = 3, .difficulty = "Hard"},
                        {.seconds = 120.0, .seed = 11, .difficulty = "Medium"},
                        {.seconds = 120.0, .seed = 29, .difficulty = "Easy"}};
  long blows = 0;
  for (const Play& p : plays) {
    Play off = p;
    off.filter = false;
    const Deliveries all = PlaySkyCity(off);
    const Deliveries filtered = PlaySkyCity(p);
    const std::string name = std::string(p.difficulty) + " seed " + std::to_string(p.seed);
    EXPECT_GT(all.count, 0) << name;
    EXPECT_EQ(filtered.count, all.count) << name;
    EXPECT_EQ(filtered.digest, all.digest) << name;
    EXPECT_EQ(filtered.zoneBlows, all.zoneBlows) << name;
    EXPECT_EQ(filtered.stateHash, all.stateHash) << name;
    blows += filtered.zoneBlows;
  }
  EXPECT_GT(blows, 0) << "knives or blasts must reach the zones";
}

// A proof lasts only while the pair moves less than its margin: a sphere drifting out of a box
// (and a capsule out of a sphere) parts on the step the exact test says so, with or without proofs.
TEST(ProvenContacts, PairsThatDriftApartExitOnTheSameStep) {
  struct Case {
    const char* name;
    bool boxZone;
  } cases[] = {{"sphere in a box", true}, {"sphere on a sphere", false}};
  for (const Case& c : cases) {
    auto exitStep = [&](bool prove) {
      PhysicsFixture f;
      f.physics.proveContacts = prove;
      GameObject* zone = c.boxZone ? f.Box("Zone", {0, 0, 0}, {2, 2, 2}, true) : f.Sphere("Zone", {0, 0, 0}, 1.0f, true);
      std::vector<std::string> log;
      zone->AddComponent<TriggerProbe>()->log = &log;
      GameObject* ball = f.Sphere("Ball", {0, 0, 0}, 0.5f);
      int step = 0;
      for (; step < 400; ++step) {
        ball->transform.SetPosition({0.004f * static_cast<float>(step), 0.001f * static_cast<float>(step), 0});
        ball->transform.SetRotation(Quaternion::Euler({0, 3.0f * static_cast<float>(step), 0}));
        f.Steps(1);
        if (!log.empty() && log.back().find(".Exit:") != std::string::npos) break;
      }
      return step;
    };
    const int tested = exitStep(false);
    EXPECT_LT(tested, 400) << c.name;
    EXPECT_EQ(exitStep(true), tested) << c.name;
  }
}

}  // namespace
}  // namespace platform::testing
