/*
 * Runs a round spawner one fixed step at a time and checks its intervals, the kinds and health of
 * its zombies, its use of spawn points and the change of rounds. The fixture connects the spawner
 * to a live main zombie, two templates, three points and two texts. Tests bring about a situation
 * by writing the spawner's counters and timers directly, then step and read the result. Many set
 * both interval values to 0 on Hard in round 1, which lets a zombie come on every step until the
 * quota is reached or spawning is held.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

// A round spawner with three spawn points, a live main zombie (the low template) and medium and
// fast templates; zombies here are bare records, enough to be counted and told apart.
class SpawneadorTest : public ::testing::Test {
 protected:
  Engine engine;
  Player* player = nullptr;
  Spawneador* s = nullptr;
  Enemy* low = nullptr;
  Enemy* medium = nullptr;
  Enemy* fast = nullptr;
  Text* rt = nullptr;
  Text* zrt = nullptr;
  std::vector<GameObject*> points;

  void SetUp() override {
    engine.log.echoLevel = LogLevel::Error;
    engine.log.StartCapture();
    GameObject* p = engine.CreateGameObject("Player");
    player = p->AddComponent<Player>();
    GameObject* so = engine.CreateGameObject("Spawner");
    so->AddComponent<AudioSource>();
    s = so->AddComponent<Spawneador>();
    low = Zombie(engine.CreateGameObject("Zombie_Fixed"));
    // The main zombie is a live object and not a template, so searches by type find it too;
    // Spawned() has to leave it out.
    low->principal = true;
    low->pl = player;
    low->objetivo = p;
    low->s = s;
    // This stored health is what the low, medium and fast zombies all start with once the spawner
    // has run its first step.
    low->vidaPrivada = 150.0f;
    // Far from the points at z = 0, so a copy found at a point must have been moved there and did
    // not just keep the original's place.
    low->transform->SetPosition({0, 0, 500});
    medium = Zombie(engine.CreateTemplate("Medium"));
    fast = Zombie(engine.CreateTemplate("Fast"));
    s->lowEnemy = low;
    s->mediumEnemy = medium;
    s->fastEnemy = fast;
    for (int i = 0; i < 3; ++i) {
      GameObject* point = engine.CreateGameObject("Point" + std::to_string(i));
      point->transform.SetPosition({10.0f * static_cast<float>(i), 0, 0});
      points.push_back(point);
      s->sp.emplace_back(point);
    }
    rt = engine.CreateGameObject("Round")->AddComponent<Text>();
    zrt = engine.CreateGameObject("Left")->AddComponent<Text>();
    s->rt = rt;
    s->zrt = zrt;
    s->start = Clip("start");
    s->end = Clip("end");
    s->ronda = 1;
    s->zpr = 5;
    s->spawnTime = 1.0f;
    s->spawnTimeRandom = 1.0f;
  }

  static Enemy* Zombie(GameObject* go) {
    auto* e = go->AddComponent<Enemy>();
    e->timeToDestroy = 1.0f;
    return e;
  }

  static AudioClipPtr Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // The clip needs some length to be still playing after the step that starts it, which the end
    // sound check depends on.
    c->samples.assign(44100, 0.1f);
    return c;
  }

  void Step() { engine.Frame(engine.time.fixedDeltaTime); }

  // Lists each zombie in the scene except the main one. Dead zombies stay in the list until their
  // objects are destroyed, so its size is not the number alive.
  std::vector<Enemy*> Spawned() {
    std::vector<Enemy*> out;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>())
      if (e != low) out.push_back(e);
    return out;
  }

  // Kills through Dead() directly, without a shot. Zombies that are already dead are passed over
  // so that no death is counted twice.
  void KillAll() {
    for (Enemy* e : Spawned())
      if (!e->d) {
        e->vida = 0.0f;
        e->Dead();
      }
  }
};

TEST_F(SpawneadorTest, StartSetsCountersTextsAndTemplateHealth) {
  s->Giant = Zombie(engine.CreateTemplate("Giant"));
  Step();
  EXPECT_EQ(s->zr, 5);
  EXPECT_EQ(zrt->text, "Zombies left: 5");
  EXPECT_FALSE(s->end1);
  for (Enemy* e : {low, medium, fast}) EXPECT_FLOAT_EQ(e->vida, 150.0f);
  // The giant's health does not come from the main zombie's 150; it has its own value of 9000.
  EXPECT_FLOAT_EQ(s->Giant->vida, 9000.0f);
  EXPECT_EQ(s->asc->clip, s->start);
}

TEST_F(SpawneadorTest, HoldsAtTwentyFourAliveAndGoesOnAtTwentyThree) {
  // A large quota leaves the number alive as the only thing that can hold spawning back.
  s->zpr = 100;
  Step();
  for (int alive : {24, 23}) {
    SCOPED_TRACE(alive);
    // Held spawning switches the points off, so they are turned on again for the row that must
    // spawn.
    for (GameObject* p : points) p->SetActive(true);
    const int before = s->z;
    // The count of living zombies is written by hand, and the zeroed timer makes an attempt due at
    // once. With 24 alive nothing comes and stop is set; with 23 one zombie comes and stop is
    // cleared.
    s->zrc = alive;
    s->spawnTimer = 0.0f;
    Step();
    EXPECT_EQ(s->z, before + (alive == 23 ? 1 : 0));
    EXPECT_EQ(s->stop, alive == 24);
  }
}

TEST_F(SpawneadorTest, CopiesLoadFromTheMainZombieWhichStaysPrincipal) {
  // Round 1 on Hard leaves both values as set, so the interval is 0 and the very first step
  // spawns.
  s->spawnTime = 0.0f;
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  Step();
  std::vector<Enemy*> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_TRUE(low->principal);
  EXPECT_FALSE(spawned[0]->principal);
  EXPECT_EQ(spawned[0]->s.get(), s);
  EXPECT_EQ(spawned[0]->pl.get(), player);
  EXPECT_FLOAT_EQ(spawned[0]->vida, 150.0f);
  const Vector3 at = spawned[0]->transform->Position();
  // After a spawn, number still holds the index of the point that was used.
  EXPECT_TRUE(at == points[static_cast<std::size_t>(s->number)]->transform.Position());
}

TEST_F(SpawneadorTest, NextRoundEightSecondsAfterTheLastDeathWithTheEndSoundAtPointTwo) {
  s->zpr = 2;
  s->spawnTime = 1.0f;
  // Without a random share each interval is exactly 1 s, so the spawn steps can be compared one by
  // one.
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  std::vector<int> spawnSteps;
  for (int i = 1; i <= 110; ++i) {
    const int before = s->z;
    Step();
    if (s->z != before) spawnSteps.push_back(i);
  }
  ASSERT_EQ(s->z, 2);
  // A 1 s interval runs out after 50 steps; the attempt on the next step spawns.
  EXPECT_EQ(spawnSteps, (std::vector<int>{51, 101}));
  KillAll();
  ASSERT_EQ(s->zr, 0);
  // Steps of 0.02 s: the end sound starts on each step of [0.2 s, 0.28 s), the round on the 400th.
  std::vector<int> endSoundStarts;
  int roundAt = -1;
  for (int i = 1; i <= 500 && roundAt < 0; ++i) {
    // The source is silenced before each step, so a playing end clip was started by that very
    // step. Without this, the sound begun on step 10 would be counted on later steps as well.
    s->asc->Stop();
    Step();
    if (s->asc->clip == s->end && s->asc->IsPlaying()) endSoundStarts.push_back(i);
    if (s->ronda == 2) roundAt = i;
  }
  EXPECT_EQ(endSoundStarts, (std::vector<int>{10, 11, 12, 13}));
  // The wait is 8 s, and 8 / 0.02 = 400 steps.
  EXPECT_EQ(roundAt, 400);
  EXPECT_EQ(rt->text, "2");
  // The quota of 2 set above gives way to the value for round 2.
  EXPECT_EQ(s->zpr, 5);
  EXPECT_EQ(zrt->text, "Zombies left: 5");
  // The interval drawn at the last spawn ran out long ago: the first zombie comes at once.
  const int before = static_cast<int>(Spawned().size());
  Step();
  EXPECT_EQ(s->z, 1);
  EXPECT_EQ(static_cast<int>(Spawned().size()), before + 1);
}

// The correction changes the counter alone; the text keeps the stale "-2" given to it here.
TEST_F(SpawneadorTest, ZombiesLeftBelowZeroIsPutBackWithoutRewritingTheText) {
  Step();
  s->zr = -2;
  zrt->text = "Zombies left: -2";
  Step();
  EXPECT_EQ(s->zr, 0);
  EXPECT_EQ(zrt->text, "Zombies left: -2");
}

TEST_F(SpawneadorTest, EasyIntervalsAreTwoSecondsLonger) {
  float interval[2];
  for (int i = 0; i < 2; ++i) {
    Engine e;
    e.log.echoLevel = LogLevel::Error;
    // Both engines get the same seed and so draw the same random share. The difference between the
    // two intervals is then just the 2 s that Easy adds.
    e.random.Seed(77);
    auto* sp = e.CreateGameObject("Spawner")->AddComponent<Spawneador>();
    // Round 2 changes nothing on Easy or Hard, so both keep the same schedule values.
    sp->ronda = 2;
    sp->zpr = 5;
    sp->spawnTime = 1.25f;
    sp->spawnTimeRandom = 3.0f;
    sp->levelMode = i == 0 ? Spawneador::Easy : Spawneador::Hard;
    // A frame of zero length starts the spawner without running time off, so spawnTimer still
    // holds the whole interval as drawn.
    e.Frame(0.0);
    interval[i] = sp->spawnTimer;
  }
  EXPECT_NEAR(interval[0] - interval[1], 2.0f, 1e-5f);
  // On Hard the interval is the base plus a random share of 0 to 3 s: from 1.25 to 1.25 + 3 =
  // 4.25.
  EXPECT_GE(interval[1], 1.25f);
  EXPECT_LE(interval[1], 4.25f);
}

// Every row begins with 1 and 1, so a row that expects those same values, such as round 1 on Hard,
// shows that the schedule leaves them alone. The other rows show which value the round and
// difficulty put in their place.
TEST_F(SpawneadorTest, IntervalScheduleByRoundAndDifficulty) {
  struct Case {
    Spawneador::SceneDifficult mode;
    int round;
    float base;
    float random;
  } cases[] = {
      {Spawneador::Easy, 1, 1.0f, 7.0f},    {Spawneador::Easy, 3, 4.0f, 6.7f},   {Spawneador::Easy, 6, 3.0f, 1.0f},
      {Spawneador::Easy, 15, 1.7f, 3.4f},   {Spawneador::Medium, 2, 1.0f, 4.0f}, {Spawneador::Medium, 4, 1.0f, 4.0f},
      {Spawneador::Medium, 14, 0.85f, 1.9f}, {Spawneador::Hard, 1, 1.0f, 1.0f},  {Spawneador::Hard, 3, 1.0f, 3.0f},
      {Spawneador::Hard, 7, 1.0f, 1.3f},    {Spawneador::Hard, 14, 0.5f, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " round " + std::to_string(c.round));
    // A new engine for each row makes the spawner start afresh, since the schedule is applied for
    // the current round on its first frame.
    Engine e;
    e.log.echoLevel = LogLevel::Error;
    auto* sp = e.CreateGameObject("Spawner")->AddComponent<Spawneador>();
    sp->ronda = c.round;
    sp->zpr = 5;
    sp->spawnTime = 1.0f;
    sp->spawnTimeRandom = 1.0f;
    sp->levelMode = c.mode;
    e.Frame(0.0);
    EXPECT_FLOAT_EQ(sp->spawnTime, c.base);
    EXPECT_FLOAT_EQ(sp->spawnTimeRandom, c.random);
  }
}

// The sets are compared exactly, so a kind that never turns up fails a row just as a kind that
// should not appear does. Round 0 on Hard expects the empty set: attempts are counted there
// although no zombie is made.
TEST_F(SpawneadorTest, KindsByRoundAndDifficulty) {
  struct Case {
    Spawneador::SceneDifficult mode;
    int round;
    std::set<std::string> kinds;  // exactly the kinds seen in 120 spawns
  } cases[] = {
      {Spawneador::Easy, 1, {"low"}},
      {Spawneador::Easy, 3, {"low"}},
      {Spawneador::Easy, 4, {"low", "medium"}},
      {Spawneador::Easy, 11, {"low", "medium"}},
      {Spawneador::Easy, 12, {"low", "medium", "fast"}},
      {Spawneador::Easy, 15, {"medium", "fast"}},
      {Spawneador::Medium, 1, {"low"}},
      {Spawneador::Medium, 2, {"low", "medium"}},
      {Spawneador::Medium, 4, {"low", "medium", "fast"}},
      {Spawneador::Medium, 5, {"medium", "fast"}},
      {Spawneador::Hard, 2, {"low", "medium", "fast"}},
      {Spawneador::Hard, 3, {"medium", "fast"}},
      {Spawneador::Hard, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " round " + std::to_string(c.round));
    s->levelMode = c.mode;
    s->ronda = c.round;
    // The quota is far above the 120 attempts of a row, so it never ends the spawning.
    s->zpr = 1000;
    s->zrc = 0;
    s->z = 0;
    std::map<std::string, int> seen;
    for (int i = 0; i < 120; ++i) {
      // Points, living count and timer are put back before each step, so that each step is a fresh
      // attempt with nothing holding it.
      for (GameObject* p : points) p->SetActive(true);
      s->zrc = 0;
      s->spawnTimer = 0.0f;
      Step();
      for (Enemy* e : Spawned()) {
        const std::string& n = e->gameObject->name;
        // A copy is named after its source plus "(Clone)". Any name other than the low and medium
        // ones is taken for the fast kind.
        ++seen[n == "Zombie_Fixed(Clone)" ? "low" : n == "Medium(Clone)" ? "medium" : "fast"];
        // Removing each zombie once it is noted keeps it from being counted again on the next
        // step.
        engine.Destroy(e->gameObject);
      }
    }
    std::set<std::string> kinds;
    for (auto& [k, n] : seen) kinds.insert(k);
    EXPECT_EQ(kinds, c.kinds);
    // One attempt may be lost: in the first row the first step also starts the spawner, which
    // draws a new interval over the zeroed timer.
    EXPECT_GE(s->z, 119) << "a round 0 spawn still counts";
  }
}

TEST_F(SpawneadorTest, AllSpawnPointsOffWarnsAndUsesTheLastPoint) {
  s->spawnTime = 0.0f;
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  s->zpr = 10;
  Step();
  ASSERT_EQ(Spawned().size(), 1u);
  // The place is read before the points go off. All later zombies must appear here, at the point
  // used last, and not at a newly drawn one.
  const Vector3 last = points[static_cast<std::size_t>(s->number)]->transform.Position();
  for (GameObject* p : points) p->SetActive(false);
  engine.log.ClearCaptured();
  for (int i = 0; i < 3; ++i) Step();
  // Each of the three steps warns once and still spawns, which with the first zombie makes four.
  EXPECT_EQ(engine.log.Count(LogLevel::Warning, "¡TODOS LOS SPAWN ESTÁN DESACTIVADOS!"), 3u);
  std::vector<Enemy*> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 4u);
  for (Enemy* e : spawned) EXPECT_TRUE(e->transform->Position() == last);
}

// A row without a point must leave the counters and end1 untouched, while an inactive point still
// receives its zombie and only adds a warning. The missing point warns as well, since it is not
// active either.
TEST_F(SpawneadorTest, OnlyASpawnThatPlacesAZombieCounts) {
  s->spawnTime = 0.0f;
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  Step();
  for (Enemy* e : Spawned()) engine.Destroy(e->gameObject);
  struct Case {
    const char* name;
    bool active;
    bool missing;
    bool placed;
  } cases[] = {
      {"valid point", true, false, true},
      {"inactive point: copied there all the same", false, false, true},
      {"missing point", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* point = engine.CreateGameObject(std::string("Point_") + c.name);
    point->transform.SetPosition({5, 0, 5});
    point->SetActive(c.active);
    s->sp = {Ref<GameObject>(point)};
    // The list now has a single entry, so the index left by earlier spawns could point past its
    // end.
    s->number = 0;
    if (c.missing) engine.Destroy(point);
    // The positive timer keeps this step from spawning; it only lets the engine take in the new
    // point or its destruction before the attempt that is measured.
    s->spawnTimer = 1.0f;
    Step();
    s->spawnTimer = 0.0f;
    s->z = s->zrc = 0;
    // Cleared beforehand, so that finding it true afterwards can only come from this step's spawn.
    s->end1 = false;
    engine.log.ClearCaptured();
    Step();
    const std::vector<Enemy*> spawned = Spawned();
    EXPECT_EQ(spawned.size(), c.placed ? 1u : 0u);
    EXPECT_EQ(s->z, c.placed ? 1 : 0);
    EXPECT_EQ(s->zrc, c.placed ? 1 : 0);
    EXPECT_EQ(s->end1, c.placed);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "¡TODOS LOS SPAWN ESTÁN DESACTIVADOS!"), c.active ? 0u : 1u);
    for (Enemy* e : spawned) {
      EXPECT_TRUE(e->transform->Position() == (Vector3{5, 0, 5}));
      engine.Destroy(e->gameObject);
    }
    if (!c.missing) engine.Destroy(point);
  }
}

TEST_F(SpawneadorTest, ARoundWhosePointWentMissingStillEnds) {
  s->spawnTime = 0.0f;
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  s->zpr = 2;
  // An empty reference stands for the lost point. Five attempts fail without using up any of the
  // quota of 2, otherwise the round would later wait for zombies that never came.
  s->sp = {Ref<GameObject>()};
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(s->z, 0);
  EXPECT_TRUE(Spawned().empty());
  // The area's point comes back: the whole quota still comes, and the round ends when it dies.
  s->sp = {Ref<GameObject>(points[1])};
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(Spawned().size(), 2u);
  KillAll();
  // 8 s at 50 steps each are 400 steps, with 2 to spare; the loop stops as soon as the round
  // changes.
  for (int i = 0; i < 8 * 50 + 2 && s->ronda == 1; ++i) Step();
  EXPECT_EQ(s->ronda, 2);
}

// The first gate in the list is not enabled and the second is, so the round change must pass over
// the first and switch on only the second gate's points.
TEST_F(SpawneadorTest, HeldSpawningSwitchesPointsOffAndTheRoundChangeOpensTheFirstOpenGate) {
  auto* closed = engine.CreateGameObject("GateA")->AddComponent<SpawnActivator>();
  closed->spawnPoint = {Ref<GameObject>(points[0])};
  auto* open = engine.CreateGameObject("GateB")->AddComponent<SpawnActivator>();
  open->spawnPoint = {Ref<GameObject>(points[1]), Ref<GameObject>(points[2])};
  open->transformEnabled = true;
  s->spawnActivator = {Ref<SpawnActivator>(closed), Ref<SpawnActivator>(open)};
  s->zpr = 1;
  s->spawnTime = 0.0f;
  s->spawnTimeRandom = 0.0f;
  s->levelMode = Spawneador::Hard;
  // With a quota of 1 the first step brings the only zombie; the steps after it find spawning held
  // and switch all three points off.
  Step();
  Step();
  Step();
  for (GameObject* p : points) EXPECT_FALSE(p->ActiveSelf());
  KillAll();
  // One more step of 0.02 s takes the timer from 7.99 to 8.01, past the 8 s wait, without running
  // 400 steps.
  s->timer = 7.99f;
  Step();
  ASSERT_EQ(s->ronda, 2);
  EXPECT_FALSE(points[0]->ActiveSelf());
  EXPECT_TRUE(points[1]->ActiveSelf());
  EXPECT_TRUE(points[2]->ActiveSelf());
}

TEST_F(SpawneadorTest, HealthByRound) {
  // Health rises by 100 a round up to 850 in round 8, then by 113.95 and 115.5.
  const float expected[] = {150, 250, 350, 450, 550, 650, 750, 850, 963.95f, 1079.45f};
  Step();
  float previousStore = 0.0f;
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(s->ronda, round);
    EXPECT_NEAR(low->vida, expected[round - 1], 1e-3f);
    if (round > 1) {
      EXPECT_FLOAT_EQ(medium->vida, low->vida);
      EXPECT_FLOAT_EQ(fast->vida, low->vida);
      // Medium and fast carry the low template's stored health of the round before.
      EXPECT_FLOAT_EQ(medium->vidaPrivada, previousStore);
      EXPECT_FLOAT_EQ(fast->vidaPrivada, previousStore);
    }
    // Saved before the step that changes the round, because that step raises the main zombie's
    // store while the medium and fast templates end up with the value from before it. In round 2
    // they therefore carry 150.
    previousStore = low->vidaPrivada;
    // Clearing the counter and moving the timer to just short of 8 s ends the round on the next
    // step without a single kill.
    s->zr = 0;
    s->timer = 7.99f;
    Step();
  }
}

TEST_F(SpawneadorTest, InstaKillHoldsTheLowTemplatesHealthButRaisesItsStore) {
  Step();
  // A health of 1 imitates the state during the bonus. The round change must leave it at 1 and
  // raise only the store, from 150 to 250, so the normal value for the round is not lost.
  low->vida = 1.0f;
  s->instaKillEnabled = true;
  s->zr = 0;
  s->timer = 7.99f;
  Step();
  ASSERT_EQ(s->ronda, 2);
  EXPECT_FLOAT_EQ(low->vida, 1.0f);
  EXPECT_FLOAT_EQ(low->vidaPrivada, 250.0f);
}

}  // namespace
