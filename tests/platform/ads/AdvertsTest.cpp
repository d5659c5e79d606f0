/*
 * Checks the advert service through its two implementations: a scripted fake, and the offline one
 * that draws its own card. The fake's tests queue outcomes first, then make requests and step the
 * engine, because answers and rewards arrive in later frames and not inside the call. The offline
 * tests load an advert, show it and follow the card until it is closed. They watch input, game
 * time and the engine's suspension while the card is up.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ads/Adverts.h"
#include "platform/ads/FakeAdService.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

using Outcome = FakeAdService::Outcome;
using R = Outcome::Result;

// Members initialise in this order for a reason: the fake has to be installed before `ads` is
// taken, so that both refer to the same service. Requests go through `ads`, scripting and the call
// record through `fake`.
struct FakeAds : ::testing::Test {
  Engine engine;
  FakeAdService& fake = engine.Service<Adverts>().Use<FakeAdService>();
  AdService& ads = engine.Service<Adverts>().Service();
  std::vector<std::string> seen;
  const std::thread::id gameThread = std::this_thread::get_id();

  // Makes a callback that records its label, the frame and the result, such as "int@2 fail:No
  // fill". It also checks that the answer comes on the thread that built the fixture. It captures
  // `this`, so the fixture must outlive the request.
  AdLoadCallback Note(std::string what) {
    return [this, what](AdHandle h, std::optional<AdError> e) {
      EXPECT_EQ(std::this_thread::get_id(), gameThread);
      seen.push_back(what + "@" + std::to_string(engine.time.frameCount) + (h ? " ok" : " fail:" + AdService::ErrorText(e)));
    };
  }
};

TEST_F(FakeAds, CallbacksArriveLaterInScriptedOrder) {
  struct Case {
    const char* name;
    // Delays are in frames, and an answer comes one frame after its delay: 0 gives @1, 1 gives @2
    // and 3 gives @4.
    int interstitialDelay, rewardedDelay;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"equal delays keep request order", 1, 1, {"int@2 fail:No fill", "rew@2 fail:No fill"}},
      {"the rewarded answer can come first", 3, 0, {"rew@1 fail:No fill", "int@4 fail:No fill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    // Outcomes are scripted before the requests that use them.
    fake.Script(AdKind::Interstitial, {R::Fail, "No fill", c.interstitialDelay});
    fake.Script(AdKind::Rewarded, {R::Fail, "No fill", c.rewardedDelay});
    // The cases share one engine, so its frame count runs on. The second case starts at 5, and its
    // "int@9" becomes "int@4" below.
    const long start = engine.time.frameCount;
    ads.LoadInterstitial("int-unit", {}, Note("int"));
    ads.LoadRewarded("rew-unit", {}, Note("rew"));
    EXPECT_TRUE(seen.empty());  // never inside the request
    // Five frames cover the longest case, a delay of 3 that is answered in the fourth.
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    for (std::string& s : seen) {
      auto at = s.find('@');
      // Rewrites the number between '@' and the first space as frames since the requests; the
      // label and the result text stay as they were.
      s = s.substr(0, at + 1) + std::to_string(std::stol(s.substr(at + 1)) - start) + s.substr(s.find(' '));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(FakeAds, LoadShowRewardAndDestroy) {
  // Outcomes of one kind are used up in order: the first load gets Nothing, the retry gets
  // Succeed.
  fake.Script(AdKind::Rewarded, {R::Nothing, "", 0}).Script(AdKind::Rewarded, {R::Succeed, "", 0});
  bool initialised = false;
  ads.Initialize([&] { initialised = true; });
  AdHandle rewarded;
  ads.LoadRewarded("rew", {}, [&](AdHandle h, std::optional<AdError> e) {
    EXPECT_FALSE(h);
    EXPECT_FALSE(e);  // neither advert nor error
    // A retry from inside the callback is answered a frame later.
    ads.LoadRewarded("rew", {}, [&](AdHandle h2, std::optional<AdError>) { rewarded = h2; });
  });
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(initialised);
  EXPECT_FALSE(rewarded);
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(rewarded);
  EXPECT_TRUE(ads.CanShow(rewarded));
  EXPECT_EQ(ads.ResponseInfo(rewarded), "fake response for rew");

  int rewards = 0;
  ads.Show(rewarded, [&](const AdReward&) { ++rewards; });
  // The advert counts as used as soon as Show returns, while its reward waits for the next frame.
  EXPECT_FALSE(ads.CanShow(rewarded));
  EXPECT_EQ(rewards, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(rewards, 1);
  ads.Show(rewarded, [&](const AdReward&) { ++rewards; });  // used: shows nothing
  engine.Frame(1.0 / 60);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fake.Shows(AdKind::Rewarded), 1);
  // Destroying drops what the service knew of the handle: it has no kind any more and its response
  // text is empty.
  ads.Destroy(rewarded);
  EXPECT_FALSE(ads.KindOf(rewarded));
  EXPECT_EQ(ads.ResponseInfo(rewarded), "");
  // Neither the second Show nor Destroy appears here, so a refused show leaves no trace in the
  // record.
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"init", "load rewarded rew", "load rewarded rew", "show rewarded",
                                                    "reward"}));
}

// The offline card covers the game while paused, closes only after its delay in real time, and
// reports the reward then.
TEST(OfflineAds, CardBlocksUntilClosedAndRunsOnUnscaledTime) {
  testing::UIScene s;
  GameObject* fireObject = s.Element("fire", 0, 0, 200, 200);
  Button* fire = fireObject->AddComponent<Button>();
  int fires = 0;
  fire->AddListener([&] { ++fires; });
  s.engine.scenes.Register("Next", [](Engine&) {});

  AdService& ads = s.engine.Service<Adverts>().Service();
  // No fake is installed in this scene, so the cast also checks that the offline service is the
  // default.
  auto* offline = dynamic_cast<OfflineAdService*>(&ads);
  ASSERT_NE(offline, nullptr);
  // Game time stands still from here on, so a card that counted in scaled time would never offer
  // its close control.
  s.engine.time.timeScale = 0.0f;
  AdHandle ad;
  ads.LoadRewarded("offline", {}, [&](AdHandle h, std::optional<AdError>) { ad = h; });
  // Waits for the handle for at most 30 frames, so a load that never answers fails the ASSERT
  // instead of hanging.
  for (int i = 0; i < 30 && !ad; ++i) s.Frame();
  ASSERT_TRUE(ad);
  int rewards = 0;
  ads.Show(ad, [&](const AdReward&) { ++rewards; });
  ASSERT_NE(offline->Card(), nullptr);

  s.Tap(0, {100, 100});
  EXPECT_EQ(fires, 0);  // the card is over the button
  // The close control has its rectangle before it is active, so the same point serves for the
  // early tap and the real one.
  const Vector2 closeAt = offline->CloseButton()->GetComponent<UIRect>()->ScreenRect().center();
  s.Tap(1, closeAt);  // the close control is not there yet
  EXPECT_NE(offline->Card(), nullptr);

  s.engine.LoadScene("Next");  // the card outlives a scene change
  ASSERT_NE(offline->Card(), nullptr);
  while (!offline->CloseButton()->gameObject->ActiveSelf()) s.Frame();
  // Unscaled time runs from the start of the scene, so the sum includes the wait before Show and
  // not just the card's five seconds.
  EXPECT_NEAR(s.engine.time.unscaledTime, 0.25f + 5.0f, 0.1f);
  s.Frame();
  // The reward is paid once the delay is over, with the card still open; closing it below must not
  // pay again.
  EXPECT_EQ(rewards, 1);

  // The scene change took the event system with it; a new one lets the close control work.
  s.engine.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  s.Tap(1, closeAt);
  EXPECT_EQ(offline->Card(), nullptr);
  EXPECT_EQ(s.engine.Find("AdvertCard"), nullptr);
  EXPECT_EQ(rewards, 1);
}

// The card as a player sees it, on a monitor and on a phone either way up: nothing shows through,
// the label clears the art, the corner counts the seconds down and then shows a dark cross on a light
// face, and the game stands still until the cross is tapped.
TEST(OfflineAds, CardIsOpaqueCountsDownAndHoldsTheGame) {
  const Vector2 screens[] = {{1280, 720}, {915, 412}, {412, 915}};
  for (Vector2 screen : screens) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    testing::UIScene s;
    // The size is set before the advert is shown, so the card is laid out for this screen.
    s.engine.Service<Application>().screen.width = static_cast<int>(screen.x);
    s.engine.Service<Application>().screen.height = static_cast<int>(screen.y);
    AdService& ads = s.engine.Service<Adverts>().Service();
    auto* offline = dynamic_cast<OfflineAdService*>(&ads);
    AdHandle ad;
    ads.LoadInterstitial("offline", {}, [&](AdHandle h, std::optional<AdError>) { ad = h; });
    for (int i = 0; i < 30 && !ad; ++i) s.Frame();
    ASSERT_TRUE(ad);
    // Loading alone must not stop the game; the suspension starts with Show and ends when the card
    // closes.
    EXPECT_FALSE(s.engine.Suspended());
    ads.Show(ad);
    ASSERT_NE(offline->Card(), nullptr);
    EXPECT_TRUE(s.engine.SuspendedBy(Suspension::Advert));
    EXPECT_TRUE(s.engine.Service<Application>().WantsCursor()) << "the card takes a click";
    const Transform& card = offline->Card()->transform;
    EXPECT_EQ(card.Find("Backdrop")->gameObject->GetComponent<Image>()->color.a, 1.0f) << "opaque";
    auto rect = [&](const char* name) { return card.Find(name)->gameObject->GetComponent<UIRect>()->ScreenRect(); };
    const Rect tag = rect("Tag"), logo = rect("Logo"), corner = rect("CloseWait");
    // The label has to lie wholly above or wholly below the art, with a gap between them.
    EXPECT_TRUE(tag.y > logo.y + logo.height || tag.y + tag.height < logo.y) << "the label clears the art";
    for (const Rect& r : {tag, logo, corner})
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << "on screen";
    const Text* seconds = card.Find("CloseWait")->Find("Seconds")->gameObject->GetComponent<Text>();
    EXPECT_EQ(seconds->text, "5");
    const double clock = s.engine.time.time;
    // Long enough to pass one second of the countdown but not two, so the text goes from 5 to 4.
    for (int i = 0; i < 70; ++i) s.Frame();
    EXPECT_EQ(seconds->text, "4");
    EXPECT_EQ(s.engine.time.time, clock) << "game time stands under the card";
    while (!offline->CloseButton()->gameObject->ActiveSelf()) s.Frame();
    EXPECT_FALSE(card.Find("CloseWait")->gameObject->ActiveSelf());
    const Text* cross = card.Find("Close")->Find("X")->gameObject->GetComponent<Text>();
    const Color face = card.Find("Close")->gameObject->GetComponent<Image>()->color;
    EXPECT_EQ(cross->text, "X");
    // Only the red channels are compared; the face has to be brighter by more than half the range.
    EXPECT_GT(face.r - cross->color.r, 0.5f) << "a dark cross on a light face";
    s.Tap(1, offline->CloseButton()->GetComponent<UIRect>()->ScreenRect().center());
    EXPECT_EQ(offline->Card(), nullptr);
    EXPECT_FALSE(s.engine.Suspended());
    EXPECT_FALSE(s.engine.Service<Application>().WantsCursor());
    // Closing lifts the suspension but moves no time itself, so one frame has to run before the
    // clock is ahead.
    s.Frame();
    EXPECT_GT(s.engine.time.time, clock);
  }
}

}  // namespace
}  // namespace platform
