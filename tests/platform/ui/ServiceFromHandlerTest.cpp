#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

// Facilities made on first use; a click is the first thing to ask for them.
struct FirstUseA : Subsystem {
  explicit FirstUseA(Engine&) {}
  int Order() const override { return -950; }
  int frames = 0;
  void BeginFrame(float) override { ++frames; }
};
template <int N>
struct Filler : Subsystem {
  explicit Filler(Engine&) {}
  int Order() const override { return N; }
};

// Pointer handlers run inside the UI's frame hook; a facility they create must not upset the loop
// that is calling the hooks.
TEST(EventSystem, AClickMayCreateAFacility) {
  testing::UIScene s;
  // Input, UI, application and one more: the list of facilities is full when the click adds one.
  s.engine.Service<Application>();
  s.engine.Service<Filler<1>>();
  Button* b = s.Element("b", 0, 0, 100, 100)->AddComponent<Button>();
  b->AddListener([&] { s.engine.Service<FirstUseA>(); });
  s.Tap(0, {50, 50});
  ASSERT_NE(s.engine.FindService<FirstUseA>(), nullptr);
  s.Frame();
  EXPECT_EQ(s.engine.FindService<FirstUseA>()->frames, 1);
}

}  // namespace
}  // namespace platform
