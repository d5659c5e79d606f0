// The controls as the device in use shows them, in the assembled map: the touch HUD hides for the
// keyboard and the pad, prompts name their key, the keyboard gun board answers a touch.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/MovementInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "flow/PauseMenu.h"
#include "player/ControlActions.h"
#include "player/PromptKeys.h"
#include "player/Player.h"
#include "scenes/skycity/SkyCity.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using namespace scenes;

namespace {

struct MapScene {
  Engine engine;
  SkyCityObjects map;
  Input& in;
  MapScene() : in(engine.Service<Input>()) {
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register(kSkyCity, [this](Engine& e) { map = BuildSkyCity(e); });
    engine.LoadScene(kSkyCity);
    engine.Frame(0.02);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  void Use(InputDevice d) {
    in.Feed(InputEvent::DeviceEvent(d));
    Steps(2);
  }
  void StandAt(const Component* station) {
    const auto* box = station->gameObject->GetComponent<BoxCollider>();
    Vector3 c = station->gameObject->transform.TransformPoint(box->Center());
    c.y = station->gameObject->transform.Position().y;
    map.rig.body->transform.SetPosition(c);
    engine.Service<Physics>().SyncTransforms();
    Steps(3);
  }
  Vector2 CentreOf(const GameObject* go) const {
    const Rect r = go->GetComponent<UIRect>()->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(Vector2 at, int finger = 3) {
    in.FeedTouch(finger, TouchAction::Down, at);
    Steps(1);
    in.FeedTouch(finger, TouchAction::Up, at);
    Steps(2);
  }
};

TEST(TouchHud, KeysAndThePadHideTheTouchControlsAndATouchBringsThemBack) {
  MapScene s;
  GameObject* controls = s.map.rig.touchControls;
  GameObject* points = s.map.rig.hud.points->gameObject;
  ASSERT_TRUE(controls->ActiveInHierarchy());  // a phone starts on its touch screen

  // A finger holds the stick forward; a key then hides the stick and lets go of it.
  const Vector2 stick = s.CentreOf(s.engine.Find("MoveJoystick"));
  s.in.FeedTouch(0, TouchAction::Down, stick);
  s.Steps(1);
  s.in.FeedTouch(0, TouchAction::Move, stick + Vector2{0, 80});
  s.Steps(2);
  ASSERT_GT(s.map.rig.input->move.y, 0.5f);
  s.in.FeedKey(KeyCode::R, true);
  s.Steps(2);
  EXPECT_FALSE(controls->ActiveInHierarchy());
  EXPECT_EQ(s.map.rig.input->move.sqrMagnitude(), 0.0f);
  EXPECT_TRUE(points->ActiveInHierarchy());  // counters and texts stay
  // The grenade stock, which lives on GREN, is shown on the HUD meanwhile and follows the stock.
  const Text* stock = s.engine.Find("GrenadeStock")->GetComponent<Text>();
  EXPECT_TRUE(stock->gameObject->ActiveInHierarchy());
  EXPECT_EQ(stock->text, "Grenades: " + s.map.rig.hud.grenades->text);
  s.map.rig.hud.grenades->text = "3";
  s.Steps(1);
  EXPECT_EQ(stock->text, "Grenades: 3");
  s.in.FeedTouch(0, TouchAction::Up, stick);
  s.in.FeedKey(KeyCode::R, false);
  s.Steps(2);

  // The first touch brings them back, where it fell on nothing; a pad button hides them again.
  s.Tap({640, 360}, 1);
  EXPECT_TRUE(controls->ActiveInHierarchy());
  EXPECT_FALSE(stock->gameObject->ActiveInHierarchy()) << "on a touch screen GREN carries the count";
  s.in.FeedKey(KeyCode::PadA, true);
  s.Steps(2);
  EXPECT_FALSE(controls->ActiveInHierarchy());
  EXPECT_TRUE(points->ActiveInHierarchy());
}

TEST(PromptKeys, PromptsNameTheBoundKeyOfTheDeviceInUse) {
  MapScene s;
  s.StandAt(s.map.shop.mp5Wall);
  const Text* prompt = s.map.shop.mp5Wall->buy.get();
  ASSERT_TRUE(prompt->gameObject->ActiveInHierarchy());
  struct Case {
    InputDevice device;
    KeyCode useKey;
    const char* text;
  };
  const Case cases[] = {
      {InputDevice::Touch, KeyCode::E, "Press to buy MP5 (1000)"},
      {InputDevice::KeyboardMouse, KeyCode::E, "[E] Press to buy MP5 (1000)"},
      {InputDevice::KeyboardMouse, KeyCode::K, "[K] Press to buy MP5 (1000)"},
      {InputDevice::Gamepad, KeyCode::K, "[A] Press to buy MP5 (1000)"},
      {InputDevice::Touch, KeyCode::E, "Press to buy MP5 (1000)"},
  };
  for (const Case& c : cases) {
    controls::Bindings(s.engine).Bind(controls::kUse, c.useKey);
    s.Use(c.device);
    EXPECT_EQ(prompt->text, c.text);
  }
  // The keyboard board names its own keys.
  s.Use(InputDevice::KeyboardMouse);
  s.StandAt(s.map.shop.keyboardWall);
  EXPECT_EQ(s.map.shop.keyboardWall->buy->text, "Presione F para comprar M14 (1500)");
}

TEST(PromptKeys, PromptsMadeWokenOrRemovedLaterAreAnsweredAsTheFirstOnes) {
  MapScene s;
  s.Use(InputDevice::KeyboardMouse);
  auto prompt = [&](const char* name, const char* text) {
    GameObject* go = s.engine.CreateGameObject(name);
    go->SetTag(kPromptTag);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    return t;
  };
  Text* late = prompt("LatePrompt", "Press to open");
  s.Steps(1);
  EXPECT_EQ(late->text, "[E] Press to open");
  // Asleep it is left alone; awake again it gets its key.
  late->gameObject->SetActive(false);
  late->text = "Press to close";
  s.Steps(1);
  EXPECT_EQ(late->text, "Press to close");
  late->gameObject->SetActive(true);
  s.Steps(1);
  EXPECT_EQ(late->text, "[E] Press to close");
  // One removed while another comes in the same frame.
  s.engine.Destroy(late->gameObject);
  Text* next = prompt("NextPrompt", "Press to climb");
  s.Steps(2);
  EXPECT_EQ(next->text, "[E] Press to climb");
  GameObject* plain = s.engine.CreateGameObject("NotAPrompt");
  Text* other = plain->AddComponent<Text>();
  other->text = "Round 3";
  s.Steps(1);
  EXPECT_EQ(other->text, "Round 3");
  // Tagged later it is a prompt; untagged it is left as it is.
  plain->SetTag(kPromptTag);
  s.Steps(1);
  EXPECT_EQ(other->text, "[E] Round 3");
  plain->SetTag("Untagged");
  other->text = "Round 4";
  s.Steps(1);
  EXPECT_EQ(other->text, "Round 4");
}

TEST(KeyboardBoard, OnATouchScreenItsButtonDoesWhatFAndTDo) {
  MapScene s;
  BuyWeapon_Old* board = s.map.shop.keyboardWall;
  Player& p = *s.map.rig.player;
  p.points = 5000;
  s.StandAt(board);
  GameObject* button = board->buyButton->gameObject;
  ASSERT_TRUE(button->ActiveInHierarchy());
  const Text* label = button->GetComponentInChildren<Text>();
  EXPECT_EQ(label->text, "BUY");

  s.Tap(s.CentreOf(button));
  EXPECT_EQ(p.points, 3500);
  EXPECT_EQ(s.map.rig.weapons->Arma1.get(), board->weaponObject.get());
  // Bought and full: no button, as there is nothing to buy.
  EXPECT_FALSE(button->ActiveInHierarchy());
  board->sr->ReservaOculto -= 10;
  s.Steps(2);
  ASSERT_TRUE(button->ActiveInHierarchy());
  EXPECT_EQ(label->text, "AMMO");
  s.Tap(s.CentreOf(button));
  EXPECT_EQ(p.points, 2750);
  EXPECT_EQ(board->sr->ReservaOculto, board->sr->reserva);

  // With the keyboard the keys do it and the button is gone.
  board->sr->ReservaOculto -= 10;
  s.Use(InputDevice::KeyboardMouse);
  EXPECT_FALSE(button->ActiveInHierarchy());
  s.in.FeedKey(KeyCode::T, true);
  s.Steps(2);
  EXPECT_EQ(p.points, 2000);
}

TEST(KeyHelp, ThePauseTabAndTheHelpListEveryActionWithItsBoundKey) {
  MapScene s;
  // The key list is the keyboard's (a touch screen hides it).
  s.Use(InputDevice::KeyboardMouse);
  PauseMenu* pause = s.map.rig.pause;
  pause->Pause();
  pause->ShowOptionsPanel();
  pause->ShowControlSettings();
  s.Steps(1);
  auto row = [&](const std::string& action) {
    Transform* t = pause->control->transform.Find("KeyBindings/Key_" + action + "/Label");
    return t ? t->gameObject->GetComponent<Text>()->text : std::string("(no row)");
  };
  for (const KeyBindings::Action& a : controls::Bindings(s.engine).Actions())
    EXPECT_EQ(row(a.name).rfind(a.label + ":  " + std::string(KeyLabel(a.key)), 0), 0u) << row(a.name);
  EXPECT_EQ(row(controls::kReload), "Reload:  R   (pad X)");
  EXPECT_NE(controls::HelpText(s.engine, 0).find("Reload: R / X"), std::string::npos);
  controls::Bindings(s.engine).Bind(controls::kReload, KeyCode::K);
  s.Steps(1);
  EXPECT_EQ(row(controls::kReload), "Reload:  K   (pad X)");
  EXPECT_NE(controls::HelpText(s.engine, 0).find("Reload: K / X"), std::string::npos);
  EXPECT_NE(controls::HelpText(s.engine, 0).find("Move forward: W / left stick"), std::string::npos);
  EXPECT_NE(controls::HelpText(s.engine, 1).find("Pause: P or Esc / Y"), std::string::npos);
}

}  // namespace
