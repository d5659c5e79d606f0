/*
 * Feeds hand-made SDL events to SdlInput and checks what the engine's Input reports after a frame.
 * The events go straight to Handle and not through SDL's queue, so the tests decide their exact
 * order. Handle changes the capture state at once, while keys, buttons and touches are read after
 * Frame has run. The tests cover the mouse's two roles, as a finger on controls and as a captured
 * look device, then keys, the wheel and real touches.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/SdlInput.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace {

// SDL counts y down from the top and Input counts it up from the bottom, so a window y of 330 is
// expected as 360 - 330 = 30.
constexpr int kW = 640, kH = 360;

// A window (SDL's dummy driver), an engine whose screen matches it, and one button-sized image in
// the lower right corner.
struct SdlInputFixture : ::testing::Test {
  SDL_Window* window = nullptr;
  Engine engine;
  Input& input = engine.Service<Input>();

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto& app = engine.Service<Application>();
    app.screen.width = kW;
    app.screen.height = kH;
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    canvas->AddComponent<Canvas>();
    GameObject* button = engine.CreateGameObject("Fire", &canvas->transform);
    auto* r = button->AddComponent<UIRect>();
    // Anchors and pivot at (1, 0) pin the image to the lower right corner: it covers x 540 to 640
    // and, in SDL's downward y, 260 to 360. A click at (600, 330) hits it and one at (100, 100)
    // misses.
    r->SetAnchorMin({1, 0});
    r->SetAnchorMax({1, 0});
    r->SetPivot({1, 0});
    r->SetSizeDelta({100, 100});
    button->AddComponent<Image>();
  }
  // GoogleTest runs this even when an assertion in SetUp failed, so the window may still be null.
  // Relative mouse mode belongs to SDL and not to the window, so a test that ended captured has it
  // switched off here.
  void TearDown() override {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  static SDL_Event Button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
  }
  static SDL_Event Key(bool down, SDL_Scancode s) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = s;
    return e;
  }
  // SDL gives finger positions as fractions of the window, not pixels: (0.25, 0.25) is x 160 and,
  // counted up from the bottom, y 360 - 90 = 270.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
};

}  // namespace

TEST_F(SdlInputFixture, AClickOnAControlIsATouchOnIt) {
  app::SdlInput sdl(window, engine);
  sdl.Handle(Button(true, 600, 330), kW, kH);  // 30 px above the bottom, inside the button
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{600, 30})) << "y counted up from the bottom";
  EXPECT_FALSE(input.GetMouseButton(0)) << "the click is not a shot";
  EXPECT_FALSE(sdl.Captured());
  sdl.Handle(Motion(590, 320, -10, -10), kW, kH);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  sdl.Handle(Button(false, 590, 320), kW, kH);
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is reported for exactly one frame, so a second frame is needed before the count
  // drops to 0.
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputFixture, AClickOnTheViewCapturesTheMouseForLookingUntilEscape) {
  app::SdlInput sdl(window, engine);
  sdl.Handle(Motion(100, 100, 0, 0), kW, kH);
  sdl.Handle(Button(true, 100, 100), kW, kH);
  sdl.Handle(Button(false, 100, 100), kW, kH);
  Frame();
  ASSERT_TRUE(sdl.Captured());
  EXPECT_FALSE(input.GetMouseButtonDown(0)) << "taking the mouse does not fire";
  EXPECT_EQ(input.touchCount(), 0);

  // While captured, the position means nothing and the relative part counts: 12 right and 5 down
  // become (12, -5).
  sdl.Handle(Motion(0, 0, 12, 5), kW, kH);
  sdl.Handle(Button(true, 0, 0, SDL_BUTTON_RIGHT), kW, kH);
  sdl.Handle(Button(true, 600, 330), kW, kH);  // over the button, but the mouse is looking now
  Frame();
  EXPECT_EQ(input.mouseDelta(), (Vector2{12, -5})) << "relative motion, y up";
  EXPECT_GT(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 0) << "captured clicks never reach the UI";
  EXPECT_LT(input.mousePosition().x, 0.0f) << "no pointer on the screen while looking";

  sdl.Handle(Key(true, SDL_SCANCODE_ESCAPE), kW, kH);
  Frame();
  EXPECT_FALSE(sdl.Captured());
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape)) << "the game still hears Esc (pause)";
  EXPECT_FALSE(input.GetMouseButton(0)) << "releasing the mouse lets go of held buttons";
  EXPECT_FALSE(input.GetMouseButton(1));
}

// A panel that takes a click (a pause, an offer, an advert card) frees a captured mouse, and play
// takes it back; so does the Esc that brings the pause. An Esc that brings nothing, or leaving the
// window, frees it for good.
TEST_F(SdlInputFixture, PanelsFreeTheMouseAndPlayTakesItBack) {
  app::SdlInput sdl(window, engine);
  // The point (100, 100) is clear of the button, so the click takes the mouse. The assertion
  // leaves just this lambda when it fails, not the whole test.
  auto capture = [&] {
    sdl.Handle(Button(true, 100, 100), kW, kH);
    sdl.Handle(Button(false, 100, 100), kW, kH);
    ASSERT_TRUE(sdl.Captured());
  };
  capture();
  sdl.FollowGame(true);
  EXPECT_FALSE(sdl.Captured()) << "a panel wants the pointer";
  // A repeated call with the panel still up must change nothing, nor lose the memory that play had
  // the mouse.
  sdl.FollowGame(true);
  EXPECT_FALSE(sdl.Captured());
  sdl.FollowGame(false);
  EXPECT_TRUE(sdl.Captured()) << "play resumed";

  sdl.Handle(Key(true, SDL_SCANCODE_ESCAPE), kW, kH);
  EXPECT_FALSE(sdl.Captured());
  // Tells SdlInput whether the Esc brought something up. It comes after the key and before
  // FollowGame, since the answer decides if the capture is remembered or dropped.
  sdl.SettleEscape(true);  // the game paused
  sdl.FollowGame(true);
  sdl.FollowGame(false);
  EXPECT_TRUE(sdl.Captured()) << "taken back after the pause Esc brought";

  sdl.Handle(Key(true, SDL_SCANCODE_ESCAPE), kW, kH);
  sdl.SettleEscape(false);  // nothing came up
  sdl.FollowGame(false);
  EXPECT_FALSE(sdl.Captured()) << "Esc alone frees the mouse";

  capture();
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.Handle(lost, kW, kH);
  // The same panel-then-play pair that gave the mouse back earlier; here the lost focus has
  // already wiped what there was to give back.
  sdl.FollowGame(true);
  sdl.FollowGame(false);
  EXPECT_FALSE(sdl.Captured()) << "a window left behind takes nothing back";

  capture();
  sdl.FollowGame(true);
  sdl.ForgetCapture();  // another scene
  sdl.FollowGame(false);
  EXPECT_FALSE(sdl.Captured());
}

TEST_F(SdlInputFixture, ShooterKeysAndTheWheelReachTheGame) {
  app::SdlInput sdl(window, engine);
  const std::pair<SDL_Scancode, KeyCode> keys[] = {
      {SDL_SCANCODE_W, KeyCode::W},           {SDL_SCANCODE_A, KeyCode::A}, {SDL_SCANCODE_S, KeyCode::S},
      {SDL_SCANCODE_D, KeyCode::D},           {SDL_SCANCODE_R, KeyCode::R}, {SDL_SCANCODE_Q, KeyCode::Q},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_F, KeyCode::F},
  };
  // The keys all go down before one single frame, so they must be held side by side and not
  // replace each other.
  for (const auto& [sdlKey, key] : keys) sdl.Handle(Key(true, sdlKey), kW, kH);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  sdl.Handle(wheel, kW, kH);
  Frame();
  for (const auto& [sdlKey, key] : keys) EXPECT_TRUE(input.GetKey(key)) << KeyName(key);
  EXPECT_LT(input.mouseScrollDelta().y, 0.0f);
  // Letting go of W must leave the others held, which A stands for.
  sdl.Handle(Key(false, SDL_SCANCODE_W), kW, kH);
  Frame();
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
}

TEST_F(SdlInputFixture, TouchesBecomeTouchesNumberedLikeAPhone) {
  app::SdlInput sdl(window, engine);
  sdl.Handle(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f), kW, kH);
  sdl.Handle(Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f), kW, kH);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{160, 270}));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  sdl.Handle(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f), kW, kH);
  // The first frame reports finger 1001 as ended and the second drops it; only then is its number
  // 0 free for the next finger.
  Frame();
  Frame();
  sdl.Handle(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.9f), kW, kH);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  bool reused = false;
  // The new touch is searched for by number and phase, so the test does not depend on where it
  // stands in the list. Finger 1002 keeps number 1 throughout.
  for (const Touch& t : input.Touches()) reused |= t.fingerId == 0 && t.phase == TouchPhase::Began;
  EXPECT_TRUE(reused) << "a new finger takes the lowest free number";
}
