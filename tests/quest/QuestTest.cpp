#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "quest/DoNotTouch.h"
#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"
#include "scenes/common/Quest.h"
#include "tests/support/PlayerScene.h"
#include "zombies/Spawner2.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// Stands in for the extra spawner: counts the guard's calls of its "Spawn".
class SpawnCounter : public Behaviour {
 public:
  int spawns = 0;
  void Spawn() { ++spawns; }
  // The table makes Spawn reachable by its name, so the string must stay "Spawn" for a caller that
  // looks it up. It is built once and shared by all instances.
  const OperationTable* Operations() const override {
    static const OperationTable table = OperationTable::Of<SpawnCounter>({{"Spawn", &SpawnCounter::Spawn}});
    return &table;
  }
};

// Pieces lie far enough apart for a visit to one to leave the others alone: rocks are 10 apart,
// and each slot is 3 from the pedestal. Tests and builder both read positions from here, so they
// cannot disagree.
scenes::QuestDesign Layout() {
  scenes::QuestDesign d;
  d.rocks = {{{-20, 0, -5}, {-20, 0, 5}, {-20, 0, 15}, {-20, 0, -15}}};
  d.sphere = {20, 0, -10};
  d.pedestal = {0, 0, -18};
  d.slots = {{{-3, 0, -18}, {3, 0, -18}, {0, 0, -21}, {0, 0, -15}}};
  d.gift = {20, 0, 20};
  return d;
}

// The quest placed on the test floor; the player walks between pieces by being put down at them.
struct QuestScene {
  // quest and spawner must stay declared before s. The callback fills them while s is being
  // constructed, and members declared after s would be initialised afterwards, wiping what it
  // stored.
  scenes::QuestObjects quest;
  SpawnCounter* spawner = nullptr;
  PlayerScene s{[this](Engine& e, scenes::PlayerRig& rig) {
    spawner = e.CreateGameObject("ExtraSpawner")->AddComponent<SpawnCounter>();
    quest = scenes::BuildQuest(e, rig, Layout(), spawner);
  }};
  Player& player() { return *s.rig.player; }
  // Puts the player at a floor point and lets the volumes notice.
  void GoTo(Vector3 at) {
    // The player lands 0.6 off the piece's centre on both x and z, beside it rather than exactly
    // on top.
    s.rig.body->transform.SetPosition(at + Vector3{1.2f, 0, 1.2f} * 0.5f);
    // The body was moved by hand, so physics is given the new position before the steps that look
    // for overlaps.
    s.engine.Service<Physics>().SyncTransforms();
    s.Steps(2);
  }
  void Away() { GoTo({0, 0, 5}); }
  // A null component counts as not shown, so a missing object fails a check for visibility but
  // passes a check for absence. Hidden parents count too, since the whole hierarchy must be
  // active.
  static bool Shown(const Component* c) { return c && c->gameObject->ActiveInHierarchy(); }
  void TakeRock(int i) {
    GoTo(Layout().rocks[static_cast<std::size_t>(i)]);
    // A failed ASSERT leaves only this helper, not the calling test. It keeps a hidden button from
    // being clicked, but the test then carries on without the rock.
    ASSERT_TRUE(Shown(quest.rocks[static_cast<std::size_t>(i)]->GrabButton.get())) << "rock " << i;
    quest.rocks[static_cast<std::size_t>(i)]->GrabButton->Click();
  }
  // Walks to the slot and clicks, whether or not a rock is carried. The button is offered in both
  // cases; the refusal comes from the click.
  void FillSlot(int i) {
    GoTo(Layout().slots[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(Shown(quest.slots[static_cast<std::size_t>(i)]->PutButton.get())) << "slot " << i;
    quest.slots[static_cast<std::size_t>(i)]->PutButton->Click();
  }
  void TakeSphere() {
    GoTo(Layout().sphere);
    ASSERT_TRUE(Shown(quest.sphere->GrabButton.get()));
    quest.sphere->GrabButton->Click();
  }
};

}  // namespace

TEST(Quest, RocksCountUpAndTheMessageShowsForTheFirstAndFourth) {
  QuestScene q;
  EXPECT_FALSE(QuestScene::Shown(q.quest.counter));
  EXPECT_FALSE(QuestScene::Shown(q.quest.rockIcon));
  q.TakeRock(0);
  EXPECT_EQ(q.player().FindedRocks, 1);
  EXPECT_EQ(q.quest.counter->text, "1/4");
  EXPECT_TRUE(QuestScene::Shown(q.quest.rockIcon));
  EXPECT_TRUE(QuestScene::Shown(q.quest.message));
  EXPECT_EQ(q.quest.message->text, "Grab The 4 rocks and the sphere to activate the ritual");
  EXPECT_FALSE(q.quest.rocks[0]->rock->ActiveSelf());
  EXPECT_FALSE(q.quest.rocks[0]->collider->IsEnabled());
  // The message stays 5 s (250 steps), counted from the pick-up.
  q.s.Steps(240);
  EXPECT_TRUE(QuestScene::Shown(q.quest.message));
  // This makes 252 steps since the pick-up, two past the 250 that 5 s take, so the check does not
  // hang on the exact step of hiding.
  q.s.Steps(12);
  EXPECT_FALSE(QuestScene::Shown(q.quest.message));
  q.TakeRock(1);
  q.TakeRock(2);
  EXPECT_EQ(q.quest.counter->text, "3/4");
  EXPECT_FALSE(QuestScene::Shown(q.quest.message)) << "the second and third say nothing";
  q.TakeRock(3);
  // This total counts rocks ever taken. FindedRocks counts those still carried and falls again as
  // slots are filled, which is the number the HUD counter shows.
  EXPECT_EQ(q.player().findedTotalRocks, 4);
  EXPECT_EQ(q.quest.counter->text, "4/4");
  EXPECT_TRUE(QuestScene::Shown(q.quest.message));
  EXPECT_EQ(q.quest.message->text, "Well done! go outside to activate the ritual");
  // A taken rock offers nothing on a second visit.
  q.GoTo(Layout().rocks[0]);
  EXPECT_FALSE(QuestScene::Shown(q.quest.rocks[0]->GrabButton.get()));
}

TEST(Quest, PlacedRocksCountDownAndTheCounterGoesAtZero) {
  QuestScene q;
  q.TakeRock(0);
  q.TakeRock(1);
  EXPECT_EQ(q.quest.counter->text, "2/4");
  q.FillSlot(0);
  EXPECT_EQ(q.quest.counter->text, "1/4");
  EXPECT_TRUE(QuestScene::Shown(q.quest.counter));
  EXPECT_TRUE(q.quest.slots[0]->putRock->ActiveSelf()) << "the rock sits in the slot";
  EXPECT_EQ(q.quest.pedestal->rocks, 1);
  q.FillSlot(1);
  // The text is still brought to "0/4" although the counter is hidden by the same click.
  EXPECT_EQ(q.quest.counter->text, "0/4");
  EXPECT_FALSE(QuestScene::Shown(q.quest.counter));
  EXPECT_FALSE(QuestScene::Shown(q.quest.rockIcon));
  // The pedestal counts filled slots, so it rises while the carried number falls: two rocks taken
  // and placed give 2 here and 0 on the player.
  EXPECT_EQ(q.quest.pedestal->rocks, 2);
  EXPECT_EQ(q.player().FindedRocks, 0);
  // Without a rock the third slot refuses, stays empty and takes the button away until re-entry.
  q.FillSlot(2);
  EXPECT_FALSE(q.quest.slots[2]->PutRockBool);
  EXPECT_EQ(q.quest.slotPrompts[2]->text, "You don't have enough rocks");
  EXPECT_FALSE(QuestScene::Shown(q.quest.slots[2]->PutButton.get()));
  EXPECT_EQ(q.quest.pedestal->rocks, 2);
  // A filled slot ignores the player.
  q.Away();
  q.GoTo(Layout().slots[0]);
  EXPECT_FALSE(QuestScene::Shown(q.quest.slots[0]->PutButton.get()));
}

TEST(Quest, LiftingTheSphereLeavesTheGuardAsleepPushingItWakesIt) {
  QuestScene q;
  GameObject* sphere = q.quest.sphereModel;
  const Vector3 rest = sphere->transform.Position();
  // Standing 2 further along x is close enough for the warning, yet the player's presence alone
  // leaves the guard's timer at zero.
  q.GoTo(Layout().sphere + Vector3{2.0f, 0, 0});
  EXPECT_TRUE(QuestScene::Shown(q.quest.warning));
  EXPECT_EQ(q.quest.warning->text, "Don't Touch The Sphere");
  // Only the height changes. The 6 s that follow are three times the guard's delay, so a vertical
  // move that counted would have shown up as a spawn.
  sphere->transform.SetPosition(rest + Vector3{0, 0.6f, 0});
  q.s.Steps(300);
  EXPECT_EQ(q.spawner->spawns, 0);
  EXPECT_FLOAT_EQ(q.quest.guard->timer, 0.0f);
  // A sideways push, however small, wakes it: 2 s later the extra spawner starts, once.
  sphere->transform.SetPosition(rest + Vector3{0.01f, 0.6f, 0});
  q.s.Steps(100);
  EXPECT_EQ(q.quest.warning->text, "You will assume the consequences");
  EXPECT_EQ(q.spawner->spawns, 0) << "2 s is 100 steps: the call comes on the step after";
  q.s.Steps(1);
  EXPECT_EQ(q.spawner->spawns, 1);
  q.s.Steps(500);
  EXPECT_EQ(q.spawner->spawns, 1) << "the guard fires once; the spawner repeats on its own";
  EXPECT_FALSE(q.quest.guard->IsEnabled());
}

TEST(Quest, AWokenGuardStartsTheExtraSpawnerWhichThenKeepsToItsInterval) {
  Spawner2* extra = nullptr;
  scenes::QuestObjects quest;
  // This test builds its own scene because QuestScene always wires in the counter. The real
  // spawner takes the same argument of BuildQuest, and both locals filled here are declared before
  // the scene.
  PlayerScene s{[&](Engine& e, scenes::PlayerRig& rig) {
    GameObject* giant = e.CreateTemplate("Giant");
    giant->SetTag("TargetFollow");
    extra = e.CreateGameObject("Spawner2")->AddComponent<Spawner2>();
    extra->enemy = giant;
    for (float x : {-10.0f, 10.0f}) {
      GameObject* p = e.CreateGameObject("ExtraPoint");
      p->transform.SetPosition({x, 0, 20});
      extra->spawnPoint.emplace_back(p);
    }
    quest = scenes::BuildQuest(e, rig, Layout(), extra);
  }};
  auto copies = [&] { return s.engine.FindGameObjectsWithTag("TargetFollow").size(); };
  s.Steps(200);
  // The template carries the tag as well, yet the count is zero, so copies() sees spawned giants
  // only.
  EXPECT_EQ(copies(), 0u) << "asleep while the sphere rests";
  GameObject* sphere = quest.sphereModel;
  sphere->transform.SetPosition(sphere->transform.Position() + Vector3{0.05f, 0, 0});
  // The guard's 2 s, then the first copy on the next step.
  s.Steps(100);
  EXPECT_EQ(copies(), 0u);
  s.Steps(1);
  ASSERT_EQ(copies(), 1u);
  EXPECT_TRUE(extra->count);
  for (int spawn = 0; spawn < 2; ++spawn) {
    SCOPED_TRACE(spawn);
    // The interval is in whole seconds and is read again after each spawn, so the test follows
    // whatever value was drawn instead of expecting a fixed one.
    const int interval = extra->RandomTemp;
    ASSERT_GE(interval, 240);
    ASSERT_LE(interval, 899);
    const std::size_t before = copies();
    // At 50 steps a second an interval of 240 means 12000 steps: 11999 must pass without a copy,
    // and the next one brings it.
    s.Steps(interval * 50 - 1);
    EXPECT_EQ(copies(), before) << "one step early";
    s.Steps(1);
    EXPECT_EQ(copies(), before + 1) << "on the step the interval names";
  }
}

TEST(Quest, TakingTheSphereWakesTheGuardAndTheVolumeFollowsTheSphere) {
  QuestScene q;
  GameObject* sphere = q.quest.sphereModel;
  // The pick-up volume follows the sphere wherever it is.
  sphere->transform.SetPosition(sphere->transform.Position() + Vector3{0, 0.2f, 0});
  // One step is enough for the volume to catch up. The lift was purely vertical, so the guard is
  // still asleep and the waking below comes from the taking.
  q.s.Steps(1);
  EXPECT_EQ(q.quest.sphere->gameObject->transform.Position(), sphere->transform.Position());
  q.TakeSphere();
  EXPECT_TRUE(q.player().FindedSphere);
  EXPECT_TRUE(q.quest.guard->robbed);
  EXPECT_FALSE(sphere->ActiveSelf());
  EXPECT_FALSE(q.quest.sphere->gameObject->ActiveSelf());
  // Two steps more than the 100 that make up the guard's 2 s, which leaves room for the call on
  // the step after.
  q.s.Steps(102);
  EXPECT_EQ(q.spawner->spawns, 1);
}

TEST(Quest, TheRitualNeedsFourRocksAndTheSphere) {
  QuestScene q;
  PutTheSphere& ped = *q.quest.pedestal;
  Animation& anim = *ped.StartAnimation;
  // Without the sphere: refused, offered again on the next visit.
  q.GoTo(Layout().pedestal);
  ASSERT_TRUE(QuestScene::Shown(ped.PutButton.get()));
  EXPECT_EQ(ped.PutText->text, "Press to colocate the sphere");
  ped.PutButton->Click();
  EXPECT_EQ(ped.PutText->text, "You don't have the sphere");
  EXPECT_FALSE(ped.PutSphere);
  q.Away();
  q.GoTo(Layout().pedestal);
  EXPECT_TRUE(QuestScene::Shown(ped.PutButton.get()));

  // Three rocks and the sphere are gathered before anything is placed, which leaves the ritual
  // exactly one slot short.
  for (int i = 0; i < 3; ++i) q.TakeRock(i);
  q.TakeSphere();
  for (int i = 0; i < 3; ++i) q.FillSlot(i);
  q.GoTo(Layout().pedestal);
  ped.PutButton->Click();
  EXPECT_TRUE(ped.PutSphere);
  EXPECT_TRUE(ped.putRock->ActiveSelf()) << "the sphere sits in the bowl";
  EXPECT_FALSE(QuestScene::Shown(ped.RitualButton.get())) << "three slots filled";
  // Sphere placed, three slots: nothing is offered, and a stray call starts nothing.
  q.Away();
  q.GoTo(Layout().pedestal);
  EXPECT_FALSE(QuestScene::Shown(ped.RitualButton.get()));
  EXPECT_FALSE(QuestScene::Shown(ped.PutButton.get()));
  // Called directly, past the hidden button, to show that the method checks the conditions itself
  // and does not rely on the button being out of sight.
  ped.StartRitual();
  EXPECT_FALSE(ped.ritual);
  EXPECT_FALSE(anim.IsPlaying("RitualAnimation"));

  // The last rock comes after the sphere is already in place, so the ritual button must appear on
  // the next visit without the sphere being placed again.
  q.TakeRock(3);
  q.FillSlot(3);
  EXPECT_EQ(ped.rocks, 4);
  q.GoTo(Layout().pedestal);
  ASSERT_TRUE(QuestScene::Shown(ped.RitualButton.get()));
  EXPECT_EQ(ped.PutText->text, "Press to start the ritual");
  ped.RitualButton->Click();
  EXPECT_TRUE(ped.ritual);
  EXPECT_TRUE(anim.IsPlaying("RitualAnimation"));
  EXPECT_FALSE(QuestScene::Shown(ped.RitualButton.get()));
  EXPECT_FALSE(QuestScene::Shown(ped.PutText.get()));
  // Afterwards the pedestal ignores the player.
  q.Away();
  q.GoTo(Layout().pedestal);
  EXPECT_FALSE(QuestScene::Shown(ped.RitualButton.get()));
  EXPECT_FALSE(QuestScene::Shown(ped.PutText.get()));
}

TEST(Quest, TheGiftPaysSpendablePointsOnce) {
  QuestScene q;
  Player& p = q.player();
  // Values from before the gift are kept, so the checks compare differences and do not depend on
  // what the scene starts the player with.
  const int points = p.points, total = p.totalPoints, kills = p.kills;
  q.GoTo(Layout().gift);
  ASSERT_TRUE(QuestScene::Shown(q.quest.gift->button.get()));
  q.quest.gift->button->Click();
  EXPECT_EQ(p.points, points + 10000);
  EXPECT_EQ(p.totalPoints, total);
  EXPECT_EQ(p.kills, kills);
  EXPECT_EQ(q.s.rig.hud.points->text, std::to_string(points + 10000)) << "the HUD follows";
  EXPECT_FALSE(QuestScene::Shown(q.quest.gift->button.get()));
  // Not twice: neither a second call nor another visit pays.
  q.quest.gift->getGift();
  q.Away();
  q.GoTo(Layout().gift);
  EXPECT_FALSE(QuestScene::Shown(q.quest.gift->button.get()));
  q.quest.gift->getGift();
  EXPECT_EQ(p.points, points + 10000);
}

// On the desktop, E presses whichever quest button is shown; nothing when none is.
TEST(Quest, EPressesTheShownQuestButton) {
  QuestScene q;
  Input& in = q.s.engine.Service<Input>();
  in.FeedKey(KeyCode::E, true);
  q.s.Steps(1);
  // The release gets a step of its own, so the later E counts as a new press and not as the same
  // key still held.
  in.FeedKey(KeyCode::E, false);
  q.s.Steps(1);
  EXPECT_EQ(q.player().FindedRocks, 0);
  // The same key that did nothing a moment ago now takes the rock, as standing here makes its
  // button visible.
  q.GoTo(Layout().rocks[2]);
  in.FeedKey(KeyCode::E, true);
  q.s.Steps(1);
  in.FeedKey(KeyCode::E, false);
  q.s.Steps(1);
  EXPECT_EQ(q.player().FindedRocks, 1);
  EXPECT_FALSE(q.quest.rocks[2]->rock->ActiveSelf());
}
