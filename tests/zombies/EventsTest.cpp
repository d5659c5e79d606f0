/*
 * Calls a zombie's animation events directly and checks what they do to the enemy, the player, the
 * limbs and the animators. The shared setup hangs a model under the zombie with one limb: a solid
 * collider, a rigid body, a trigger zone and a mesh. Death runs in stages, the last one on a
 * timer, so those tests advance simulated time. The final test stands apart and feeds keys to a
 * ragdoll on its own object.
 */
#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/zombies/ZombieFixture.h"
#include "zombies/Events.h"
#include "zombies/Ragdoll.h"

using namespace platform;
using zombies_test::ZombieWorld;

namespace {

class EventsTest : public ZombieWorld {
 protected:
  Enemy* enemy = nullptr;
  Events* events = nullptr;
  Animator* animator = nullptr;
  Animator* camera = nullptr;
  Rigidbody* limbBody = nullptr;
  BoxCollider* limb = nullptr;
  SphereCollider* zone = nullptr;
  MeshRenderer* mesh = nullptr;

  static AnimatorControllerPtr Triggers() {
    auto c = std::make_shared<AnimatorController>("probe");
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    // The triggers have no transitions to consume them, so one that fires stays set until the code
    // or a test resets it. That is what lets the tests read them afterwards.
    for (const char* t : {"Walk1", "Walk2", "Walk3", "Walk4", "Walk5", "ataque1", "ataque2", "ataque3", "ataque4",
                          "damage", "default", "criticalDamage"})
      c->AddTrigger(t);
    return c;
  }

  void SetUp() override {
    ZombieWorld::SetUp();
    camera = engine.CreateGameObject("Camera")->AddComponent<Animator>(Triggers());
    player->camAnimator = camera;
    enemy = MakeZombie({0, 0, 0}).enemy;
    enemy->ataque = 30;
    enemy->velocidad = 2.0f;
    enemy->distanciaMinimaAtaque = 1.5f;
    GameObject* model = engine.CreateGameObject("Model", &enemy->transform->gameObject->transform);
    animator = model->AddComponent<Animator>(Triggers());
    enemy->ZombieAnimator = animator;
    GameObject* arm = engine.CreateGameObject("Arm", &model->transform);
    limb = arm->AddComponent<BoxCollider>();
    limbBody = arm->AddComponent<Rigidbody>();
    GameObject* hitZone = engine.CreateGameObject("Zone", &arm->transform);
    zone = hitZone->AddComponent<SphereCollider>();
    zone->SetIsTrigger(true);
    mesh = engine.CreateGameObject("Mesh", &arm->transform)->AddComponent<MeshRenderer>();
    // Events sits on the model, not on the zombie's root, and gathers the two colliders below it.
    // The zombie's own collider is handed over separately as EnemyCollider.
    events = model->AddComponent<Events>();
    events->enemy = enemy;
    events->animator = animator;
    events->EnemyCollider = enemy->body;
    Step();
  }
};

TEST_F(EventsTest, LivingSetUp) {
  EXPECT_TRUE(limbBody->isKinematic);
  EXPECT_FALSE(limbBody->useGravity);
  EXPECT_FALSE(limb->IsEnabled());
  EXPECT_EQ(limb->gameObject->Layer(), Layers::IgnoreRaycast);
  EXPECT_TRUE(zone->IsEnabled());
  EXPECT_EQ(events->ragdollLayer, Layers::NameToLayer("Ragdoll"));
  EXPECT_EQ(events->colliders.size(), 2u);
}

// One hit frame, with the zombie at the origin and the player at this distance along z. A
// playerHealthAfter under 100 also means that the strike landed.
struct HitFrameCase {
  const char* name;
  float distance;
  float zombieHealth;
  int playerHealthAfter;
  bool backToWalking;
};

TEST_F(EventsTest, HitFrameTable) {
  // The reach of 1.5 is inclusive, and a landed strike takes the zombie's 30: 100 - 30 = 70. At
  // 1.6 it misses, but the zombie still goes back to walking. A dead zombie does neither.
  const HitFrameCase cases[] = {
      {"in reach", 1.0f, 100.0f, 70, true},
      {"exactly at the reach", 1.5f, 100.0f, 70, true},
      {"stepped out of reach", 1.6f, 100.0f, 100, true},
      {"zombie died before the hit frame", 1.0f, 0.0f, 100, false},
  };
  for (const HitFrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->vida = 100;
    player->d = 4.0f;
    playerObject->transform.SetPosition({0, 0, c.distance});
    enemy->vida = c.zombieHealth;
    enemy->Attack = true;
    enemy->IA->speed = 2.0f;
    enemy->n_walk = 2;
    enemy->triggerName = "Walk1";
    // The case before leaves Walk3 set; without this reset the dead-zombie case would see the old
    // trigger and fail.
    animator->ResetTrigger("Walk3");
    events->Attack();
    EXPECT_EQ(player->vida, c.playerHealthAfter);
    const bool landed = c.playerHealthAfter < 100;
    EXPECT_FLOAT_EQ(player->d, landed ? 0.0f : 4.0f);
    EXPECT_FLOAT_EQ(enemy->IA->speed, landed ? 0.0f : 2.0f);
    EXPECT_EQ(camera->IsTriggerSet("damage"), landed);
    camera->ResetTrigger("damage");
    EXPECT_EQ(enemy->Attack, !c.backToWalking);
    // n_walk counts from 0, so 2 means Walk3. The name starts as Walk1 to show that it is
    // rewritten.
    EXPECT_EQ(animator->IsTriggerSet("Walk3"), c.backToWalking);
    EXPECT_EQ(enemy->triggerName, c.backToWalking ? "Walk3" : "Walk1");
  }
}

TEST_F(EventsTest, HitBelowZeroShowsZero) {
  playerObject->transform.SetPosition({0, 0, 1});
  // 10 - 30 would give -20, but the health is held at 0.
  player->vida = 10;
  events->Attack();
  EXPECT_EQ(player->vida, 0);
}

TEST_F(EventsTest, WalkingHooks) {
  enemy->IA->speed = 0.0f;
  enemy->Attack = true;
  events->StartWalk();
  EXPECT_FLOAT_EQ(enemy->IA->speed, 2.0f);
  EXPECT_FALSE(enemy->Attack);
  events->Stop();
  EXPECT_FLOAT_EQ(enemy->IA->speed, 0.0f);
  enemy->triggerName = "Walk4";
  engine.random.Seed(3);
  // A copy of the seeded generator draws the number ResetSpeed will draw, without advancing the
  // engine's own. If it is 2, n_attack must be 2 and the trigger name ataque3.
  Random probe = engine.random;
  const int next = probe.Range(0, 4);
  // Set beforehand, so finding it clear afterwards proves that ResetSpeed cleared it.
  animator->SetTrigger("ataque" + std::to_string(next + 1));
  events->ResetSpeed();
  EXPECT_FLOAT_EQ(enemy->IA->speed, 2.0f);
  EXPECT_EQ(enemy->n_attack, next);
  EXPECT_EQ(enemy->attackTriggerName, "ataque" + std::to_string(next + 1));
  EXPECT_FALSE(animator->IsTriggerSet(enemy->attackTriggerName));
  EXPECT_TRUE(animator->IsTriggerSet("Walk4"));
}

TEST_F(EventsTest, DeathStagesThenFreezeAndShadowsAfterTwoPointFiveSeconds) {
  // This first stage turns the colliders off and changes their layer; DeadEvent below turns them
  // back on as it hands the limb to physics.
  events->FirstDeadEvent();
  const int ragdoll = Layers::NameToLayer("Ragdoll");
  EXPECT_FALSE(limb->IsEnabled());
  EXPECT_FALSE(zone->IsEnabled());
  EXPECT_EQ(limb->gameObject->Layer(), ragdoll);
  EXPECT_EQ(zone->gameObject->Layer(), ragdoll);

  events->DeadEvent();
  EXPECT_FALSE(enemy->body->IsEnabled()) << "the designer's collider goes off at death";
  EXPECT_TRUE(limb->IsEnabled());
  EXPECT_TRUE(zone->IsEnabled());
  EXPECT_FALSE(limbBody->isKinematic);
  EXPECT_TRUE(limbBody->useGravity);
  EXPECT_FALSE(animator->IsEnabled());

  // 2.4 s and then 0.2 s more straddle the 2.5 s delay: nothing has changed at 2.4, and by 2.6 the
  // body is frozen and the mesh casts no shadow.
  RunFor(2.4f);
  EXPECT_FALSE(limbBody->isKinematic);
  EXPECT_EQ(mesh->shadowCasting, ShadowCastingMode::On);
  RunFor(0.2f);
  EXPECT_TRUE(limbBody->isKinematic);
  EXPECT_FALSE(limbBody->useGravity);
  EXPECT_FALSE(limb->IsEnabled());
  EXPECT_EQ(limb->gameObject->Layer(), Layers::IgnoreRaycast);
  EXPECT_TRUE(zone->IsEnabled()) << "trigger colliders are left as they are";
  EXPECT_EQ(zone->gameObject->Layer(), ragdoll);
  EXPECT_FALSE(animator->IsEnabled());
  EXPECT_EQ(mesh->shadowCasting, ShadowCastingMode::Off);
}

TEST_F(EventsTest, RoutinesDoNotRunAfterAnEarlyRemoval) {
  // A renderer outside the zombie, listed by hand, shows whether the shadow routine ran.
  auto* outside = engine.CreateGameObject("Outside")->AddComponent<MeshRenderer>();
  events->meshes.emplace_back(outside);
  events->DeadEvent();
  // Removal after 1 s comes before the 2.5 s delay ends, and the 4 s run goes well past it, so a
  // routine that outlived its zombie would turn the shadow off.
  engine.Destroy(enemy->gameObject, 1.0f);
  RunFor(4.0f);
  EXPECT_EQ(outside->shadowCasting, ShadowCastingMode::On);
}

TEST_F(EventsTest, AttackSoundPlaysOneOfTheClipsOverTheSource) {
  auto* source = enemy->gameObject->GetComponent<AudioSource>();
  events->EnemySource = source;
  for (int i = 0; i < 3; ++i) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "growl" + std::to_string(i);
    clip->samples.assign(4410, 0.1f);
    events->AttackSound.push_back(clip);
  }
  source->clip = events->AttackSound[0];
  events->AttackSoundVoid();
  EXPECT_NE(events->clip, nullptr);
  EXPECT_EQ(source->clip, events->AttackSound[0]) << "a one-shot never changes the source's clip";
  EXPECT_EQ(source->OneShotCount(), 1u);
}

TEST_F(EventsTest, KeyboardRagdollTWinsOverR) {
  GameObject* doll = engine.CreateGameObject("Doll");
  auto* anim = doll->AddComponent<Animator>(Triggers());
  GameObject* bone = engine.CreateGameObject("Bone", &doll->transform);
  auto* body = bone->AddComponent<Rigidbody>();
  // Starts dynamic, so the kinematic state seen after the first step is the ragdoll component's
  // doing.
  body->isKinematic = false;
  auto* rag = doll->AddComponent<Ragdoll>();
  rag->animator = anim;
  Step();
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(anim->IsEnabled());
  Input& input = engine.Service<Input>();
  // The rows build on each other: R turns the ragdoll on, no key keeps it, both keys turn it off
  // because T wins, and T alone keeps it off. The third row needs the ragdoll on beforehand, or
  // T's win would not show.
  struct Press {
    bool r, t;
    bool ragdoll;
  } presses[] = {{true, false, true}, {false, false, true}, {true, true, false}, {false, true, false}};
  for (const Press& p : presses) {
    if (p.r) input.FeedKey(KeyCode::R, true);
    if (p.t) input.FeedKey(KeyCode::T, true);
    Step();
    if (p.r) input.FeedKey(KeyCode::R, false);
    if (p.t) input.FeedKey(KeyCode::T, false);
    Step();
    EXPECT_EQ(!body->isKinematic, p.ragdoll);
    EXPECT_EQ(!anim->IsEnabled(), p.ragdoll);
  }
}

}  // namespace
