/*
 * Covers the grenade station and the paid doors, both driven by calling their trigger methods and
 * purchase actions directly on top of the shared shop fixture. The grenade test follows one stock
 * through full, partly used and empty, since each step depends on what the last one left. The door
 * tests build two doors, linked or not, and check who pays, what opens and what the prompts show.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "shop/BuyExplosive.h"
#include "shop/PurchaseCount.h"
#include "shop/puerta.h"
#include "tests/shop/ShopFixture.h"
#include "weapons/GrenadeScript.h"

using namespace platform;
using shop_test::ShopScene;
using shop_test::Shown;

namespace {

// The station is wired to the player's own grenade script and to that script's button. Its sold
// object is called "Grenade", the name that the prompt then shows.
struct GrenadeScene : ShopScene {
  BuyExplosive* station = nullptr;
  GrenadeScene() {
    GameObject* go = Station("GrenadeStation");
    station = go->AddComponent<BuyExplosive>();
    station->GrenadeCost = 250;
    station->pl = rig.player;
    station->gs = rig.grenades;
    station->weaponObject = engine.CreateGameObject("Grenade", &go->transform);
    station->buy = Prompt("GrenadePrompt");
    station->buyButton = ButtonNamed("GrenadeBuy");
    station->grenadeButton = rig.grenades->grenadeButton->GetComponent<Button>();
    rig.body->AddComponent<PurchaseCount>();
    Steps(1);
  }
  // Purchases paid for, not grenades received: a refill from two to four counts as one.
  int Bought() { return rig.body->GetComponent<PurchaseCount>()->grenades; }
};

}  // namespace

TEST(BuyExplosive, StockRules) {
  GrenadeScene s;
  GrenadeScript& gs = *s.rig.grenades;
  // The quantities below assume a full stock of four, so the test stops here if that changes.
  ASSERT_EQ(gs.initial, 4);
  s.P().points = 1000;
  // A full stock at the start: the prompt says so, there is no button, and a press takes nothing.
  s.station->OnTriggerStay(s.PlayerCollider());
  EXPECT_EQ(s.station->buy->text, "Grenade Stock is full");
  EXPECT_FALSE(Shown(s.station->buyButton.get()));
  s.station->Comprar();
  EXPECT_EQ(s.P().points, 1000);
  EXPECT_EQ(gs.quantity, 4);
  // Two thrown: the prompt offers the refill, the press fills to four once.
  gs.quantity = 2;
  // Hidden by hand, so that finding it active after the purchase shows that the refill brought it
  // back.
  gs.grenadeButton->SetActive(false);
  s.station->OnTriggerStay(s.PlayerCollider());
  EXPECT_EQ(s.station->buy->text, "Press to buy Grenade (250)");
  EXPECT_TRUE(Shown(s.station->buyButton.get()));
  s.station->Comprar();
  EXPECT_EQ(gs.quantity, 4);
  EXPECT_EQ(s.P().points, 750);
  EXPECT_EQ(s.rig.hud.grenades->text, "4");
  EXPECT_TRUE(gs.grenadeButton->ActiveSelf());
  EXPECT_EQ(s.Bought(), 1);
  // Further presses do nothing until the stock drops and a step in the volume sees it.
  s.station->Comprar();
  // The stock has dropped, but no step in the volume has seen it yet, so the next press is still
  // ignored and the points stay at 750.
  gs.quantity = 3;
  s.station->Comprar();
  EXPECT_EQ(s.P().points, 750);
  s.station->OnTriggerStay(s.PlayerCollider());
  s.station->Comprar();
  // The price is flat: one missing grenade costs the same 250 as two did.
  EXPECT_EQ(s.P().points, 500);
  EXPECT_EQ(gs.quantity, 4);
  // Too poor: nothing, but the points text is rewritten.
  gs.quantity = 0;
  s.station->OnTriggerStay(s.PlayerCollider());
  // Lowered to one point short after the station has seen the empty stock, so the price alone
  // refuses the press.
  s.P().points = 249;
  s.rig.hud.points->text = "stale";
  s.station->Comprar();
  EXPECT_EQ(gs.quantity, 0);
  EXPECT_EQ(s.rig.hud.points->text, "249");
  // Six presses in all, of which two were paid: 1000 to 750, then 750 to 500.
  EXPECT_EQ(s.Bought(), 2);
}

namespace {

// Two doors with a one-way animation from Closed to Open on the "open" trigger. Prompts and
// buttons start hidden, so a visible one was shown by the door itself.
struct DoorScene : ShopScene {
  puerta* a = nullptr;
  puerta* b = nullptr;
  Animator* animA = nullptr;
  Animator* animB = nullptr;
  explicit DoorScene(bool paired = true) {
    auto make = [&](const char* name, Animator*& anim) {
      GameObject* go = Station(name);
      auto* d = go->AddComponent<puerta>();
      d->costo = 750;
      d->text = Prompt((std::string(name) + "Prompt").c_str());
      d->buyButton = ButtonNamed((std::string(name) + "Button").c_str());
      d->clip = std::make_shared<AudioClip>();
      auto c = std::make_shared<AnimatorController>("door");
      c->AddState("Closed", std::make_shared<AnimationClip>("closed", 1.0f, true));
      c->AddState("Open", std::make_shared<AnimationClip>("open", 1.0f));
      c->AddTransition("Closed", "Open", TransitionSpec::OnTrigger("open"));
      anim = go->AddComponent<Animator>(c);
      d->anim = anim;
      d->text->gameObject->SetActive(false);
      d->buyButton->gameObject->SetActive(false);
      return d;
    };
    a = make("DoorA", animA);
    b = make("DoorB", animB);
    if (paired) {
      // The link runs both ways, so either door of the pair can be the one that is paid.
      a->doorReference = b;
      b->doorReference = a;
    }
    rig.body->AddComponent<PurchaseCount>();
    Steps(1);
  }
};

}  // namespace

TEST(Puerta, APairIsPaidOnceWithOneSound) {
  DoorScene s;
  s.P().points = 1000;
  s.a->OnTriggerEnter(s.PlayerCollider());
  EXPECT_EQ(s.a->text->text, "Press to open. Cost: 750");
  EXPECT_TRUE(Shown(s.a->buyButton.get()));
  const std::size_t sounds = s.P().audios->OneShotCount();
  s.a->Action();
  EXPECT_TRUE(s.a->isBought);
  EXPECT_TRUE(s.b->isBought);
  EXPECT_EQ(s.P().points, 250);
  EXPECT_EQ(s.P().audios->OneShotCount(), sounds + 1);
  EXPECT_EQ(s.P().gameObject->GetComponent<PurchaseCount>()->door, 1);
  // The animators take the trigger when the engine steps, so the states are read only after this.
  s.Steps(1);
  EXPECT_TRUE(s.animA->IsInState("Open"));
  EXPECT_TRUE(s.animB->IsInState("Open"));
  EXPECT_FALSE(Shown(s.a->buyButton.get()));
  // Nothing more to pay on either side, and a bought door shows no prompt.
  s.a->Action();
  s.b->OnTriggerEnter(s.PlayerCollider());
  s.b->Action();
  EXPECT_EQ(s.P().points, 250);
  EXPECT_FALSE(Shown(s.b->text.get()));
  EXPECT_FALSE(Shown(s.b->buyButton.get()));
}

TEST(Puerta, RefusalsAndAnUnpairedDoor) {
  {
    DoorScene s(false);
    // One point short of the 750, with the player standing at the door.
    s.P().points = 749;
    s.a->OnTriggerEnter(s.PlayerCollider());
    s.a->Action();
    EXPECT_FALSE(s.a->isBought);
    // Now the points suffice but he has left, so it is his absence that keeps the door shut. Only
    // the third try, with both conditions met, opens it and leaves 0.
    s.P().points = 750;
    s.a->OnTriggerExit(s.PlayerCollider());
    s.a->Action();  // away from the door
    EXPECT_FALSE(s.a->isBought);
    s.a->OnTriggerEnter(s.PlayerCollider());
    s.a->Action();
    EXPECT_TRUE(s.a->isBought);
    EXPECT_FALSE(s.b->isBought);
    EXPECT_EQ(s.P().points, 0);
  }
  {
    // Opened on its own pair's behalf only when that pair stands in front.
    DoorScene s;
    // Nobody has entered either door's volume in this scene, so the free opening is refused.
    s.b->ActionWithoutCost();
    EXPECT_FALSE(s.b->isBought);
  }
}
