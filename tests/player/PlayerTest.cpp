/*
 * Checks the player record's health rules on a small scene built by one fixture. The tests write
 * health and timers straight into the record and then run frames of 0.02 s, so delays can be
 * counted in steps. A simulated hit lowers vida and zeroes d; some tests also call UpdateUI at
 * once. The outcome is read back from the record, its HUD texts and the camera animator's
 * triggers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;

namespace {

// A player record with its HUD texts and a camera animator that knows the three damage triggers.
struct PlayerFixture {
  Engine e;
  GameObject* body = nullptr;
  Player* p = nullptr;
  Animator* cam = nullptr;
  GameObject* deathCamTemplate = nullptr;
  GameObject* follower = nullptr;

  PlayerFixture() {
    e.scenes.Register("t", [this](Engine& en) {
      body = en.CreateGameObject("Hero");
      body->SetTag("Player");
      GameObject* hud = en.CreateGameObject("Canvas");
      auto text = [&](const char* name) { return en.CreateGameObject(name, &hud->transform)->AddComponent<Text>(); };
      auto controller = std::make_shared<AnimatorController>("camera");
      // The single state has no transitions, so nothing uses up a trigger: once set it stays
      // readable until a test resets it.
      controller->AddState("Default", nullptr);
      for (const char* t : {"default", "damage", "criticalDamage"}) controller->AddTrigger(t);
      GameObject* camObj = en.CreateGameObject("Camera", &body->transform);
      cam = camObj->AddComponent<Animator>(controller);
      deathCamTemplate = en.CreateTemplate("DeathCam");
      follower = en.CreateGameObject("PlayerMarker");
      p = body->AddComponent<Player>();
      p->vt = text("Health");
      p->tp = text("Points");
      for (int i = 0; i < 4; ++i) p->text[i] = text("Stat");
      p->revivingText = text("Reviving");
      p->camAnimator = cam;
      p->dcam = deathCamTemplate;
      // This member takes the marker object, which the last test expects to be moved to the body's
      // position. The body's own position is reached through body->transform.
      p->transform = follower;
      p->points = 500;
    });
    e.LoadScene("t");
    // The first frame runs the player's start-up, so each test begins with vida at 100, the texts
    // written and the "default" trigger already set.
    e.Frame(0.02);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.Frame(0.02);
  }
  // Steps run until health changes (or max).
  int StepsUntilHealthChanges(int max) {
    // A change in either direction counts. The result is 1 when the very first step changes
    // health, and -1 when max steps pass without a change.
    int start = p->vida;
    for (int i = 1; i <= max; ++i) {
      e.Frame(0.02);
      if (p->vida != start) return i;
    }
    return -1;
  }
  int DeathCams() {
    int n = 0;
    // Only spawned copies carry the "(Clone)" suffix, so the template named "DeathCam" is not
    // counted.
    for (GameObject* g : e.AllObjects()) n += g->name == "DeathCam(Clone)";
    return n;
  }
};

}  // namespace

TEST(Player, StartSetsFullHealthHudAndStatistics) {
  PlayerFixture f;
  EXPECT_EQ(f.p->vida, 100);
  EXPECT_EQ(f.p->vidaPrivada, 100);
  EXPECT_EQ(f.p->vt->text, "+100");
  EXPECT_EQ(f.p->tp->text, "500");
  EXPECT_EQ(f.p->totalPoints, 500);
  EXPECT_EQ(f.p->text[0]->text, "Player 1");  // whatever the object's name
  EXPECT_EQ(f.p->playerName, "Hero");
  EXPECT_EQ(f.p->revivingText->text, "Reviving Hero");
  EXPECT_TRUE(f.cam->IsTriggerSet("default"));
}

TEST(Player, OverkillClampsToZeroAndDiesOnce) {
  PlayerFixture f;
  f.p->vida -= 130;
  f.p->d = 0.0f;
  // 100 - 130 leaves -30; this call brings it up to 0 and writes the text before any frame runs.
  // The death itself comes with the next step.
  f.p->UpdateUI();
  EXPECT_EQ(f.p->vida, 0);
  EXPECT_EQ(f.p->vt->text, "+0");
  f.Steps(1);
  EXPECT_TRUE(f.p->murio);
  EXPECT_FALSE(f.body->ActiveSelf());
  EXPECT_EQ(f.DeathCams(), 1);
  // Further checks do nothing while dead.
  f.p->RevisarVida();
  f.p->RevisarVida();
  EXPECT_EQ(f.DeathCams(), 1);
}

TEST(Player, CriticalStateArmsOnceAtFortyFive) {
  struct Case {
    int health;
    bool critical;
  };
  for (Case c : {Case{45, true}, Case{46, false}, Case{1, true}, Case{99, false}}) {
    PlayerFixture f;
    // Start-up has armed this trigger, so it is cleared first; otherwise the check below could not
    // tell whether the step armed it again.
    f.cam->ResetTrigger("default");
    f.p->vida = c.health;
    f.p->d = 0.0f;
    f.Steps(1);
    EXPECT_EQ(f.p->b, c.critical) << c.health;
    EXPECT_EQ(f.cam->IsTriggerSet("criticalDamage"), c.critical) << c.health;
    EXPECT_FALSE(f.cam->IsTriggerSet("default")) << c.health << ": leaving the state never arms default";
    if (c.critical) {
      f.cam->ResetTrigger("criticalDamage");
      // These 0.2 s stay far below the 5 s regeneration delay, so health cannot climb from 45 to
      // 46 and leave the critical state meanwhile.
      f.Steps(10);
      EXPECT_FALSE(f.cam->IsTriggerSet("criticalDamage")) << c.health << ": armed once";
    }
  }
}

TEST(Player, RegeneratesAfterFiveSecondsUpToTheMaximum) {
  PlayerFixture f;
  f.p->vidaPrivada = 200;  // the tough drink
  f.p->vida = 150;
  f.p->d = 0.0f;
  f.p->c = 0.0f;
  // More than 5 s of waiting, then more than 0.19 s of accumulation: about 260 steps of 0.02 s.
  int first = f.StepsUntilHealthChanges(400);
  // 5 s is 250 steps, and passing 0.19 s takes 10 more (9 steps give only 0.18 s). The tolerance
  // of 2 absorbs rounding in the summed step times.
  EXPECT_NEAR(first, 260, 2);
  EXPECT_EQ(f.p->vida, 151);
  // Then one point every 10 steps, up to exactly the maximum.
  EXPECT_EQ(f.StepsUntilHealthChanges(20), 10);
  // Health is 152 here, so the 48 points left to 200 take 48 x 10 steps.
  f.Steps(10 * 48);
  EXPECT_EQ(f.p->vida, 200);
  EXPECT_EQ(f.p->d, 0.0f);
  EXPECT_EQ(f.p->vt->text, "+200");
  EXPECT_EQ(f.StepsUntilHealthChanges(400), -1);
}

TEST(Player, AHitJustBeforeTheDelayRestartsIt) {
  PlayerFixture f;
  f.p->vida = 80;
  f.p->d = 0.0f;
  f.Steps(245);  // 4.9 s
  EXPECT_EQ(f.p->vida, 80);
  f.p->vida -= 10;  // a bite
  f.p->d = 0.0f;
  f.p->UpdateUI();
  // Without the restart the wait would end after about 5 more steps and health would rise after
  // about 15. The full 260 show that zeroing d discards the 4.9 s already waited.
  EXPECT_NEAR(f.StepsUntilHealthChanges(400), 260, 2);
  EXPECT_EQ(f.p->vida, 71);
}

TEST(Player, FullHealthRunsNoRegenerationOrDeathCheck) {
  PlayerFixture f;
  // Neither value is one that start-up or a reset would leave, so finding both unchanged after 2 s
  // shows that the timers were neither advanced nor cleared.
  f.p->d = 3.0f;
  f.p->c = 0.1f;
  f.Steps(100);
  EXPECT_EQ(f.p->d, 3.0f);
  EXPECT_EQ(f.p->c, 0.1f);
  // The respawn marker follows the player on every step all the same.
  f.body->transform.SetPosition({4, 0, 2});
  f.Steps(1);
  EXPECT_TRUE(f.follower->transform.Position() == (Vector3{4, 0, 2}));
}
