/*
 * Drives a clip player through whole engine frames and checks what it does to the object's scale,
 * to the recorded events and to each clip's state. The fixture puts the player and an event
 * recorder on one object. A frame lasts 0.125 s, which a float holds exactly, so times and poses
 * are compared with plain equality.
 */
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include "tests/platform/anim/AnimTestSupport.h"

using namespace platform;
using anim_test::EventSink;
using anim_test::kFrame;

namespace {

struct ClipPlayerFixture : ::testing::Test {
  Engine engine;
  GameObject* icon = engine.CreateGameObject("SkullImage");
  EventSink* sink = icon->AddComponent<EventSink>();
  Animation* player = icon->AddComponent<Animation>();
  std::shared_ptr<AnimationClip> pulse = std::make_shared<AnimationClip>("InstaKillImage", 1.0f, true);
  std::shared_ptr<AnimationClip> drink = std::make_shared<AnimationClip>("drink", 0.5f);

  ClipPlayerFixture() {
    pulse->ScaleKey("", 0.0f, {1, 1, 1}).ScaleKey("", 1.0f, {3, 3, 3});
    drink->AddEvent(0.25f, "Hit").AddEvent(0.5f, "End");
    player->clips = {pulse, drink};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

TEST_F(ClipPlayerFixture, PlaysByNameStopsTheOthersAndEndsAClipThatDoesNotLoop) {
  ASSERT_TRUE(player->Play("InstaKillImage"));
  Frames(2);
  EXPECT_TRUE(player->IsPlaying("InstaKillImage"));
  // Two frames are 0.25 s into a 1 s curve from 1 to 3, so the scale is 1 + 2 x 0.25 = 1.5.
  EXPECT_EQ(icon->transform.LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));

  ASSERT_TRUE(player->Play("drink"));
  EXPECT_FALSE(player->IsPlaying("InstaKillImage"));
  EXPECT_EQ(player->State("InstaKillImage")->time, 0.0f);
  Frames(4);
  // "drink" starts after frame 2, so its 0.25 s falls in frame 4 and its 0.5 s, also the clip's
  // end, in frame 6.
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Hit@4", "End@6"}));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->State("drink")->time, 0.0f);

  EXPECT_TRUE(player->MissingEventReceivers().empty());
  player->clips.push_back(std::make_shared<AnimationClip>(AnimationClip("drink_health", 1.0f).AddEvent(0.5f, "health")));
  EXPECT_EQ(player->MissingEventReceivers(), (std::vector<std::string>{"health"}));

  engine.log.StartCapture();
  EXPECT_FALSE(player->Play("drink_healthy"));
  EXPECT_TRUE(engine.log.Contains(LogLevel::Error, "drink_healthy"));
}

TEST_F(ClipPlayerFixture, SpeedZeroFreezesAndPlayingAgainResumesWhereTheTimeWasSet) {
  // The pause menu's pattern: save the time, speed 0; later speed 1, restore the time, play by name.
  player->Play("InstaKillImage");
  Frames(3);
  AnimationState* state = player->StateAt(0);
  ASSERT_EQ(state->name, "InstaKillImage");
  float saved = state->time;
  state->speed = 0.0f;
  Frames(5);
  EXPECT_EQ(state->time, saved);
  EXPECT_TRUE(player->IsPlaying());

  state->speed = 1.0f;
  state->time = saved;
  // The clip still counts as playing at speed 0, so this call leaves the restored time alone and
  // the next frame adds its 0.125 s.
  player->Play("InstaKillImage");
  Frames(1);
  EXPECT_EQ(state->time, saved + 0.125f);

  // Stop then play starts the clip over.
  player->Stop();
  player->Play("InstaKillImage");
  Frames(1);
  EXPECT_EQ(state->time, 0.125f);
}

TEST_F(ClipPlayerFixture, SwitchedOffPlayerDoesNothingAndCopiesStartStopped) {
  player->Play("drink");
  Frames(1);
  player->SetEnabled(false);
  // Eight frames are 1 s, enough to pass both events of "drink" had the player kept running.
  Frames(8);
  EXPECT_TRUE(sink->Events().empty());
  EXPECT_EQ(player->State("drink")->time, 0.125f);

  GameObject* copy = engine.Instantiate(*icon);
  auto* copied = copy->GetComponent<Animation>();
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->ClipCount(), 2u);
}

TEST_F(ClipPlayerFixture, PlayAutomaticallyStartsTheDefaultClipOnEnable) {
  GameObject* go = engine.CreateGameObject("pickup");
  // The object is inactive while the fields are set, so that activating it is the moment the
  // player sees them.
  go->SetActive(false);
  auto* a = go->AddComponent<Animation>();
  a->clip = pulse;
  a->playAutomatically = true;
  EXPECT_FALSE(a->IsPlaying());
  go->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("InstaKillImage"));
}

}  // namespace
