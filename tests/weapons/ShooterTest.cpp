/*
 * Drives real Shooter components inside a PlayerScene through the same calls the buttons make,
 * then advances time in fixed steps of 0.02 s and reads the magazine, the reserve and the state
 * flags. Pressing a button mostly sets a flag that a later step acts on, so nearly every check
 * needs steps between the press and the reading. Sprinting, aiming and switching guns go through
 * the rig's run, look and weapons objects, which share the gun's state. The helpers measure
 * durations in whole steps, which lets the tests place an event exactly.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "player/RunDetect.h"
#include "scenes/common/Guns.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController2.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/AudioConfigAsset.h"
#include "platform/audio/SoundSynth.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// Builds a fresh set on each call, with one short shot clip, so a gun using it shares no sound
// state with the rig's own guns.
std::shared_ptr<AudioConfigAsset> Sounds() {
  auto a = std::make_shared<AudioConfigAsset>();
  a->volumeFire = 0.8f;
  a->volumeReload = 0.6f;
  a->fireClips = {SoundSynth::Noise(0.05f, 1).ToClip("shot")};
  a->reloadClip = SoundSynth::Tone(440.0f, 0.3f).ToClip("reload");
  return a;
}

// Requests a reload and steps until both the request flag rr and isReloading are down, for at most
// 400 steps (8 s). Waiting on isReloading alone could end too early, because it goes up only in a
// step after the press.
int ReloadSteps(PlayerScene& s, Shooter* g) {
  g->reloadbutton();
  return s.StepsUntil([&] { return !g->rr && !g->isReloading; }, 400);
}

}  // namespace

TEST(Shooter, ReloadRequestsThatDoNothing) {
  PlayerScene s;
  Shooter* g = s.rig.pistol;
  // Full magazine.
  g->reloadbutton();
  EXPECT_FALSE(g->rr);
  // Empty reserve.
  g->CargadorOculto = 3;
  g->ReservaOculto = 0;
  g->reloadbutton();
  EXPECT_FALSE(g->rr);
  // During a reload: the request flag is already up and nothing else changes.
  g->ReservaOculto = 10;
  g->reloadbutton();
  s.Steps(3);
  ASSERT_TRUE(g->isReloading);
  // Lowering the flag by hand makes the next press visible: if the button accepted a request
  // during a reload, rr would be up again.
  g->rr = false;
  g->reloadbutton();
  EXPECT_FALSE(g->rr);
}

TEST(Shooter, PartialAndFullReloads) {
  struct Case {
    int magazine, reserve, expectMagazine, expectReserve;
  };
  // The pistol holds 8. With 2 in the magazine it lacks 6, so a reserve of 64 falls to 58; a
  // reserve of 3 gives all it has and leaves 5 in the gun. The case with 7 and 1 uses up the
  // reserve exactly.
  for (Case c : {Case{2, 3, 5, 0}, Case{2, 64, 8, 58}, Case{0, 8, 8, 0}, Case{7, 1, 8, 0}}) {
    PlayerScene s;
    Shooter* g = s.rig.pistol;
    g->CargadorOculto = c.magazine;
    g->ReservaOculto = c.reserve;
    int steps = ReloadSteps(s, g);
    EXPECT_GT(steps, 50) << "the bullets go in at the animation's event";
    EXPECT_EQ(g->CargadorOculto, c.expectMagazine);
    EXPECT_EQ(g->ReservaOculto, c.expectReserve);
    EXPECT_TRUE(g->s);
    EXPECT_EQ(s.rig.hud.magazine->text, std::to_string(c.expectMagazine));
    EXPECT_EQ(s.rig.hud.reserve->text, std::to_string(c.expectReserve));
  }
}

TEST(Shooter, SprintCancelsAReloadWithoutMovingBullets) {
  PlayerScene s;
  Shooter* g = s.rig.pistol;
  g->CargadorOculto = 2;
  g->reloadbutton();
  s.Steps(20);  // well before the reload event
  ASSERT_TRUE(g->isReloading);
  s.rig.run->Run();
  s.Steps(1);
  EXPECT_FALSE(g->isReloading);
  EXPECT_FALSE(g->rr);
  EXPECT_EQ(g->CargadorOculto, 2);
  s.rig.run->Stop();
  s.Steps(100);
  EXPECT_EQ(g->CargadorOculto, 2);
  // A new request starts the animation again and completes.
  ReloadSteps(s, g);
  EXPECT_EQ(g->CargadorOculto, 8);
}

TEST(Shooter, SprintInTheLastTenthBeforeTheReloadEventMovesNoBullets) {
  // The reload animation blends out over 0.1 s when cancelled; its event must not load the gun.
  int eventStep = 0;
  {
    // An undisturbed reload in its own scene gives the number of steps it takes. The scenes below
    // start from the same state, so the count can be used to aim at a moment just before the end.
    PlayerScene s;
    s.rig.pistol->CargadorOculto = 2;
    eventStep = ReloadSteps(s, s.rig.pistol);
    ASSERT_GT(eventStep, 10);
  }
  // The blend of 0.1 s lasts 5 steps, so 1 to 5 fall inside it and 6 lies just outside.
  for (int early : {1, 2, 3, 5, 6}) {
    SCOPED_TRACE(testing::Message() << "sprint " << early << " steps before the event");
    PlayerScene s;
    Shooter* g = s.rig.pistol;
    g->CargadorOculto = 2;
    g->reloadbutton();
    s.Steps(eventStep - early);
    ASSERT_TRUE(g->isReloading);
    s.rig.run->Run();
    // Twenty steps outlast the blend and pass the moment when the event would have come.
    s.Steps(20);
    EXPECT_FALSE(g->isReloading);
    EXPECT_EQ(g->CargadorOculto, 2);
    EXPECT_EQ(g->ReservaOculto, g->reserva);
    s.rig.run->Stop();
    s.Steps(100);
    EXPECT_EQ(g->CargadorOculto, 2);
  }
}

TEST(Shooter, ARefillDuringAReloadLeavesTheMagazineAtCapacity) {
  for (bool wholeRefill : {true, false}) {
    SCOPED_TRACE(wholeRefill ? "max ammunition" : "magazine only");
    PlayerScene s;
    Shooter* g = s.rig.pistol;
    g->CargadorOculto = 2;
    g->ReservaOculto = 20;
    g->reloadbutton();
    s.Steps(20);
    ASSERT_TRUE(g->isReloading);
    // The refill lands while the reload is still pending, so the bullets missing at the press (6)
    // are no longer missing at the event. Adding the earlier amount would give 14 in a magazine of
    // 8.
    g->CargadorOculto = g->balas;
    if (wholeRefill) g->ReservaOculto = g->reserva;
    const int reserve = g->ReservaOculto;
    // The limit is checked after each step, since an overfull magazine that was corrected later
    // would escape a single check at the end.
    for (int i = 0; i < 150; ++i) {
      s.Steps(1);
      ASSERT_LE(g->CargadorOculto, g->balas) << "step " << i;
    }
    EXPECT_EQ(g->CargadorOculto, g->balas);
    EXPECT_EQ(g->ReservaOculto, reserve);
    EXPECT_EQ(s.rig.hud.magazine->text, std::to_string(g->balas));
    // The gun reloads normally afterwards.
    g->CargadorOculto = 5;
    ReloadSteps(s, g);
    EXPECT_EQ(g->CargadorOculto, g->balas);
    // From 5 to 8 takes 3 bullets, counted from the reserve as it stood after the refill.
    EXPECT_EQ(g->ReservaOculto, reserve - 3);
  }
}

TEST(Shooter, AutoFiresOncePerIntervalUntilEmptySemiOncePerPress) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  // Slot 1: the semi-automatic pistol fires once however long the button is held.
  w->AutoShootOn();
  s.Steps(50);
  w->AutoShootOff();
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);

  w->SwitchButton();
  // Fifteen steps are 0.3 s, enough for the 0.2 s switch delay to pass.
  s.Steps(15);
  ASSERT_TRUE(w->a2s);
  Shooter* r = s.rig.rifle;
  w->AutoShootOn();
  s.Steps(400);
  EXPECT_EQ(r->CargadorOculto, 0) << "the held trigger empties the magazine";
  EXPECT_EQ(r->ReservaOculto, 180);  // the fire button never reloads by itself
}

// Steps between the shots of a held Auto gun, after `lead` steps of game time have gone by.
std::vector<int> ShotGaps(float fireRate, int lead, int shots) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  w->SwitchButton();
  s.Steps(lead);
  Shooter* r = s.rig.rifle;
  EXPECT_TRUE(w->a2s);
  r->fireRate = fireRate;
  // Capacity and content are set together, so the magazine starts full and runs out after exactly
  // the wanted number of shots.
  r->balas = r->CargadorOculto = shots;
  std::vector<int> gaps;
  int last = r->CargadorOculto, lastStep = -1;
  w->AutoShootOn();
  // The bound allows 12 steps per shot, above the longest gap in the table (10), so a gun that
  // stops firing ends the loop instead of hanging the test.
  for (int i = 0; i < shots * 12 && r->CargadorOculto > 0; ++i) {
    s.Steps(1);
    if (r->CargadorOculto == last) continue;
    // The first shot has no predecessor and only records its step, so 12 shots give 11 gaps.
    if (lastStep >= 0) gaps.push_back(i - lastStep);
    lastStep = i;
    last = r->CargadorOculto;
  }
  return gaps;
}

TEST(Shooter, HeldAutoFiresAtOneSteadyGapOfFireRateRoundedUpToWholeSteps) {
  struct Case {
    float fireRate;
    int gap;  // steps of 0.02 s
    int lead;
  };
  // The gap is fireRate / 0.02 rounded up: 0.11 gives 5.5 and so 6, and 0.1 / 1.5 gives about 3.33
  // and so 4. The values 0.0999 and 0.1001 sit on either side of the edge at 5. At 0.01 the gap
  // stays 1, as a gun fires at most once per step.
  const Case cases[] = {
      {0.1f, 5, 15},        {0.0999f, 5, 15}, {0.1001f, 6, 15}, {0.11f, 6, 15},
      {0.12f, 6, 15},       {0.1f / 1.5f, 4, 15}, {0.06f, 3, 15}, {0.02f, 1, 15},
      {0.01f, 1, 15},       {0.2f, 10, 15},
      // Ten minutes into a game the clock still counts whole steps.
      {0.1f, 5, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fireRate " << c.fireRate << " after " << c.lead << " steps");
    std::vector<int> gaps = ShotGaps(c.fireRate, c.lead, 12);
    ASSERT_EQ(gaps.size(), 11u);
    for (int g : gaps) EXPECT_EQ(g, c.gap);
  }
}

TEST(Shooter, ShotgunTakesOneBulletAndPlaysOneSoundPerShot) {
  Shooter* shotgun = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) {
    scenes::GunDesign d;
    d.name = "Shotgun";
    d.type = Shooter::Shotgun;
    d.balas = 6;
    d.reserva = 30;
    d.pellets = 8;
    d.sounds = Sounds();
    // The shotgun goes under the same parent as the gun it replaces, and its text, controller and
    // camera are wired here before it takes slot 1.
    shotgun = scenes::MakeGun(e, rig.weapons->arma1->transform->Parent(), d);
    shotgun->balasTexto = rig.hud.magazine;
    shotgun->weaponController = rig.weapons;
    shotgun->CamaraDelArma = rig.weaponCamera;
    rig.weapons->arma1 = shotgun;
  });
  ASSERT_TRUE(shotgun->gameObject->ActiveSelf());
  s.rig.weapons->AutoShootOn();
  ASSERT_GT(s.StepsUntil([&] { return shotgun->CargadorOculto < 6; }, 50), 0);
  EXPECT_EQ(shotgun->CargadorOculto, 5);
  EXPECT_EQ(shotgun->asc->OneShotCount(), 1u) << "one sound after the last pellet";
  EXPECT_FALSE(shotgun->automatic);
  s.Steps(30);
  EXPECT_EQ(shotgun->CargadorOculto, 5) << "one shot per press";
}

TEST(Shooter, AimingNarrowsTheViewToFortyEightAndBackToSixtyFive) {
  PlayerScene s;
  Camera* cam = s.rig.camera;
  s.rig.weapons->aimButton();
  s.Steps(5);
  // Strictly between the two values after 5 steps shows a gradual change; the exact comparisons
  // later need the view to land on its target, not merely come near it.
  EXPECT_LT(cam->fieldOfView, 65.0f);
  EXPECT_GT(cam->fieldOfView, 48.0f);
  s.Steps(30);
  EXPECT_EQ(cam->fieldOfView, 48.0f);
  EXPECT_TRUE(s.rig.look->onAim);
  s.rig.weapons->aimButton();
  s.Steps(30);
  EXPECT_EQ(cam->fieldOfView, 65.0f);
  EXPECT_FALSE(s.rig.look->onAim);
}

TEST(Shooter, AimAndShootWaitsForTheAimPoseAndKeepsSemiAimed) {
  PlayerScene s;
  Shooter* g = s.rig.pistol;
  s.rig.weapons->AutoAimAndShootOn();
  int shotAt = s.StepsUntil([&] { return g->CargadorOculto < 8; }, 200);
  ASSERT_GT(shotAt, 0);
  EXPECT_TRUE(g->AtAimPose());
  // The step before the shot the model had not yet arrived (it arms the trigger, then fires).
  EXPECT_GT(shotAt, 10);
  s.rig.weapons->AutoAimAndShootOff();
  s.Steps(5);
  EXPECT_TRUE(g->aim) << "a semi-automatic gun stays aimed";
}

TEST(Shooter, FiresAgainFromTheSecondStepAfterASprint) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  w->SwitchButton();
  s.Steps(15);
  Shooter* r = s.rig.rifle;
  s.rig.run->Run();
  s.Steps(2);
  // The trigger goes down during the sprint and stays down, so the shot after the sprint needs no
  // new press.
  w->AutoShootOn();
  s.Steps(20);
  EXPECT_EQ(r->CargadorOculto, 30) << "no shot while sprinting";
  s.rig.run->Stop();
  s.Steps(1);
  EXPECT_EQ(r->CargadorOculto, 30) << "the first step after the sprint only makes the gun ready";
  s.Steps(1);
  EXPECT_EQ(r->CargadorOculto, 29);
}

TEST(Shooter, FireRatePerkValues) {
  PlayerScene s;
  Shooter* r = s.rig.rifle;
  r->fireRate = 0.15f;
  r->SetFireRateValues();
  EXPECT_FLOAT_EQ(r->normalFireRate, 0.15f);
  // The powered interval is the normal one divided by 1.5: 0.15 / 1.5 = 0.1.
  EXPECT_FLOAT_EQ(r->poweredFireRate, 0.1f);
}
