#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/GoogleAds.h"
#include "flow/activator.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ads/OfflineAdService.h"

using namespace platform;

namespace {

using Outcome = FakeAdService::Outcome;
using R = Outcome::Result;

// A stand-in for the main menu: counts the level loads the interstitial asks for.
class MenuStandIn : public Behaviour {
 public:
  int reads = 0;
  void ReadSelectedLevel() { ++reads; }
  const OperationTable* Operations() const override {
    static const OperationTable table = OperationTable::Of<MenuStandIn>({{"ReadSelectedLevel", &MenuStandIn::ReadSelectedLevel}});
    return &table;
  }
};

struct AdsScene {
  Engine engine;
  FakeAdService& fake = engine.Service<Adverts>().Use<FakeAdService>();
  GoogleAds* ads = nullptr;

  AdsScene() {
    engine.log.sink = [](const LogLine&) {};
    ads = engine.CreateGameObject("ad")->AddComponent<GoogleAds>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  int Loads(const char* kind) const {
    const std::string call = std::string("load ") + kind;
    return static_cast<int>(std::count_if(fake.Calls().begin(), fake.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
  }
};

}  // namespace

// With no advert to be had, the first failure to arrive takes the shared counter: an interstitial
// failure issues 3 retries and leaves 3 to the rewarded one; a rewarded failure first takes all 6.
// Then nothing until the 35 s cycle loads both kinds again with the counter back at 0.
TEST(GoogleAds, SharedRetryCounterByArrivalOrderAndTheThirtyFiveSecondCycle) {
  struct Case {
    const char* name;
    int interstitialDelay, rewardedDelay;
    int interstitialLoads, rewardedLoads;
  };
  const Case cases[] = {
      {"interstitial failure first", 0, 2, 1 + 3, 1 + 3},
      {"rewarded failure first", 3, 0, 1 + 0, 1 + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsScene s;
    s.fake.defaultOutcome = {R::Fail, "No fill", 0};
    s.fake.Script(AdKind::Interstitial, {R::Fail, "No fill", c.interstitialDelay});
    s.fake.Script(AdKind::Rewarded, {R::Fail, "No fill", c.rewardedDelay});
    s.engine.log.StartCapture();
    s.Steps(20);
    EXPECT_EQ(s.Loads("interstitial"), c.interstitialLoads);
    EXPECT_EQ(s.Loads("rewarded"), c.rewardedLoads);
    EXPECT_EQ(s.ads->contar, 6);
    EXPECT_FALSE(s.ads->loaded);
    EXPECT_TRUE(s.engine.log.Contains(LogLevel::Error, "interstitial ad failed to load an ad with error : No fill"));
    EXPECT_TRUE(s.engine.log.Contains(LogLevel::Error, "Rewarded ad failed to load an ad with error : No fill"));

    // The cycle's timer started with the component: 35 s are 1750 steps.
    s.Steps(1750 - 20 - 1);
    EXPECT_EQ(s.Loads("interstitial") + s.Loads("rewarded"), c.interstitialLoads + c.rewardedLoads);
    s.Steps(1);
    EXPECT_EQ(s.Loads("interstitial"), c.interstitialLoads + 1);
    EXPECT_EQ(s.Loads("rewarded"), c.rewardedLoads + 1);
    // Asked together, the interstitial answers first this time: 3 + 3 again.
    s.Steps(5);
    EXPECT_EQ(s.Loads("interstitial"), c.interstitialLoads + 4);
    EXPECT_EQ(s.Loads("rewarded"), c.rewardedLoads + 4);
  }
}

// One advert of each kind is kept; a shown one is never replaced, so a second rewarded show in the
// scene shows nothing, and `loaded` stays set. The reward only marks showed2.
TEST(GoogleAds, KeepsOneAdvertOfEachKindAndShowsEachOnce) {
  AdsScene s;
  s.Steps(3);
  ASSERT_TRUE(s.ads->loaded);
  ASSERT_TRUE(s.ads->_interstitialAd && s.ads->_rewardedAd);
  EXPECT_EQ(s.Loads("interstitial"), 1);
  EXPECT_EQ(s.Loads("rewarded"), 1);

  s.ads->ShowRewardedAd();
  s.Steps(1);
  EXPECT_TRUE(s.ads->showed2);
  s.ads->ShowRewardedAd();
  s.ads->ShowInterstitialAd();
  EXPECT_TRUE(s.ads->showed1);
  s.ads->ShowInterstitialAd();
  EXPECT_FALSE(s.ads->showed1) << "the shown interstitial cannot be shown again";
  s.Steps(1800);
  EXPECT_EQ(s.fake.Shows(AdKind::Rewarded), 1);
  EXPECT_EQ(s.fake.Shows(AdKind::Interstitial), 1);
  EXPECT_EQ(s.Loads("rewarded"), 1) << "the 35 s cycle only loads a kind it holds none of";
  EXPECT_TRUE(s.ads->loaded);

  // Its scene gone, the controller hands its adverts back.
  const AdHandle held = s.ads->_rewardedAd;
  s.engine.Destroy(s.ads->gameObject);
  s.Steps(1);
  EXPECT_FALSE(s.fake.KindOf(held));
}

// A controller removed with its scene while loads are in flight ignores the late answers.
TEST(GoogleAds, LateAnswersAfterItsSceneEndedAreDropped) {
  AdsScene s;
  s.fake.defaultOutcome = {R::Fail, "No fill", 3};
  s.Steps(2);
  s.engine.Destroy(s.ads->gameObject);
  s.Steps(10);
  EXPECT_EQ(s.Loads("interstitial") + s.Loads("rewarded"), 2) << "no retries from a removed controller";
}

// In the menu scene the activator shows its object at 4 s and connects the menu at 6 s: from then on
// showing the interstitial also loads the chosen map, and without an advert the map loads anyway.
// Where no menu exists (a map) the interstitial never loads a scene.
TEST(GoogleAds, ActivatorConnectsTheMenuAtSixSeconds) {
  AdsScene s;
  GameObject* menuObject = s.engine.CreateGameObject("MenuObject");
  menuObject->SetTag("Menu");
  auto* menu = menuObject->AddComponent<MenuStandIn>();
  GameObject* shown = s.engine.CreateGameObject("Play");
  shown->SetActive(false);
  auto* a = s.engine.CreateGameObject("Activator")->AddComponent<activator>();
  a->ad = s.ads;
  a->go = shown;

  s.Steps(4 * 50 - 1);
  EXPECT_FALSE(shown->ActiveSelf()) << a->time;
  s.Steps(1);
  EXPECT_TRUE(shown->ActiveSelf()) << a->time;
  s.ads->ShowInterstitialAd();
  EXPECT_EQ(s.fake.Shows(AdKind::Interstitial), 1);
  EXPECT_EQ(menu->reads, 0) << "before 6 s only the advert shows";
  s.Steps(2 * 50);
  ASSERT_TRUE(s.ads->menu);
  s.ads->ShowInterstitialAd();
  EXPECT_EQ(menu->reads, 1) << "no advert left to show, the map loads anyway";
  EXPECT_EQ(s.fake.Shows(AdKind::Interstitial), 1);

  AdsScene map;
  map.Steps(3);
  map.ads->FindMenu();
  map.ads->ShowInterstitialAd();
  EXPECT_FALSE(map.ads->menu);
  EXPECT_EQ(map.fake.Shows(AdKind::Interstitial), 1);
}

// Our offline service with its failing setting: every load fails after its delay, so the game sees
// no advert at all; without it both kinds load.
TEST(GoogleAds, OfflineServiceLoadsOrFailsEveryLoad) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    Engine engine;
    engine.log.sink = [](const LogLine&) {};
    auto* offline = dynamic_cast<OfflineAdService*>(&engine.Service<Adverts>().Service());
    ASSERT_NE(offline, nullptr);
    offline->failEveryLoad = fail;
    engine.log.StartCapture();
    auto* ads = engine.CreateGameObject("ad")->AddComponent<GoogleAds>();
    for (int i = 0; i < 60; ++i) engine.Frame(0.02);
    EXPECT_EQ(ads->loaded, !fail);
    EXPECT_EQ(static_cast<bool>(ads->_interstitialAd), !fail);
    EXPECT_EQ(engine.log.Contains(LogLevel::Error, "Rewarded ad failed to load an ad with error : No advert available"),
              fail);
  }
}

// A service that fails every load for a long run, across scene loads: its first failure of each
// kind is told whole, then only counts (at 10, 100, ...), not a line per retry.
TEST(GoogleAds, AFailingServiceIsLoggedOnceThenByItsCount) {
  Engine engine;
  engine.log.sink = [](const LogLine&) {};
  dynamic_cast<OfflineAdService&>(engine.Service<Adverts>().Service()).failEveryLoad = true;
  engine.log.StartCapture();
  long failures = 0;
  for (int scene = 0; scene < 8; ++scene) {
    GameObject* holder = engine.CreateGameObject("ad");
    auto* ads = holder->AddComponent<GoogleAds>();
    for (int i = 0; i < 1200; ++i) {
      engine.Frame(0.25);
      if (i % 140 == 0) ads->LoadRewardedAd();
    }
    engine.Destroy(holder);
    engine.Frame(0.02);
  }
  for (const LogLine& l : engine.log.Captured())
    if (l.text.find("failed to load") != std::string::npos) ++failures;
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "Rewarded ad failed to load an ad with error : No advert available"), 1u);
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "interstitial ad failed to load an ad with error : No advert available"),
            1u);
  EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Rewarded ad failed to load 10 times so far"), 1u);
  EXPECT_LE(failures, 6) << "a line per failure";
  EXPECT_TRUE(Adverts::IsReportedFailure(1) && Adverts::IsReportedFailure(100) && !Adverts::IsReportedFailure(20));
}
