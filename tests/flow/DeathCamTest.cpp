#include <gtest/gtest.h>

#include <vector>

#include "flow/GoogleAds.h"
#include "flow/death_cam.h"
#include "platform/ads/Adverts.h"
#include "shop/BebidasXD.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

death_cam* DeathCamera(Engine& e) {
  for (GameObject* g : e.AllObjects())
    if (auto* c = g->GetComponent<death_cam>()) return c;
  return nullptr;
}

void Kill(PlayerScene& s) {
  s.rig.player->vida = 0;
  s.rig.player->d = 0.0f;
  s.Steps(1);
}

}  // namespace

TEST(DeathCam, PermanentDeathShowsStatsFliesAndReturnsToTheMenuAt24s) {
  PlayerScene s;
  bool menu = false;
  s.engine.scenes.Register("Menu", [&](Engine&) { menu = true; });
  Player* p = s.rig.player;
  p->kills = 7;
  const Vector3 died = s.rig.body->transform.Position();
  Kill(s);
  ASSERT_TRUE(p->murio);
  death_cam* cam = DeathCamera(s.engine);
  ASSERT_NE(cam, nullptr);
  s.Steps(1);
  EXPECT_FALSE(s.engine.Find("Canvas")) << "the HUD is hidden";
  EXPECT_TRUE(p->panel->ActiveSelf());
  EXPECT_EQ(p->text[0]->text, "Player 1");
  EXPECT_EQ(p->text[2]->text, "7");
  EXPECT_TRUE(cam->audioSource->IsPlaying());
  // Three seconds where it was made, one unit above the body...
  s.Steps(140);
  EXPECT_TRUE(cam->transform->Position() == (died + Vector3{0, 1, 0}));
  // ...then at the flight start, facing yaw -90 and gliding 1.3 units per second.
  s.Steps(20);
  Vector3 a = cam->transform->Position();
  EXPECT_LT((a - p->vectorForDeadCam).magnitude(), 0.5f);
  EXPECT_NEAR(cam->transform->EulerAngles().y, 270.0f, 1e-3f);
  s.Steps(50);
  Vector3 b = cam->transform->Position();
  EXPECT_NEAR((b - a).magnitude(), 1.3f, 0.05f);
  EXPECT_LT(b.x, a.x) << "yaw -90 looks toward -x";
  EXPECT_FALSE(menu);
  s.Steps(24 * 50 - 210 + 5);
  EXPECT_TRUE(menu);
}

TEST(DeathCam, ChanceRevivesAtTheRespawnPointWithoutPerks) {
  PlayerScene s;
  Player* p = s.rig.player;
  p->hasChance = true;
  p->hasPowered = true;
  s.rig.rifle->normalFireRate = 0.1f;
  s.rig.rifle->fireRate = 0.066f;
  s.rig.body->transform.SetPosition({3, 0, 4});
  Kill(s);
  EXPECT_TRUE(p->revivingText->gameObject->ActiveSelf());
  // 4 s until the HUD is back, 1 s more until the revival.
  s.Steps(4 * 50 + 25);
  EXPECT_TRUE(p->murio);
  EXPECT_TRUE(s.engine.Find("Canvas"));
  s.Steps(40);
  EXPECT_FALSE(p->murio);
  EXPECT_TRUE(s.rig.body->ActiveSelf());
  EXPECT_EQ(p->vida, 80);
  EXPECT_EQ(p->vidaPrivada, 100);
  EXPECT_TRUE(s.rig.body->transform.Position() == p->initPlayerPos);
  EXPECT_FALSE(p->hasChance || p->hasPowered);
  EXPECT_FLOAT_EQ(s.rig.rifle->fireRate, 0.1f) << "the fire-rate perk is undone";
  EXPECT_FALSE(p->revivingText->gameObject->ActiveSelf());
  EXPECT_EQ(DeathCamera(s.engine), nullptr) << "the death camera removed itself";
  EXPECT_TRUE(s.rig.weapons->Arma1->ActiveSelf()) << "the gun in hand is shown again";
}

namespace {

// The player's scene with an advertising controller on "ad" over the scriptable service (or our
// offline one), the advert revival on offer and four perk icons showing.
struct AdvertScene {
  platform::FakeAdService* fake = nullptr;
  GoogleAds* ads = nullptr;
  std::vector<Image*> icons;
  bool menu = false;
  PlayerScene s;

  enum class Service { Loads, FailsEveryLoad, Offline, NoController };
  explicit AdvertScene(Service service)
      : s([this, service](Engine& e, scenes::PlayerRig& rig) {
          e.log.sink = [](const LogLine&) {};
          e.scenes.Register("Menu", [this](Engine&) { menu = true; });
          if (service != Service::Offline) {
            fake = &e.Service<Adverts>().Use<FakeAdService>();
            if (service == Service::FailsEveryLoad) fake->defaultOutcome = {FakeAdService::Outcome::Result::Fail, "No fill", 0};
          }
          if (service != Service::NoController) ads = e.CreateGameObject("ad")->AddComponent<GoogleAds>();
          rig.player->hasAdChance = true;
          for (int i = 0; i < 4; ++i) {
            icons.push_back(e.CreateGameObject("PerkIcon", &rig.canvas->transform)->AddComponent<Image>());
            rig.player->image[static_cast<std::size_t>(i)] = icons.back();
          }
        }) {
    s.Steps(30);  // the adverts load (the offline one takes a quarter of a second)
  }
  Button* Accept() { return s.engine.Find("AdReviveButton")->GetComponent<Button>(); }
};

}  // namespace

// Revived in place: the HUD is back 4 s after the death (or after the advert was accepted) and the
// player stands at the respawn point at 5 s with 80 of 100 health and no perk icons. An advert
// revival shows the rewarded advert and is granted even when that advert cannot be shown any more.
TEST(DeathCam, RevivalTimelinesByChanceAndByAdvert) {
  enum class How { ChanceDrink, Advert, UsedAdvert, OfflineAdvert };
  struct Case {
    const char* name;
    How how;
  };
  const Case cases[] = {{"Chance drink", How::ChanceDrink},
                        {"rewarded advert", How::Advert},
                        {"advert already shown", How::UsedAdvert},
                        {"our offline advert card", How::OfflineAdvert}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertScene a(c.how == How::OfflineAdvert ? AdvertScene::Service::Offline : AdvertScene::Service::Loads);
    PlayerScene& s = a.s;
    Player* p = s.rig.player;
    ASSERT_TRUE(a.ads->loaded);
    if (c.how == How::ChanceDrink) p->hasChance = true;
    if (c.how == How::UsedAdvert) a.ads->ShowRewardedAd();
    // The Chance machine counts an advert revival as one of its three uses.
    auto* machine = s.engine.CreateGameObject("ChanceMachine")->AddComponent<BebidasXD>();
    p->revive = machine;
    s.rig.body->transform.SetPosition({3, 0, 4});
    Kill(s);
    if (c.how != How::ChanceDrink) {
      s.Steps(10);
      ASSERT_TRUE(s.engine.Find("AdPanel")) << "the offer is open";
      EXPECT_FLOAT_EQ(s.engine.time.timeScale, 0.5f);
      a.Accept()->Click();
      EXPECT_FALSE(s.engine.Find("AdPanel"));
      EXPECT_TRUE(p->revivedWithAd);
      EXPECT_EQ(machine->counter, 1);
      EXPECT_FALSE(p->hasAdChance) << "offered once per game";
      EXPECT_TRUE(p->revivingText->gameObject->ActiveSelf());
    }
    if (c.how == How::OfflineAdvert) {
      // A full-screen card: the game stands still under it, the dying included, until it is closed.
      auto* offline = dynamic_cast<OfflineAdService*>(&s.engine.Service<Adverts>().Service());
      ASSERT_NE(offline->Card(), nullptr);
      const Vector3 eye = DeathCamera(s.engine)->transform->Position();
      const double clock = s.engine.time.time;
      const int closable = s.StepsUntil([&] { return offline->CloseButton()->gameObject->ActiveSelf(); }, 400);
      EXPECT_NEAR(closable, 5 * 50, 1) << "closable after its five seconds";
      EXPECT_TRUE(p->murio);
      EXPECT_EQ(DeathCamera(s.engine)->m, 0.0) << "no game time passed under the card";
      EXPECT_EQ(s.engine.time.time, clock) << "the game clock stood";
      EXPECT_TRUE(DeathCamera(s.engine)->transform->Position() == eye);
      s.Steps(1);
      EXPECT_TRUE(a.ads->showed2) << "the card reported its reward";
      const Vector2 close = offline->CloseButton()->GetComponent<UIRect>()->ScreenRect().center();
      Input& in = s.engine.Service<Input>();
      in.FeedTouch(0, TouchAction::Down, close);
      s.Steps(1);
      in.FeedTouch(0, TouchAction::Up, close);
      s.Steps(1);
      ASSERT_EQ(offline->Card(), nullptr) << "closed by its cross";
    }
    // Counted from the death's own frame, or from the acceptance (or the card's closing), whose
    // next frame may still run at half speed: one step of slack either way.
    const int from = c.how == How::ChanceDrink ? 1 : 0;
    const int hud = s.StepsUntil([&] { return s.engine.Find("Canvas") != nullptr; }, 400);
    EXPECT_NEAR(from + hud, 4 * 50, 1);
    EXPECT_TRUE(p->murio);
    const int revived = s.StepsUntil([&] { return !p->murio; }, 400);
    EXPECT_NEAR(from + hud + revived, 5 * 50, 1);
    EXPECT_EQ(p->vida, 80);
    EXPECT_EQ(p->vidaPrivada, 100);
    EXPECT_TRUE(s.rig.body->transform.Position() == p->initPlayerPos);
    for (Image* icon : a.icons) EXPECT_FALSE(icon->gameObject->ActiveSelf());
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1.0f);
    EXPECT_EQ(DeathCamera(s.engine), nullptr);
    if (a.fake) {
      EXPECT_EQ(a.fake->Shows(AdKind::Rewarded), c.how == How::ChanceDrink ? 0 : 1);
    }
  }
}

// A permanent death: statistics at once, the flight from 3 s, the interstitial asked for once at
// 23 s, the menu at 24 s.
TEST(DeathCam, PermanentDeathShowsTheInterstitialOnceAtTwentyThreeSeconds) {
  AdvertScene a(AdvertScene::Service::Loads);
  a.s.rig.player->hasAdChance = false;
  Kill(a.s);
  // The death frame counts its first 0.02 s.
  a.s.Steps(23 * 50 - 2);
  EXPECT_EQ(a.fake->Shows(AdKind::Interstitial), 0);
  a.s.Steps(1);
  EXPECT_EQ(a.fake->Shows(AdKind::Interstitial), 1);
  a.s.Steps(49);
  EXPECT_FALSE(a.menu);
  a.s.Steps(1);
  EXPECT_TRUE(a.menu);
  a.s.Steps(5);
  EXPECT_EQ(a.fake->Shows(AdKind::Interstitial), 1);
}

// Left alone, the offer stays open for 3.7 s of half-speed time (7.4 s of real time), then the
// death goes on as a permanent one counted from there.
TEST(DeathCam, OfferLeftAloneClosesAfterThreePointSevenSecondsOfSlowMotion) {
  AdvertScene a(AdvertScene::Service::Loads);
  PlayerScene& s = a.s;
  Player* p = s.rig.player;
  Kill(s);
  death_cam* cam = DeathCamera(s.engine);
  ASSERT_TRUE(cam->hasAdChance);
  EXPECT_TRUE(s.engine.Find("AdPanel"));
  // The keys' hint is the keyboard's: a touch screen does not show it.
  GameObject* hint = s.engine.Find("AdPanel")->transform.Find("KeysHint")->gameObject;
  s.Steps(1);
  EXPECT_FALSE(hint->ActiveSelf());
  s.engine.Service<Input>().Feed(InputEvent::DeviceEvent(InputDevice::KeyboardMouse));
  s.Steps(1);
  EXPECT_TRUE(hint->ActiveSelf());
  EXPECT_FALSE(p->panel->ActiveSelf()) << "no statistics while the offer is open";
  EXPECT_FALSE(cam->audioSource->IsPlaying());
  const int open = s.StepsUntil([&] { return !cam->hasAdChance; }, 1000);
  EXPECT_NEAR(static_cast<float>(open + 1 + 2) * 0.02f, 7.4f, 0.021f);  // two steps went to the hint
  EXPECT_GT(cam->adTime, 3.7f);
  EXPECT_EQ(cam->time, 0.0f) << "the death's clock waited for the offer";
  EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1.0f);
  EXPECT_FALSE(s.engine.Find("AdPanel"));
  EXPECT_TRUE(p->panel->ActiveSelf());
  EXPECT_TRUE(cam->audioSource->IsPlaying());
  const int toMenu = s.StepsUntil([&] { return a.menu; }, 2000);
  EXPECT_NEAR(toMenu, 24 * 50, 1);
}

// Accepting with no rewarded advert loaded (no controller, or every load failed) says so and dies
// for good at once.
TEST(DeathCam, AcceptingWithoutALoadedAdvertSaysThereIsNoConnection) {
  for (auto service : {AdvertScene::Service::NoController, AdvertScene::Service::FailsEveryLoad}) {
    SCOPED_TRACE(static_cast<int>(service));
    AdvertScene a(service);
    PlayerScene& s = a.s;
    Player* p = s.rig.player;
    Kill(s);
    s.Steps(3);
    a.Accept()->Click();
    EXPECT_TRUE(p->revivingText->gameObject->ActiveSelf());
    EXPECT_EQ(p->revivingText->text, "You don't have connection to Internet");
    EXPECT_TRUE(p->panel->ActiveSelf());
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(s.engine.Find("AdPanel"));
    EXPECT_FALSE(p->revivedWithAd);
    s.Steps(20 * 50);
    EXPECT_TRUE(p->murio) << "no revival";
    const int toMenu = 20 * 50 + s.StepsUntil([&] { return a.menu; }, 2000);
    EXPECT_NEAR(toMenu, 24 * 50, 1);
    if (a.fake) {
      EXPECT_EQ(a.fake->Shows(AdKind::Rewarded), 0);
    }
  }
}
