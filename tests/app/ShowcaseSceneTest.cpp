#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "scenes/render_showcase/RenderShowcase.h"

using namespace platform;

// The frame the desktop draws for the showcase (two dozen zombies of twelve limbs, a walled yard, a
// held gun): the draw-call budget holds and each camera sees only its own layers.
TEST(RenderShowcase, TwoDozenZombiesStayWithinTheDrawCallBudget) {
  Engine e;
  scenes::RegisterRenderShowcase(e);
  ASSERT_TRUE(e.LoadScene(scenes::kRenderShowcase));
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
  ASSERT_EQ(e.FindGameObjectsWithTag("TargetFollow").size(), 24u);

  FramePlan plan;
  plan.Build(e, 1280, 720);
  ASSERT_EQ(plan.PassCount(), 2);
  ASSERT_EQ(plan.Pass(0).camera, Camera::Main(e));
  for (int c = 0; c < plan.PassCount(); ++c) {
    const CameraPass& pass = plan.Pass(c);
    for (std::size_t i = 0; i < pass.list.instances.size(); ++i) {
      const float* m = pass.list.instances[i].model;
      bool nearEye = Vector3::Distance({m[12], m[13], m[14]}, pass.eye) < 1.5f;
      // The gun sits right under the eye: only the weapon camera may draw it.
      EXPECT_EQ(nearEye, c == 1) << "instance " << i << " of camera " << c;
    }
  }
  EXPECT_GT(plan.Pass(0).list.instances.size(), 24u * 12u) << "every zombie part in view is drawn";
  EXPECT_TRUE(plan.shadowPass);
  EXPECT_GT(plan.shadowList.instances.size(), 24u * 12u);
  // The UI adds one call; the budget is 150.
  EXPECT_LT(plan.DrawCalls() + 1, 30);
}
