/*
 * Checks the JSON text and the shot and frame counters that WebState draws from an engine. A
 * fixture builds one small scene by hand: a canvas with a button and a HUD text, and a player
 * object carrying two guns. The tests change fields of that scene directly, call Observe once for
 * each frame they pretend has passed, and look for exact fragments in what Json returns. WebState
 * carries its counts from one Observe to the next, so the order of the calls inside a test
 * matters, while gtest builds a fresh fixture for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/WebState.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/HitMarker.h"
#include "player/Player.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {

// The same size goes to the application's screen and to Json, so the layout numbers below come
// back unscaled in the expected rectangles.
constexpr int kW = 800, kH = 400;

// A screen with one labelled button in the lower left corner, a HUD text, and a player's two guns.
struct WebStateFixture : ::testing::Test {
  Engine engine;
  app::WebState web;
  GameObject* button = nullptr;
  Text* magazine = nullptr;
  WeaponController* weapons = nullptr;
  Shooter* pistol = nullptr;
  Shooter* rifle = nullptr;

  void SetUp() override {
    auto& application = engine.Service<Application>();
    application.screen.width = kW;
    application.screen.height = kH;
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    canvas->AddComponent<Canvas>();
    button = engine.CreateGameObject("PlayButton", &canvas->transform);
    auto* r = button->AddComponent<UIRect>();
    // Both anchors and the pivot sit in the canvas's lower left corner, so the anchored position
    // is the gap between the two corners: the button spans x 10 to 210 and, counted from the
    // bottom, y 20 to 70.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({10, 20});
    r->SetSizeDelta({200, 50});
    button->AddComponent<Button>();
    GameObject* label = engine.CreateGameObject("Label", &button->transform);
    label->AddComponent<UIRect>()->Stretch();
    // The quotes and the backslash make the test cover JSON escaping. The text sits on a child
    // object, yet it is expected in the button's own entry.
    label->AddComponent<Text>()->text = "Say \"go\"\\now";
    GameObject* hud = engine.CreateGameObject("Magazine", &canvas->transform);
    hud->AddComponent<UIRect>();
    magazine = hud->AddComponent<Text>();
    magazine->text = "8";

    GameObject* body = engine.CreateGameObject("Player");
    weapons = body->AddComponent<WeaponController>();
    pistol = engine.CreateGameObject("M1911", &body->transform)->AddComponent<Shooter>();
    rifle = engine.CreateGameObject("Rifle", &body->transform)->AddComponent<Shooter>();
    weapons->arma1 = pistol;
    weapons->arma2 = rifle;
    // This flag marks arma1 as the held gun, which is why the JSON is expected to name the M1911
    // with its 8 rounds and not the rifle with 30.
    weapons->a1s = true;
    pistol->CargadorOculto = 8;
    rifle->CargadorOculto = 30;
  }

  std::string Json() { return web.Json(engine, kW, kH); }
};

TEST_F(WebStateFixture, ControlsCarryTheirLabelAndATopLeftRectangle) {
  const std::string j = Json();
  // 20 px up from the bottom and 50 high: its top is 400 - 70 = 330 px down from the top.
  EXPECT_NE(j.find(R"({"name":"PlayButton","text":"Say \"go\"\\now","x":10,"y":330,"w":200,"h":50})"),
            std::string::npos)
      << j;
  // This rectangle was left at its defaults and comes out as 100 by 100 in the middle of the
  // screen: (800 - 100) / 2 = 350 and (400 - 100) / 2 = 150.
  EXPECT_NE(j.find(R"({"name":"Magazine","text":"8","x":350,"y":150,"w":100,"h":100})"), std::string::npos) << j;
  EXPECT_NE(j.find(R"("timeScale":1,"suspended":0,)"), std::string::npos) << j;
  EXPECT_NE(j.find(R"("screen":{"w":800,"h":400,"renderScale":1})"), std::string::npos) << j;
  EXPECT_NE(j.find(R"("gun":{"name":"M1911","rounds":8,)"), std::string::npos) << j;

  // A hidden control is not offered to a finger.
  button->SetActive(false);
  EXPECT_EQ(Json().find("PlayButton"), std::string::npos);
}

TEST_F(WebStateFixture, ShotsAreRoundsLeavingTheHeldGun) {
  struct Case {
    const char* what;
    int pistolRounds;  // after the frame
    bool rifleHeld;
    long shots;        // counted so far
  };
  // Each row goes on from the state the row before left in WebState, so rows cannot be reordered
  // alone. From 8 to 7 adds one, from 7 to 5 adds two and makes 3, and the rise from 5 to 8 adds
  // nothing.
  const Case cases[] = {
      {"first frame only sets the mark", 8, false, 0},
      {"one shot", 7, false, 1},
      {"two in one frame", 5, false, 3},
      {"a reload adds none", 8, false, 3},
      {"a switch to a fuller gun adds none", 8, true, 3},
  };
  for (const Case& c : cases) {
    pistol->CargadorOculto = c.pistolRounds;
    weapons->a1s = !c.rifleHeld;
    // The rifle keeps its 30 rounds through the whole table, so in the last row only the switch
    // changes the held count, from 8 to 30.
    weapons->a2s = c.rifleHeld;
    web.Observe(engine, 1.0, 100.0);
    EXPECT_EQ(web.Shots(), c.shots) << c.what;
  }
  // Once held, the other gun's rounds count.
  rifle->CargadorOculto = 29;
  // From 30 to 29 is one more round, which takes the total from 3 to 4.
  web.Observe(engine, 1.0, 100.0);
  EXPECT_EQ(web.Shots(), 4);
}

TEST_F(WebStateFixture, FiguresAverageFromTheLastReset) {
  web.Observe(engine, 10.0, 1500.0);
  // Frames of 10 and 2 ms give a mean of 6 and a maximum of 10. The 1500 handed to the first
  // Observe is what must come back as firstFrameMs.
  web.Observe(engine, 2.0, 1516.0);
  EXPECT_NE(Json().find(R"("figures":{"frames":2,"cpuMsMean":6,"cpuMsMax":10,"firstFrameMs":1500})"),
            std::string::npos)
      << Json();
  web.ResetFigures();
  // Without the reset this third frame would give a mean of 15 / 3 = 5 and a maximum of 10.
  web.Observe(engine, 3.0, 1532.0);
  // The first frame's time stays: it is when the page first drew, not part of the stretch.
  EXPECT_NE(Json().find(R"("figures":{"frames":1,"cpuMsMean":3,"cpuMsMax":3,"firstFrameMs":1500})"),
            std::string::npos)
      << Json();
}

// A scripted finger aims from the zombies' places and learns from the marker that a shot landed.
TEST_F(WebStateFixture, ZombiesOnTheirWayAndTheHitMarkerOnShow) {
  GameObject* body = engine.Find("Player");
  // The fixture gives the body only a WeaponController; the tests above run without a Player
  // component.
  body->AddComponent<Player>();
  auto* marker = body->AddComponent<HitMarker>();
  GameObject* cross = engine.CreateGameObject("HitMarker", &engine.Find("Canvas")->transform);
  cross->AddComponent<UIRect>();
  marker->marker = cross->AddComponent<Image>();
  cross->SetActive(false);
  auto zombie = [&](Vector3 at, float health, bool dead, bool principal) {
    GameObject* z = engine.CreateGameObject("Zombie");
    z->transform.SetPosition(at);
    auto* e = z->AddComponent<Enemy>();
    e->vida = health;
    e->d = dead;
    e->principal = principal;
  };
  // This is the one zombie that may be listed; the two after it each break a single condition,
  // dead or principal.
  zombie({1, 0, 2.5f}, 150, false, false);
  zombie({4, 0, 4}, 0, true, false);     // dying: no longer on its way
  zombie({0, 0, -20}, 250, false, true);  // the pen's main zombie, never met
  std::string j = Json();
  EXPECT_NE(j.find(R"("zombies":1,"enemies":[{"x":1,"y":0,"z":2.5,"health":150}],)"), std::string::npos) << j;
  EXPECT_NE(j.find(R"("dead":0,"hitMarker":"none")"), std::string::npos) << j;

  const std::pair<HitMarker::Kind, const char*> kinds[] = {
      {HitMarker::Kind::Hit, "hit"}, {HitMarker::Kind::Head, "head"}, {HitMarker::Kind::Kill, "kill"}};
  for (const auto& [kind, name] : kinds) {
    marker->left = 0.0f;  // the last one has gone
    marker->Show(kind);
    j = Json();
    EXPECT_NE(j.find(std::string(R"("hitMarker":")") + name + '"'), std::string::npos) << name << ": " << j;
  }
  // Both the time left and the visible object are cleared by hand before the marker is expected to
  // read as none again.
  marker->left = 0.0f;
  cross->SetActive(false);
  EXPECT_NE(Json().find(R"("hitMarker":"none")"), std::string::npos);
}

}  // namespace
