/*
 * Tests the life of an Enemy in a ZombieWorld: its countdowns to re-path (st) and attack (at), the
 * attack decision, what it takes over from the main zombie, and what its death does to the
 * spawner's counters, the power-up draw, the sound and the agent. A zombie is made, stepped once
 * so that it starts, and only then adjusted, since starting sets up fields. Death draws from the
 * engine's shared random generator, so tests seed it or compare its state to predict or rule out a
 * draw. Many checks sit exactly on a limit to fix which side it belongs to.
 */
#include <string>

#include "platform/anim/Animator.h"
#include "tests/zombies/ZombieFixture.h"
#include "weapons/Aimbot.h"

using namespace platform;
using zombies_test::ZombieWorld;

namespace {

class EnemyTest : public ZombieWorld {
 protected:
  // A controller that only declares the triggers, so a test can see which ones are set.
  Animator* GiveAnimator(Enemy* e) {
    // The controller has one state and no transitions, so nothing consumes a trigger and it stays
    // set until a test reads it.
    auto controller = std::make_shared<AnimatorController>("probe");
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    // An enemy builds its trigger name from a number, as in "ataque" plus n_attack + 1, so each
    // name it may choose must be declared.
    for (const char* t : {"Walk1", "Walk2", "Walk3", "Walk4", "Walk5", "ataque1", "ataque2", "ataque3", "ataque4",
                          "isDead"})
      controller->AddTrigger(t);
    auto* a = e->gameObject->AddComponent<Animator>(controller);
    e->ZombieAnimator = a;
    return a;
  }
};

TEST_F(EnemyTest, DeadTwiceLowersTheCountersAndDrawsOnce) {
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  Step();
  e->Dead();
  // The state is taken after the first death, so equality later proves that the second call drew
  // no number at all, not just that it dropped nothing.
  const Random::State afterFirst = engine.random.GetState();
  e->Dead();
  EXPECT_EQ(spawner->zr, 4);
  EXPECT_EQ(spawner->zrc, 4);
  EXPECT_EQ(zombiesLeft->text, "Zombies left: 4");
  const Random::State afterSecond = engine.random.GetState();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(afterFirst.s[i], afterSecond.s[i]);
}

TEST_F(EnemyTest, ZombiesLeftTextShowsANegativeCount) {
  // The count goes from 0 to -1 and is shown as it is, without being held at zero.
  spawner->zr = 0;
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  Step();
  e->Dead();
  EXPECT_EQ(zombiesLeft->text, "Zombies left: -1");
}

TEST_F(EnemyTest, DyingZombieNeitherRepathsNorAttacksButCountsDown) {
  Enemy* e = MakeZombie({0, 0, 0}).enemy;
  playerObject->transform.SetPosition({0, 0, 1});
  // Distance, reach and sight would all allow an attack, so zero health is what holds it back.
  e->distanciaAtaque = e->distanciaMinimaAtaque = 5.0f;
  e->anguloVision = 180.0f;
  e->vida = 0.0f;
  RunFor(3.0f);
  EXPECT_FALSE(e->Attack);
  EXPECT_TRUE(e->IA->Destination() == Vector3::zero());
  // The re-path countdown still has its starting value after 3 s, while the attack countdown,
  // which began at 2.2, has run out.
  EXPECT_FLOAT_EQ(e->st, 2.0f);
  EXPECT_LE(e->at, 0.0f);
}

// The attack decision alone, with the countdown over and the angle of the last re-path given.
struct AttackCase {
  const char* name;
  float distance;
  float outer;
  float reach;
  float angle;
  float sight;
  int playerHealth;
  bool attacks;
};

TEST_F(EnemyTest, AttackDecisionTable) {
  // The outer distance and the sight angle are exclusive, the reach is inclusive. Rows for the
  // outer distance use a reach of 3 and rows for the reach an outer distance of 2, so only the
  // limit under test can decide the result.
  const AttackCase cases[] = {
      {"well inside", 1.0f, 2.0f, 1.5f, 10.0f, 45.0f, 100, true},
      {"exactly at the outer distance", 2.0f, 2.0f, 3.0f, 10.0f, 45.0f, 100, false},
      {"just inside the outer distance", 1.99f, 2.0f, 3.0f, 10.0f, 45.0f, 100, true},
      {"exactly at the reach", 1.5f, 2.0f, 1.5f, 10.0f, 45.0f, 100, true},
      {"just past the reach", 1.51f, 2.0f, 1.5f, 10.0f, 45.0f, 100, false},
      {"exactly at the sight angle", 1.0f, 2.0f, 1.5f, 45.0f, 45.0f, 100, false},
      {"just inside the sight angle", 1.0f, 2.0f, 1.5f, 44.9f, 45.0f, 100, true},
      {"player already dead", 1.0f, 2.0f, 1.5f, 10.0f, 45.0f, 0, false},
  };
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = MakeZombie({0, 0, 0}).enemy;
    Animator* anim = GiveAnimator(e);
    playerObject->transform.SetPosition({0, 0, c.distance});
    Step();  // start: variants and trigger names
    // These values must be set after the first step and right before the direct call: this skips
    // the 2.2 s wait, and no re-path comes between to measure the angle again.
    e->at = 0.0f;
    e->distanciaAtaque = c.outer;
    e->distanciaMinimaAtaque = c.reach;
    e->anguloAlJugador = c.angle;
    e->anguloVision = c.sight;
    player->vida = c.playerHealth;
    e->CheckAttack();
    EXPECT_EQ(e->Attack, c.attacks);
    EXPECT_EQ(anim->IsTriggerSet(e->attackTriggerName), c.attacks);
    EXPECT_EQ(e->attackTriggerName, "ataque" + std::to_string(e->n_attack + 1));
    // Removes this case's zombie before the next one is made at the same spot.
    engine.Destroy(e->gameObject);
    Step();
  }
}

TEST_F(EnemyTest, SightAngleIsMeasuredAtTheRepath) {
  // The target straight to the right: 90 degrees off the facing, measured at the first re-path.
  Enemy* e = MakeZombie({0, 0, 0}).enemy;
  playerObject->transform.SetPosition({1, 0, 0});
  e->distanciaAtaque = 3.0f;
  e->distanciaMinimaAtaque = 2.0f;
  // Just past the first re-path at 2.0 s but before the attack countdown ends at 2.2 s, so the
  // angle is measured and no attack has begun.
  RunFor(2.04f);
  EXPECT_NEAR(e->anguloAlJugador, 90.0f, 1e-3f);
  e->at = 0.0f;
  // Using the measured value itself as the limit puts the test exactly on the edge, free of
  // rounding in the angle; 0.01 more lets the attack through.
  e->anguloVision = e->anguloAlJugador;
  e->CheckAttack();
  EXPECT_FALSE(e->Attack);
  e->anguloVision = e->anguloAlJugador + 0.01f;
  e->CheckAttack();
  EXPECT_TRUE(e->Attack);
}

TEST_F(EnemyTest, NoRepathInTheFirstTwoSecondsAndNoAttackInTheFirstTwoPointTwo) {
  Enemy* e = MakeZombie({0, 0, 0}).enemy;
  playerObject->transform.SetPosition({0, 0, 1});
  e->distanciaAtaque = 3.0f;
  e->distanciaMinimaAtaque = 2.0f;
  e->anguloVision = 60.0f;
  float firstPath = -1.0f, firstAttack = -1.0f;
  for (int i = 1; i <= 150; ++i) {
    Step();
    const float t = static_cast<float>(i) * 0.02f;
    // The destination equals the player's position only once a path has been requested; before
    // that it is still zero.
    if (firstPath < 0.0f && e->IA->Destination() == Vector3{0, 0, 1}) firstPath = t;
    if (firstAttack < 0.0f && e->Attack) firstAttack = t;
  }
  // The tolerance is one step of 0.02 s plus a little, since a float countdown may cross zero a
  // step late.
  EXPECT_NEAR(firstPath, 2.0f, 0.021f);
  EXPECT_GE(firstAttack, 2.2f);
  EXPECT_LE(firstAttack, 2.22f + 1e-4f);
}

TEST_F(EnemyTest, RepathEveryPointEighteenSecondsAndNoCheckRightAfter) {
  Enemy* e = MakeZombie({0, 0, 0}).enemy;
  RunFor(2.0f);
  // Once the first re-path has run, st is reset to exactly 0.18 and counts down from there.
  int resets = 0;
  for (int i = 0; i < 90; ++i) {
    Step();
    if (e->st == 0.18f) ++resets;
  }
  // 0.18 s is nine steps, so 90 steps give 10 resets. If rounding delays each crossing by one
  // step, a round takes ten steps and 9 resets remain.
  EXPECT_GE(resets, 9);
  EXPECT_LE(resets, 10);
}

TEST_F(EnemyTest, CopiesStartTheirCountdownsAgain) {
  Enemy* main = MakeZombie({0, 0, 50}).enemy;
  main->gameObject->name = "Zombie_Fixed";
  RunFor(3.0f);
  ASSERT_LE(main->at, 0.0f);
  // The flag is down only around the copy, so the clone is taken from a non-principal zombie and
  // the main one is principal again afterwards.
  main->principal = false;
  GameObject* copy = engine.Instantiate(*main->gameObject, {0, 0, 20}, Quaternion::identity());
  main->principal = true;
  Enemy* c = copy->GetComponent<Enemy>();
  // The main zombie's attack countdown is already used up, so a clone that kept it could not show
  // 2.2. No step runs in between, so these are the full starting values.
  EXPECT_FLOAT_EQ(c->at, 2.2f);
  EXPECT_FLOAT_EQ(c->st, 2.0f);
}

TEST_F(EnemyTest, NonPrincipalLoadsFromTheMainZombie) {
  Enemy* main = MakeZombie({0, 0, 50}, 1.0f, 333.0f).enemy;
  main->gameObject->name = "Zombie_Fixed";
  main->vidaPrivada = 444.0f;
  Enemy* other = MakeZombie({0, 0, 20}).enemy;
  other->principal = false;
  // With the three references cleared, whatever they hold after the step must have come from the
  // main zombie. The two health values differ (333 and 444), so mixing them up would show.
  other->objetivo.reset();
  other->pl.reset();
  other->s.reset();
  Step();
  EXPECT_EQ(other->mainEnemyLoaddata.get(), main);
  EXPECT_EQ(other->objetivo.get(), playerObject);
  EXPECT_EQ(other->pl.get(), player);
  EXPECT_EQ(other->s.get(), spawner);
  EXPECT_FLOAT_EQ(other->vida, 333.0f);
  EXPECT_FLOAT_EQ(other->vidaPrivada, 444.0f);
}

TEST_F(EnemyTest, AimAssistListHoldsEveryZombieAfterStartAndDeath) {
  auto* aim = playerObject->AddComponent<Aimbot>();
  Enemy* a = MakeZombie({0, 0, 10}).enemy;
  Step();
  EXPECT_EQ(aim->enemies.size(), 1u);
  Enemy* b = MakeZombie({0, 0, 12}).enemy;
  Step();
  ASSERT_EQ(aim->enemies.size(), 2u);
  EXPECT_EQ(a->aimbot.get(), aim);
  // The dying zombie stays listed until it is removed.
  b->Dead();
  EXPECT_EQ(aim->enemies.size(), 2u);
}

// Expected size of the draw: 50 through round 8, 110 for 9 to 12, 240 for 13 to 19 and 500 from
// 20. The rounds tested below lie on both sides of each change.
int DropRange(int ronda) {
  return ronda < 9 ? 50 : ronda < 13 ? 110 : ronda <= 19 ? 240 : 500;
}

TEST_F(EnemyTest, PowerUpDrawRangeByRound) {
  // The draw is the only use of the generator in Dead, so a copy of it predicts the value.
  for (int ronda : {8, 9, 12, 13, 19, 20}) {
    SCOPED_TRACE(ronda);
    spawner->ronda = ronda;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Enemy* e = MakeZombie({0, 0, 10}).enemy;
      Step();
      // Seeding comes after the step, because starting a zombie may use the generator too; the
      // draw in Dead is then the first one from this seed. The probe is a copy, so asking it
      // leaves the engine's generator where it was.
      engine.random.Seed(seed);
      Random probe = engine.random;
      const int expected = probe.Range(0, DropRange(ronda));
      e->Dead();
      EXPECT_EQ(e->randomPowerUp, expected);
      engine.Destroy(e->gameObject);
    }
  }
  // And the ranges themselves differ at the edges: at least one seed must tell 8 from 9 apart.
  bool differs = false;
  for (std::uint64_t seed = 1; seed <= 40 && !differs; ++seed) {
    Random p50(seed), p110(seed);
    differs = p50.Range(0, 50) != p110.Range(0, 110);
  }
  EXPECT_TRUE(differs);
}

// Tries seeds in turn until the first draw in the given range is the wanted value. The search
// starts at 1, so 0 can only mean that none was found.
std::uint64_t SeedDrawing(int range, int value) {
  for (std::uint64_t seed = 1; seed < 100000; ++seed) {
    Random r(seed);
    if (r.Range(0, range) == value) return seed;
  }
  return 0;
}

TEST_F(EnemyTest, DrawsSevenTwentyOneFortySixDropTheirSlotsOneUnitAbove) {
  std::array<GameObject*, 3> slots{};
  for (int i = 0; i < 3; ++i) {
    slots[static_cast<std::size_t>(i)] = engine.CreateTemplate("PowerUp" + std::to_string(i));
    // The template's rotation differs from the zombie's 30 degrees about y, so a drop reveals
    // which of the two it took.
    slots[static_cast<std::size_t>(i)]->transform.SetRotation(Quaternion::Euler(0, 0, 90));
  }
  struct Case {
    int draw;
    int slot;  // -1: nothing
    bool zombieRotation;
  } cases[] = {{7, 0, true}, {21, 1, true}, {46, 2, false}, {8, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    Enemy* e = MakeZombie({3, 0, 10}).enemy;
    e->transform->SetRotation(Quaternion::Euler(0, 30, 0));
    for (std::size_t i = 0; i < 3; ++i) e->powerUps[i] = slots[i];
    Step();
    // A range of 50 fits only while the spawner's round is below 9; in a later round the same seed
    // could draw another number.
    engine.random.Seed(SeedDrawing(50, c.draw));
    // The dead zombie stays in the scene until its delay ends, so any growth in the count comes
    // from the drop alone.
    const std::size_t before = engine.LiveObjectCount();
    e->Dead();
    EXPECT_EQ(e->randomPowerUp, c.draw);
    if (c.slot < 0) {
      EXPECT_EQ(engine.LiveObjectCount(), before);
      engine.Destroy(e->gameObject);
      continue;
    }
    ASSERT_EQ(engine.LiveObjectCount(), before + 1);
    // The newest object is last in the list, so right after the death this is the drop.
    GameObject* drop = engine.AllObjects().back();
    EXPECT_EQ(drop->name, "PowerUp" + std::to_string(c.slot) + "(Clone)");
    EXPECT_TRUE(drop->transform.Position() == (Vector3{3, 1, 10}));
    const Quaternion want = c.zombieRotation ? Quaternion::Euler(0, 30, 0) : Quaternion::Euler(0, 0, 90);
    EXPECT_TRUE(drop->transform.Rotation() == want);
    engine.Destroy(e->gameObject);
  }
}

TEST_F(EnemyTest, BigZombieRuleAtScaleOnePointSeven) {
  std::array<GameObject*, 3> slots{};
  for (int i = 0; i < 3; ++i) slots[static_cast<std::size_t>(i)] = engine.CreateTemplate("PowerUp" + std::to_string(i));
  // The limit itself counts as big, so 1.7 passes and 1.69 does not.
  for (float scale : {1.69f, 1.7f}) {
    SCOPED_TRACE(scale);
    const bool big = scale >= 1.7f;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      // A small zombie lowers both counters and rewrites the text, so they are put back for each
      // seed.
      spawner->zr = spawner->zrc = 5;
      zombiesLeft->text = "unchanged";
      Enemy* e = MakeZombie({0, 0, 10}, scale).enemy;
      for (std::size_t i = 0; i < 3; ++i) e->powerUps[i] = slots[i];
      Step();
      engine.random.Seed(seed);
      const std::size_t before = engine.LiveObjectCount();
      e->Dead();
      EXPECT_EQ(spawner->zr, big ? 5 : 4);
      EXPECT_EQ(spawner->zrc, big ? 5 : 4);
      EXPECT_EQ(zombiesLeft->text, big ? "unchanged" : "Zombies left: 4");
      EXPECT_EQ(e->asc->IsEnabled(), big);
      if (big) {
        ASSERT_EQ(engine.LiveObjectCount(), before + 1);
        GameObject* drop = engine.AllObjects().back();
        // A big zombie drops something for each seed tried, and only from the first two slots,
        // whereas the third slot never appears.
        EXPECT_TRUE(drop->name == "PowerUp0(Clone)" || drop->name == "PowerUp1(Clone)") << drop->name;
        EXPECT_TRUE(drop->transform.Position() == (Vector3{0, 1, 10}));
      }
      engine.Destroy(e->gameObject);
    }
  }
}

// The source loops for the walking groan; the giant's death cry must not loop with it.
TEST_F(EnemyTest, BigZombieDeathCryPlaysOnce) {
  auto clip = [](const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // A constant level at 44100 samples per second: 0.3 s makes about 13230 samples.
    c->samples.assign(static_cast<std::size_t>(seconds * 44100.0f), 0.1f);
    return c;
  };
  // Scale 1.8 is above the limit of 1.7, and only such a zombie keeps its sound source enabled
  // when it dies.
  Enemy* e = MakeZombie({0, 0, 10}, 1.8f).enemy;
  e->GetComponent<AudioSource>()->loop = true;
  e->walk = clip("walk", 0.5f);
  e->death = clip("death", 0.3f);
  // The groan lasts 0.5 s, so after 1.2 s it can be playing only because it loops.
  RunFor(1.2f);
  ASSERT_TRUE(e->asc->IsPlaying()) << "the groan loops while the giant walks";
  e->Dead();
  EXPECT_EQ(e->asc->clip, e->death);
  RunFor(0.2f);
  EXPECT_TRUE(e->asc->IsPlaying());
  RunFor(0.2f);
  EXPECT_FALSE(e->asc->IsPlaying()) << "the death cry played more than once";
  RunFor(1.0f);
  EXPECT_FALSE(e->asc->IsPlaying());
}

TEST_F(EnemyTest, DeathDisablesTheAgentAndRemovesTheZombieAfterItsDelay) {
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  Animator* anim = GiveAnimator(e);
  e->timeToDestroy = 1.0f;
  // Agent and attack flag are switched on by hand, so that finding them off after the death shows
  // a change.
  e->IA->SetEnabled(true);
  Step();
  e->Attack = true;
  e->Dead();
  EXPECT_TRUE(e->d);
  EXPECT_FALSE(e->Attack);
  EXPECT_FALSE(e->IA->IsEnabled());
  EXPECT_TRUE(anim->IsTriggerSet("isDead"));
  // The Ref turns false once the object is destroyed, while the plain pointer e must not be used
  // after that point.
  Ref<GameObject> body = e->gameObject;
  RunFor(0.9f);
  EXPECT_TRUE(body);
  RunFor(0.2f);
  EXPECT_FALSE(body);
}

TEST_F(EnemyTest, WithoutSpawnerDeathCountsNothingAndDrawsNothing) {
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  e->s.reset();
  Step();
  const Random::State before = engine.random.GetState();
  e->Dead();
  EXPECT_EQ(spawner->zr, 5);
  EXPECT_EQ(engine.random.GetState().s[0], before.s[0]);
  // The sound source is still switched off, so death without a spawner skips the counting and the
  // draw but not this.
  EXPECT_FALSE(e->asc->IsEnabled());
}

}  // namespace
