// A game controller played through SDL's own game-controller path: a virtual joystick (SDL's
// SDL_JoystickAttachVirtual) as the pad, its events through SdlInput into the assembled map.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/SdlInput.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "scenes/common/PlayerRig.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {

struct PadFixture : ::testing::Test {
  SDL_Window* window = nullptr;
  SDL_Joystick* pad = nullptr;
  Engine engine;
  Input& input = engine.Service<Input>();
  std::unique_ptr<app::SdlInput> sdl;
  GameObject* body = nullptr;

  void SetUp() override {
    // The dummy driver's window never has the focus, which SDL otherwise needs for pad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 1280, 720, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto& app = engine.Service<Application>();
    app.screen.width = 1280;
    app.screen.height = 720;
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(engine);
    engine.LoadScene("UFPS_SkyCity");
    body = engine.FindWithTag("Player");
    ASSERT_NE(body, nullptr);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps its virtual controller";
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    sdl = std::make_unique<app::SdlInput>(window, engine);
    Frames(2);
    ASSERT_EQ(sdl->Controllers(), 1) << "the controller came as an event and was opened";
  }
  void TearDown() override {
    sdl.reset();
    if (pad) SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(0);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  // Pumps SDL's events into the game as the desktop's loop does, then runs a frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      SDL_JoystickUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e)) sdl->Handle(e, 1280, 720);
      engine.Frame(1.0 / 60.0);
    }
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, float v) {
    SDL_JoystickSetVirtualAxis(pad, a, static_cast<Sint16>(v * 32767.0f));
  }
};

TEST_F(PadFixture, SticksMoveAndLookAndTheButtonsPlay) {
  auto* weapons = body->GetComponent<WeaponController>();
  Shooter* pistol = weapons->Active();
  ASSERT_NE(pistol, nullptr);
  const int magazine = pistol->CargadorOculto;

  // The right trigger fires; the pad is now the device in use, so the touch HUD goes.
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  Frames(3);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  Frames(20);
  EXPECT_EQ(pistol->CargadorOculto, magazine - 1);
  EXPECT_EQ(input.device(), InputDevice::Gamepad);
  EXPECT_FALSE(engine.Find("MoveJoystick"));

  // The left stick pushed forward walks forward (SDL's y counts down).
  const Vector3 start = body->transform.Position();
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
  Frames(60);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  Frames(2);
  const Vector3 walked = body->transform.Position() - start;
  EXPECT_GT(Vector3::Dot(walked, body->transform.Forward()), 2.0f);

  // The right stick turns the view.
  const float yaw = body->transform.EulerAngles().y;
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
  Frames(30);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
  Frames(2);
  EXPECT_GT(std::abs(Mathf::DeltaAngle(yaw, body->transform.EulerAngles().y)), 20.0f);

  // X reloads; RB throws a grenade and gives the gun back.
  pistol->CargadorOculto = 2;
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Frames(2);
  Button(SDL_CONTROLLER_BUTTON_X, false);
  Frames(150);
  EXPECT_EQ(pistol->CargadorOculto, pistol->balas);
  auto* grenades = body->GetComponent<GrenadeScript>();
  const int stock = grenades->quantity;
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  Frames(10);
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Frames(60);
  EXPECT_EQ(grenades->quantity, stock - 1);
  EXPECT_TRUE(pistol->gameObject->ActiveInHierarchy());

  // Unplugged: nothing stays held.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  Frames(2);
  SDL_JoystickClose(pad);
  pad = nullptr;
  SDL_JoystickDetachVirtual(0);
  Frames(3);
  EXPECT_EQ(sdl->Controllers(), 0);
  EXPECT_EQ(input.GetPadAxis(PadAxis::LeftX), 0.0f);
}

}  // namespace
