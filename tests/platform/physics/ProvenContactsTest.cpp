#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "flow/DataCatcherController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Bot.h"
#include "scenes/SceneList.h"
#include "scenes/skycity/SkyCity.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

// Every trigger hook a component received, in order, folded into a digest.
struct Deliveries {
  std::uint64_t digest = 1469598103934665603ull;
  long count = 0;
  long ownRootEnters = 0;  // a zombie's zones meeting its own capsule and each other
  void Add(const std::string& s) {
    for (unsigned char ch : s) digest = (digest ^ ch) * 1099511628211ull;
    ++count;
  }
};

Deliveries PlaySkyCity(bool prove, double seconds) {
  Engine engine(EngineConfig{3, {}});
  engine.log.echoLevel = LogLevel::Error;
  scenes::RegisterAll(engine);
  engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = "Hard";
  Physics& physics = engine.Service<Physics>();
  physics.proveContacts = prove;
  Deliveries d;
  physics.deliveryObserver = [&](Hook h, Component& receiver, Collider& other) {
    if (h == Hook::OnTriggerEnter && receiver.transform->Root() == other.transform->Root()) ++d.ownRootEnters;
    d.Add(std::to_string(static_cast<int>(h)) + " " + std::to_string(engine.time.frameCount) + " " +
          receiver.gameObject->name + " " + typeid(receiver).name() + " " + other.gameObject->name + " " +
          std::to_string(other.transform->Position().x));
  };
  engine.LoadScene(scenes::kSkyCity);
  Bot bot(engine, 3);
  for (long f = 0; f < static_cast<long>(seconds * 60.0); ++f) {
    bot.Act();
    engine.Frame(1.0 / 60.0);
  }
  return d;
}

// Pairs proven to keep touching skip the exact test; what reaches components must not change.
TEST(ProvenContacts, ABotGameDeliversTheSameTriggerEventsWithAndWithoutProofs) {
  const Deliveries tested = PlaySkyCity(false, 90.0);
  const Deliveries proven = PlaySkyCity(true, 90.0);
  EXPECT_GT(tested.ownRootEnters, 0) << "the zombies' own pairs must be in play";
  EXPECT_EQ(proven.count, tested.count);
  EXPECT_EQ(proven.ownRootEnters, tested.ownRootEnters);
  EXPECT_EQ(proven.digest, tested.digest);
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
