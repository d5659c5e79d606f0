#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

struct TriggerScene : PhysicsFixture {
  Log log;
  GameObject* shop = nullptr;
  GameObject* player = nullptr;
  TriggerScene() {
    shop = Box("Shop", {0, 0, 0}, {2, 2, 2}, true);
    shop->AddComponent<TriggerProbe>()->log = &log;
    player = Sphere("Player", {5, 0, 0}, 0.5f);
    player->AddComponent<TriggerProbe>()->log = &log;
    Steps(1);
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

TEST(Triggers, EnterOnceStayEachStepExitOnLeaving) {
  TriggerScene s;
  EXPECT_TRUE(s.Take().empty());
  s.player->transform.SetPosition({1.2f, 0, 0});
  s.Steps(1);
  EXPECT_EQ(s.Take(), (Log{"Shop.Enter:Player", "Player.Enter:Shop"}));
  s.Steps(3);
  EXPECT_EQ(s.Take(), (Log{"Shop.Stay:Player", "Player.Stay:Shop", "Shop.Stay:Player", "Player.Stay:Shop",
                           "Shop.Stay:Player", "Player.Stay:Shop"}));
  EXPECT_EQ(s.physics.TriggerPairCount(), 1u);
  s.player->transform.SetPosition({1.6f, 0, 0});  // just clear of the box
  s.Steps(2);
  EXPECT_EQ(s.Take(), (Log{"Shop.Exit:Player", "Player.Exit:Shop"}));
}

TEST(Triggers, RestingPairsStayUntilAShapeOrAParentChanges) {
  // Nothing moves for a while: the pair keeps its contact, and a change of size, or a parent
  // moving the collider along, is still seen.
  TriggerScene s;
  GameObject* rack = s.engine.CreateGameObject("Rack");
  s.player->transform.SetParent(&rack->transform);
  s.player->transform.SetPosition({1.2f, 0, 0});
  s.Steps(1);
  EXPECT_EQ(s.Take(), (Log{"Shop.Enter:Player", "Player.Enter:Shop"}));
  s.Steps(20);
  EXPECT_EQ(s.Take().size(), 40u);
  s.player->GetComponent<SphereCollider>()->SetRadius(0.1f);  // 1.1 .. 1.3: clear of the box
  s.Steps(1);
  EXPECT_EQ(s.Take(), (Log{"Shop.Exit:Player", "Player.Exit:Shop"}));
  s.player->GetComponent<SphereCollider>()->SetRadius(0.5f);
  s.Steps(1);
  EXPECT_EQ(s.Take(), (Log{"Shop.Enter:Player", "Player.Enter:Shop"}));
  rack->transform.SetPosition({0, 5, 0});
  s.Steps(1);
  EXPECT_EQ(s.Take(), (Log{"Shop.Exit:Player", "Player.Exit:Shop"}));
}

TEST(Triggers, ContactsEndWhenAColliderGoesAway) {
  // Who hears the exit: the other side always; the collider's own object only while it stays
  // active; an object being removed never (it is still there, silent, for the rest of its frame).
  enum class How { DisableCollider, DeactivateObject, RemoveObject };
  struct Case {
    How how;
    bool onShop;  // act on the shop (the trigger) or on the player
    Log expected;
  } cases[] = {
      {How::DisableCollider, false, {"Shop.Exit:Player", "Player.Exit:Shop"}},
      {How::DisableCollider, true, {"Player.Exit:Shop", "Shop.Exit:Player"}},
      {How::DeactivateObject, false, {"Shop.Exit:Player"}},
      {How::DeactivateObject, true, {"Player.Exit:Shop"}},
      {How::RemoveObject, false, {"Shop.Stay:Player", "Shop.Exit:Player"}},
      {How::RemoveObject, true, {"Player.Stay:Shop", "Player.Exit:Shop"}},
  };
  for (const Case& c : cases) {
    TriggerScene s;
    s.player->transform.SetPosition({0.5f, 0, 0});
    s.Steps(2);
    s.Take();
    GameObject* target = c.onShop ? s.shop : s.player;
    switch (c.how) {
      case How::DisableCollider: target->GetComponent<Collider>()->SetEnabled(false); break;
      case How::DeactivateObject: target->SetActive(false); break;
      case How::RemoveObject: s.engine.Destroy(target); break;
    }
    s.Steps(3);  // removal happens at the end of the frame; nothing further arrives
    EXPECT_EQ(s.Take(), c.expected) << static_cast<int>(c.how) << " " << c.onShop;
    EXPECT_EQ(s.physics.TriggerPairCount(), 0u);
  }
}

TEST(Triggers, ReenablingStartsANewContact) {
  TriggerScene s;
  s.player->transform.SetPosition({0.5f, 0, 0});
  s.Steps(1);
  s.shop->GetComponent<Collider>()->SetEnabled(false);
  s.Take();
  s.shop->GetComponent<Collider>()->SetEnabled(true);
  s.Steps(1);
  // The shop registered again, after the player, so the player hears first now.
  EXPECT_EQ(s.Take(), (Log{"Player.Enter:Shop", "Shop.Enter:Player"}));
}

TEST(Triggers, PairsNeedATriggerAndCollidingLayers) {
  PhysicsFixture f;
  Log log;
  auto probe = [&](GameObject* go) {
    go->AddComponent<TriggerProbe>()->log = &log;
    return go;
  };
  probe(f.Box("SolidA", {0, 0, 0}, {2, 2, 2}));
  probe(f.Box("SolidB", {0.5f, 0, 0}, {2, 2, 2}));                    // solid on solid: nothing
  probe(f.Sphere("Knife", {10, 0, 0}, 0.3f, true));                    // trigger on trigger: events
  probe(f.Box("Zone", {10.2f, 0, 0}, {1, 1, 1}, true));
  probe(f.Box("Blast", {20, 0, 0}, {2, 2, 2}, true));                  // static trigger on level: events
  probe(f.Box("Floor", {20, -1, 0}, {4, 1, 4}));
  probe(f.Box("Limb", {30, 0, 0}, {1, 1, 1}, false, Layers::Ragdoll));  // ignored layers: nothing
  probe(f.Box("PlayerZone", {30, 0, 0}, {2, 2, 2}, true, Layers::Player));
  f.physics.IgnoreLayerCollision(Layers::Ragdoll, Layers::Player);
  f.Steps(1);
  EXPECT_EQ(log, (Log{"Knife.Enter:Zone", "Zone.Enter:Knife", "Blast.Enter:Floor", "Floor.Enter:Blast"}));
  EXPECT_TRUE(f.physics.GetIgnoreLayerCollision(Layers::Player, Layers::Ragdoll));
  log.clear();
  f.physics.IgnoreLayerCollision(Layers::Ragdoll, Layers::Player, false);
  f.Steps(1);
  EXPECT_EQ(log, (Log{"Knife.Stay:Zone", "Zone.Stay:Knife", "Blast.Stay:Floor", "Floor.Stay:Blast",
                      "Limb.Enter:PlayerZone", "PlayerZone.Enter:Limb"}));
}

// Turns its own object off on the first contact, as a projectile does when it explodes.
class HideOnEnter : public Component {
 public:
  Log* log = nullptr;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(gameObject->name + ".Enter:" + other.gameObject->name);
    gameObject->SetActive(false);
  }
};

TEST(Triggers, AHandlerThatHidesItsObjectStopsFurtherEvents) {
  PhysicsFixture f;
  Log log;
  GameObject* shell = f.Sphere("Shell", {0, 0, 0}, 0.2f, true);
  shell->AddComponent<HideOnEnter>()->log = &log;
  shell->AddComponent<Rigidbody>()->useGravity = false;
  f.Box("Wall", {0, 0, 0.25f}, {4, 4, 0.2f})->AddComponent<TriggerProbe>()->log = &log;
  f.Box("Zombie", {0, 0, 0.3f}, {0.3f, 0.3f, 0.3f})->AddComponent<TriggerProbe>()->log = &log;
  f.Steps(1);
  // The wall pairs first; it never heard enter, so it hears no exit, and the zombie hears nothing.
  EXPECT_EQ(log, (Log{"Shell.Enter:Wall"}));
  f.Steps(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST(Triggers, ControllerTakesPartAndMovedObjectsAreSeen) {
  PhysicsFixture f;
  Log log;
  f.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* gate = f.Box("Gate", {0, 1.1f, 5}, {4, 2, 2}, true);
  gate->AddComponent<TriggerProbe>()->log = &log;
  GameObject* player = f.engine.CreateGameObject("Player");
  player->SetTag("Player");
  auto* cc = player->AddComponent<CharacterController>();
  cc->SetCenter({0, 1, 0});
  for (int i = 0; i < 50; ++i) {
    cc->Move({0, -0.1f, 0.2f});
    f.Steps(1);
  }
  EXPECT_GT(player->transform.Position().z, 9.0f);  // the trigger did not block it
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "Gate.Enter:Player");
  EXPECT_EQ(log.back(), "Gate.Exit:Player");
}

TEST(Triggers, ExactShapeOverlapDecidesThePair) {
  // Each pair's bounds overlap; only the shapes say whether they touch.
  enum Kind { Sphere, Box, Capsule };
  struct Case {
    const char* name;
    Kind a;
    Vector3 aPos, aEuler;
    Kind b;
    Vector3 bPos, bEuler;
    bool touch;
  } cases[] = {
      {"sphere off a box corner", Sphere, {1.4f, 1.4f, 0}, {}, Box, {0, 0, 0}, {}, false},
      {"sphere on a box face", Sphere, {1.4f, 0, 0}, {}, Box, {0, 0, 0}, {}, true},
      {"turned boxes apart", Box, {0, 0, 0}, {0, 45, 0}, Box, {1.5f, 0, 1.5f}, {0, 45, 0}, false},
      {"turned boxes edge on", Box, {0, 0, 0}, {0, 45, 0}, Box, {1.6f, 0, 0}, {}, true},
      {"capsule past a box corner", Capsule, {1.45f, 0, 1.45f}, {}, Box, {0, 0, 0}, {}, false},
      {"capsule along a box", Capsule, {1.4f, 0, 0}, {}, Box, {0, 0, 0}, {}, true},
      {"capsule through a box", Capsule, {0.3f, 0.2f, 0}, {0, 0, 90}, Box, {0, 0, 0}, {}, true},
      // Tilted across a box edge: the nearest point is the middle of the capsule's axis, 0.467 m
      // from the edge in the first case and 0.523 m in the second, its ends farther still.
      {"tilted capsule grazing an edge", Capsule, {1.33f, 1.33f, 0}, {0, 0, 45}, Box, {0, 0, 0}, {}, true},
      {"tilted capsule clear of an edge", Capsule, {1.37f, 1.37f, 0}, {0, 0, 45}, Box, {0, 0, 0}, {}, false},
      {"lying capsules crossed", Capsule, {0, 0, 0}, {0, 0, 90}, Capsule, {0, 0.9f, 0}, {90, 0, 0}, true},
      {"capsule ends apart", Capsule, {0, 0, 0}, {}, Capsule, {0.8f, 1.9f, 0.8f}, {}, false},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    auto make = [&](const char* name, Kind k, Vector3 pos, Vector3 euler, bool trigger) {
      GameObject* go = f.engine.CreateGameObject(name);
      // Someone must listen, or the pair is not tracked at all.
      if (trigger) go->AddComponent<TriggerProbe>();
      go->transform.SetPositionAndRotation(pos, Quaternion::Euler(euler));
      Collider* col = nullptr;
      if (k == Sphere) col = go->AddComponent<SphereCollider>();
      if (k == Box) col = go->AddComponent<BoxCollider>();
      if (k == Capsule) col = go->AddComponent<CapsuleCollider>();  // radius 0.5, 2 m tall
      if (k == Box) static_cast<BoxCollider*>(col)->SetSize({2, 2, 2});  // 2 m cube
      col->SetIsTrigger(trigger);
    };
    make("A", c.a, c.aPos, c.aEuler, true);
    make("B", c.b, c.bPos, c.bEuler, false);
    f.Steps(1);
    EXPECT_EQ(f.physics.TriggerPairCount(), c.touch ? 1u : 0u) << c.name;
  }
}

}  // namespace
}  // namespace platform::testing
