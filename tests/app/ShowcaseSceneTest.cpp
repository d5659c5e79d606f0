#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "scenes/render_showcase/RenderShowcase.h"

using namespace platform;

// The draw lists the desktop builds for the showcase (two dozen zombies of twelve limbs, a walled
// yard, a held gun): the call budget holds and each camera sees only its own layers.
TEST(RenderShowcase, TwoDozenZombiesStayWithinTheDrawCallBudget) {
  Engine e;
  scenes::RegisterRenderShowcase(e);
  ASSERT_TRUE(e.LoadScene(scenes::kRenderShowcase));
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
  RenderScene& scene = e.Service<RenderScene>();
  ASSERT_EQ(e.FindGameObjectsWithTag("TargetFollow").size(), 24u);

  std::vector<Camera*> cams = scene.CamerasByDepth();
  ASSERT_EQ(cams.size(), 2u);
  ASSERT_EQ(cams[0], Camera::Main(e));
  const float aspect = 16.0f / 9.0f;
  std::size_t calls = 0, zombieParts = 0;
  for (Camera* cam : cams) {
    DrawList list;
    list.Build(scene, Frustum::FromMatrix(cam->ProjectionMatrix(aspect) * cam->ViewMatrix()), cam->cullingMask,
               DrawPass::Color, cam->transform->Position());
    calls += list.batches.size();
    for (std::size_t i = 0; i < list.instances.size(); ++i) {
      Vector3 at{list.instances[i].model[12], list.instances[i].model[13], list.instances[i].model[14]};
      bool nearEye = Vector3::Distance(at, cam->transform->Position()) < 1.5f;
      // The gun sits right under the eye: only the weapon camera may draw it.
      EXPECT_EQ(nearEye, cam != cams[0]) << "instance " << i << " of camera " << cam->gameObject->name;
    }
    if (cam == cams[0]) zombieParts = list.instances.size();
  }
  EXPECT_GT(zombieParts, 24u * 12u) << "every zombie part in view is drawn";
  DrawList shadow;
  Light* sun = scene.Sun();
  ASSERT_NE(sun, nullptr);
  Matrix4x4 light = Matrix4x4::Ortho(-40, 40, -40, 40, 0.1f, 200) *
                    Matrix4x4::WorldToLocal(cams[0]->transform->Position() - sun->transform->Forward() * 60.0f,
                                            sun->transform->Rotation());
  shadow.Build(scene, Frustum::FromMatrix(light), Layers::AllMask, DrawPass::Shadow);
  calls += shadow.batches.size();
  // Sky, lines and particles, post-processing and the UI add four more calls.
  EXPECT_LT(calls + 4, 30u);
}
