#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "tests/platform/anim/AnimTestSupport.h"

using namespace platform;
using anim_test::EventSink;
using anim_test::kFrame;

void anim_test::EventSink::Hit() {
  Note("Hit");
  if (disableOnHit)
    for (auto* a : gameObject->GetComponents<Animator>()) a->SetEnabled(false);
}

namespace {

// Walk (looping 0.5 s, a step at its start) -> "attack" -> Attack (1 s: hit at 0.5, end at 1) -> back
// to Walk at its end; "isDead" from any state to Dead.
AnimatorControllerPtr ZombieController() {
  auto walk = std::make_shared<AnimationClip>("walk", 0.5f, true);
  walk->AddEvent(0.0f, "Step");
  walk->PositionKey("Body", 0.0f, {0, 0, 0}).PositionKey("Body", 0.5f, {0, 1, 0});
  auto attack = std::make_shared<AnimationClip>("attack", 1.0f);
  attack->AddEvent(1.0f, "End").AddEvent(0.5f, "Hit");
  attack->PositionKey("Body", 0.0f, {0, 0, 0}).PositionKey("Body", 1.0f, {0, 0, 2});
  auto dead = std::make_shared<AnimationClip>("dead", 1.0f);
  dead->AddEvent(0.0f, "Begin");

  auto c = std::make_shared<AnimatorController>("zombie");
  c->AddState("Walk", walk);
  c->AddState("Attack", attack);
  c->AddState("Dead", dead);
  c->AddTransition("Walk", "Attack", TransitionSpec::OnTrigger("attack"));
  c->AddTransition("Attack", "Walk", TransitionSpec::AtExit(1.0f));
  c->AddAnyStateTransition("Dead", TransitionSpec::OnTrigger("isDead").NotToSelf());
  return c;
}

struct AnimatorFixture : ::testing::Test {
  Engine engine;
  GameObject* zombie = engine.CreateGameObject("zombie");
  GameObject* body = engine.CreateGameObject("Body", &zombie->transform);
  EventSink* sink = zombie->AddComponent<EventSink>();
  Animator* animator = zombie->AddComponent<Animator>(ZombieController());

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

TEST_F(AnimatorFixture, TriggerStartsAttackAndEventsFireAtTheirFrameAtEachSpeed) {
  // The attack starts in frame 2; frame k ends with it played (k - 1) x 0.125 s x speed. Walk's
  // step at 0 fires in the frame the attack ends, since Walk is entered there.
  struct Case {
    float speed;
    std::vector<std::string> events;
  };
  for (const Case& c : {Case{1.0f, {"Step@1", "Hit@5", "End@9", "Step@9"}},
                        Case{2.0f, {"Step@1", "Hit@3", "End@5", "Step@5"}}}) {
    SCOPED_TRACE(c.speed);
    Engine e;
    GameObject* go = e.CreateGameObject("zombie");
    e.CreateGameObject("Body", &go->transform);
    auto* s = go->AddComponent<EventSink>();
    auto* a = go->AddComponent<Animator>(ZombieController());
    a->speed = c.speed;
    e.Frame(kFrame);  // frame 1: walking
    a->SetTrigger("attack");
    EXPECT_TRUE(a->IsTriggerSet("attack"));
    e.Frame(kFrame);  // frame 2: the trigger is consumed, the attack starts
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_FALSE(a->IsTriggerSet("attack"));
    while (e.time.frameCount < 12 / static_cast<int>(c.speed)) e.Frame(kFrame);
    EXPECT_EQ(s->Events(), c.events);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
  }
}

TEST_F(AnimatorFixture, EventOfAStateEnteredThisFrameFiresBetweenUpdateAndLateUpdate) {
  Frames(1);
  sink->journal->clear();
  animator->SetTrigger("isDead");
  Frames(1);
  EXPECT_EQ(*sink->journal, (std::vector<std::string>{"Update@2", "Begin@2", "LateUpdate@2"}));
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  animator->SetTrigger("attack");
  Frames(1);
  ASSERT_EQ(animator->CurrentStateName(), "Attack");
  // Attack has no transition on "attack": the trigger waits for the return to Walk.
  animator->SetTrigger("attack");
  Frames(6);
  EXPECT_TRUE(animator->IsTriggerSet("attack"));
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  Frames(1);  // the attack ends and the machine is back in Walk
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  Frames(1);  // ... where the waiting trigger fires at once
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("attack"));

  animator->SetTrigger("isDead");
  animator->ResetTrigger("isDead");
  Frames(3);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(AnimatorFixture, AnyStateTransitionWithoutSelfTransitionLeavesTriggerWaiting) {
  animator->SetTrigger("isDead");
  Frames(1);
  ASSERT_EQ(animator->CurrentStateName(), "Dead");
  animator->SetTrigger("isDead");
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  EXPECT_TRUE(animator->IsTriggerSet("isDead"));
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Begin@1"}));
}

TEST_F(AnimatorFixture, DisabledOrInactiveAnimatorFreezesButKeepsItsTriggers) {
  animator->SetTrigger("attack");
  Frames(3);  // attack at 0.375 s
  ASSERT_EQ(animator->CurrentStateName(), "Attack");
  float before = animator->NormalizedTime();
  Vector3 pose = body->transform.LocalPosition();

  animator->SetEnabled(false);
  animator->SetTrigger("isDead");
  Frames(10);
  EXPECT_EQ(animator->NormalizedTime(), before);
  EXPECT_EQ(body->transform.LocalPosition(), pose);
  EXPECT_TRUE(animator->IsTriggerSet("isDead"));

  animator->SetEnabled(true);
  zombie->SetActive(false);
  Frames(10);
  EXPECT_EQ(animator->NormalizedTime(), before);
  EXPECT_TRUE(sink->Events().empty());  // no hit while switched off

  zombie->SetActive(true);
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Begin@24"}));
  EXPECT_EQ(engine.Service<AnimationSystem>().Count(), 1u);
}

TEST_F(AnimatorFixture, EventThatSwitchesTheAnimatorOffStopsTheRestOfTheFrame) {
  sink->disableOnHit = true;
  animator->speed = 8.0f;  // one frame covers the whole attack: Hit, then End
  animator->SetTrigger("attack");
  Frames(1);
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Hit@1"}));
  EXPECT_FALSE(animator->IsEnabled());
}

TEST_F(AnimatorFixture, LoopFiresItsEventsOnEveryPassEvenInOneLongFrame) {
  Frames(8);  // 1 s of a 0.5 s loop: entry, 0.5, 1.0
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Step@1", "Step@4", "Step@8"}));
  sink->journal->clear();
  animator->speed = 10.0f;  // 1.0 s to 2.25 s in one frame: passes start at 1.5 and 2.0
  Frames(1);
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Step@9", "Step@9"}));
}

TEST_F(AnimatorFixture, PoseFollowsTheCurvesAndBlendsAcrossATransition) {
  Frames(2);  // walk at 0.25 s of 0.5: halfway up
  EXPECT_EQ(body->transform.LocalPosition(), (Vector3{0, 0.5f, 0}));

  auto c = std::make_shared<AnimatorController>(*ZombieController());
  c->AddTransition("Walk", "Dead", TransitionSpec::OnTrigger("fade").Blend(0.5f));
  auto dead = std::make_shared<AnimationClip>("dead", 1.0f);
  dead->PositionKey("Body", 0.0f, {4, 0, 0});
  c->AddState("Fallen", dead);
  c->AddTransition("Walk", "Fallen", TransitionSpec::OnTrigger("fall").Blend(0.5f));
  animator->controller = c;  // a new controller starts over in its default state
  Frames(2);                 // walk at 0.25 s again
  animator->SetTrigger("fall");
  Frames(1);  // a quarter into the blend; the walk itself went on to 0.375 s (y 0.75)
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(body->transform.LocalPosition(), (Vector3{1, 0.5625f, 0}));
  Frames(3);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(body->transform.LocalPosition(), (Vector3{4, 0, 0}));
}

TEST_F(AnimatorFixture, ExitTimeTransitionHandsTheRestOfTheFrameToTheNextState) {
  auto c = std::make_shared<AnimatorController>("chain");
  auto a = std::make_shared<AnimationClip>("a", 0.25f);
  a->PositionKey("", 0.0f, {0, 0, 0});
  auto b = std::make_shared<AnimationClip>("b", 1.0f);
  b->PositionKey("", 0.0f, {0, 0, 0}).PositionKey("", 1.0f, {1, 0, 0}).AddEvent(0.25f, "Hit");
  c->AddState("A", a);
  c->AddState("B", b);
  c->AddTransition("A", "B", TransitionSpec::AtExit(1.0f));
  animator->controller = c;
  Frames(3);  // 0.375 s: A ended at 0.25, B has played 0.125
  EXPECT_EQ(animator->CurrentStateName(), "B");
  EXPECT_EQ(animator->NormalizedTime(), 0.125f);
  EXPECT_EQ(zombie->transform.LocalPosition().x, 0.125f);
  Frames(1);  // 0.25 reached in B
  EXPECT_EQ(sink->Events(), (std::vector<std::string>{"Hit@4"}));
}

TEST_F(AnimatorFixture, AStateBeingBlendedOutFiresNoMoreEventsWhateverTheBlend) {
  // Attack (1 s: hit at 0.5, end at 1) is left either by "cancel" at 0.375 s or at its exit time
  // 0.75; the states it goes to announce themselves with Begin. The outgoing clip only lends its pose,
  // so the blend time changes no event: without a blend the rest of the attack never plays either.
  auto attack = std::make_shared<AnimationClip>("attack", 1.0f);
  attack->AddEvent(0.5f, "Hit").AddEvent(1.0f, "End");
  attack->PositionKey("Body", 0.0f, {0, 0, 0}).PositionKey("Body", 1.0f, {0, 0, 2});
  auto rest = std::make_shared<AnimationClip>("rest", 1.0f);
  rest->AddEvent(0.0f, "Begin");
  for (float blend : {0.0f, 0.25f, 1.0f}) {
    auto c = std::make_shared<AnimatorController>("leaving");
    c->AddState("Attack", attack);
    c->AddState("Idle", rest);
    c->AddState("Tail", rest);
    c->AddTransition("Attack", "Idle", TransitionSpec::OnTrigger("cancel").Blend(blend));
    c->AddTransition("Attack", "Tail", TransitionSpec::AtExit(0.75f).Blend(blend));
    for (bool cancel : {true, false}) {
      SCOPED_TRACE(testing::Message() << "blend " << blend << (cancel ? ", cancelled" : ", to its exit"));
      Engine e;
      GameObject* go = e.CreateGameObject("zombie");
      e.CreateGameObject("Body", &go->transform);
      auto* sink = go->AddComponent<EventSink>();
      auto* a = go->AddComponent<Animator>(c);
      for (int i = 0; i < 3; ++i) e.Frame(kFrame);  // the attack at 0.375 s
      if (cancel) a->SetTrigger("cancel");
      for (int i = 0; i < 12; ++i) e.Frame(kFrame);
      const std::vector<std::string> expected =
          cancel ? std::vector<std::string>{"Begin@4"} : std::vector<std::string>{"Hit@4", "Begin@6"};
      EXPECT_EQ(sink->Events(), expected);
    }
  }
}

TEST_F(AnimatorFixture, SetUpMistakesAreLoggedOnceEach) {
  engine.log.StartCapture();
  animator->SetTrigger("atack");
  animator->SetTrigger("atack");
  EXPECT_FALSE(animator->Play("Run"));
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "atack"), 1u);
  EXPECT_TRUE(engine.log.Contains(LogLevel::Error, "Run"));

  auto clip = std::make_shared<AnimationClip>("shrug", 1.0f);
  clip->AddEvent(0.0f, "Shrug").AddEvent(0.5f, "Hit");
  auto c = std::make_shared<AnimatorController>("odd");
  c->AddState("S", clip);
  c->AddTransition("S", "Nowhere", TransitionSpec::OnTrigger("go"));
  animator->controller = c;
  EXPECT_EQ(animator->MissingEventReceivers(), (std::vector<std::string>{"Shrug"}));
  Frames(9);  // two passes would not matter: the clip does not loop, but the error is once anyway
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "'Shrug'"), 1u);
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "Nowhere"), 1u);
}

TEST_F(AnimatorFixture, TemplateCopyStartsFreshAndPosesItsOwnChildren) {
  animator->SetTrigger("attack");
  Frames(3);
  Vector3 originalPose = body->transform.LocalPosition();
  GameObject* copy = engine.Instantiate(*zombie, Vector3{5, 0, 0}, Quaternion::identity());
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_EQ(copied->CurrentStateName(), "Walk");
  EXPECT_FALSE(copied->IsTriggerSet("attack"));
  copied->speed = 0.5f;
  Frames(1);
  // The copy's walk moved its own Body; the original's Body follows only its own attack.
  EXPECT_EQ(copy->transform.Find("Body")->LocalPosition(), (Vector3{0, 0.125f, 0}));
  EXPECT_EQ(body->transform.LocalPosition(), (Vector3{0, 0, 1.0f}));
  EXPECT_NE(body->transform.LocalPosition(), originalPose);
}

TEST_F(AnimatorFixture, AnimatorsOfOneClipEachGetThePoseOfTheirOwnTime) {
  // Copies that start together share their samples; one at another speed, one that started later
  // and one on another clip of the same shape must not be handed those.
  GameObject* same = engine.Instantiate(*zombie, Vector3{}, Quaternion::identity());
  GameObject* slow = engine.Instantiate(*zombie, Vector3{}, Quaternion::identity());
  slow->GetComponent<Animator>()->speed = 0.5f;
  Frames(1);
  GameObject* late = engine.Instantiate(*zombie, Vector3{}, Quaternion::identity());
  auto other = std::make_shared<AnimatorController>("other");
  auto walk = std::make_shared<AnimationClip>("walk", 0.5f, true);
  walk->PositionKey("Body", 0.0f, {0, 0, 0}).PositionKey("Body", 0.5f, {2, 0, 0});
  other->AddState("Walk", walk);
  GameObject* elsewhere = engine.Instantiate(*zombie, Vector3{}, Quaternion::identity());
  elsewhere->GetComponent<Animator>()->controller = other;
  Frames(2);
  auto y = [](GameObject* go) { return go->transform.Find("Body")->LocalPosition(); };
  EXPECT_EQ(body->transform.LocalPosition(), (Vector3{0, 0.75f, 0}));  // 0.375 s of 0.5
  EXPECT_EQ(y(same), (Vector3{0, 0.75f, 0}));
  EXPECT_EQ(y(slow), (Vector3{0, 0.375f, 0}));
  EXPECT_EQ(y(late), (Vector3{0, 0.5f, 0}));  // 0.25 s
  EXPECT_EQ(y(elsewhere), (Vector3{1, 0, 0}));
  // A new controller whose clip may take a freed clip's place starts from its own curves.
  for (int round = 0; round < 3; ++round) {
    auto c = std::make_shared<AnimatorController>("again");
    auto clip = std::make_shared<AnimationClip>("walk", 0.5f, true);
    clip->PositionKey("Body", 0.0f, {0, 0, static_cast<float>(round + 1)});
    c->AddState("Walk", clip);
    elsewhere->GetComponent<Animator>()->controller = c;
    Frames(1);
    EXPECT_EQ(y(elsewhere), (Vector3{0, 0, static_cast<float>(round + 1)}));
  }
}

}  // namespace

namespace {

TEST(AnimatorBools, BoolConditionHoldsItsTransitionOnlyWhileTheValueMatches) {
  Engine engine;
  GameObject* arms = engine.CreateGameObject("arms");
  auto c = std::make_shared<AnimatorController>("arms");
  c->AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
  c->AddState("Run", std::make_shared<AnimationClip>("run", 1.0f, true));
  c->AddBool("running");
  c->AddTransition("Idle", "Run", TransitionSpec().IfBool("running", true));
  c->AddTransition("Run", "Idle", TransitionSpec().IfBool("running", false).ExitTime(0.5f));
  auto* a = arms->AddComponent<Animator>(c);

  engine.Frame(kFrame);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetBool("running", true);
  engine.Frame(kFrame);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  a->SetBool("running", false);  // back only once half of the run has played (0.125 s so far)
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  engine.Frame(kFrame);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("running"));
}

}  // namespace

namespace {

// A state left only on a trigger, and only at its exit time: the trigger's bookkeeping decides.
TEST(AnimatorTriggers, ATriggerOnlyExitFiresForEverySequenceThatLeavesTheTriggerSet) {
  struct Case {
    const char* name;
    std::vector<const char*> ops;  // "set" / "reset" of "go", in order, before the first frame
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"set", {"set"}, true},
      {"set twice", {"set", "set"}, true},
      {"set then reset", {"set", "reset"}, false},
      {"reset, set, reset, set", {"reset", "set", "reset", "set"}, true},
      {"set, reset twice", {"set", "reset", "reset"}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine engine;
    GameObject* go = engine.CreateGameObject("go");
    auto c = std::make_shared<AnimatorController>("gate");
    c->AddState("Wait", std::make_shared<AnimationClip>("wait", 0.25f, true));
    c->AddState("Gone", std::make_shared<AnimationClip>("gone", 1.0f));
    c->AddTransition("Wait", "Gone", TransitionSpec::OnTrigger("go").ExitTime(1.0f));
    auto* a = go->AddComponent<Animator>(c);
    engine.Frame(kFrame);
    for (const char* op : k.ops) {
      if (std::string(op) == "set") a->SetTrigger("go");
      else a->ResetTrigger("go");
    }
    for (int i = 0; i < 8; ++i) engine.Frame(kFrame);  // past the end of a pass
    EXPECT_EQ(a->CurrentStateName(), k.leaves ? "Gone" : "Wait");
    EXPECT_FALSE(a->IsTriggerSet("go") && k.leaves) << "consumed by the transition";
    // A second pass into the state and out again with a fresh trigger.
    if (k.leaves) continue;
    a->SetTrigger("go");
    for (int i = 0; i < 8; ++i) engine.Frame(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Gone");
  }
}

}  // namespace
