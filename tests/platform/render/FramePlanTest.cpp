/*
 * Checks what a frame draws when two cameras share a scene: the passes a plan holds, what each one
 * lists, whether shadows are drawn and how many draw calls result. The fixture splits the scene by
 * layer 10, with five boxes for the world camera and a held capsule for the gun camera. A plan
 * reads the engine when Build is called, so each change is followed by another Build. The shadow
 * matrix is tested without a plan, and the last test compares a plan kept across changes with new
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace platform;

namespace {

struct PlanFixture : ::testing::Test {
  Engine e;
  Camera* world = nullptr;
  Camera* gun = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    GameObject* eye = e.CreateGameObject("eye");
    eye->SetTag("MainCamera");
    eye->transform.SetPosition({0, 1.7f, 0});
    world = eye->AddComponent<Camera>();
    world->cullingMask = ~Layers::Mask(10);
    // The gun camera hangs under the eye, so it moves with it and goes inactive with it. Its
    // greater depth puts its pass second, and clearing depth alone leaves the colours of the world
    // pass in place.
    GameObject* g = e.CreateGameObject("gunCam", &eye->transform);
    gun = g->AddComponent<Camera>();
    gun->depth = 1;
    gun->clearFlags = CameraClearFlags::Depth;
    gun->cullingMask = Layers::Mask(10);
    gun->renderShadows = false;
    GameObject* s = e.CreateGameObject("sun");
    s->transform.SetEulerAngles({50, 30, 0});
    sun = s->AddComponent<Light>();
    for (int i = 0; i < 5; ++i) {
      auto* r = e.CreateGameObject("box")->AddComponent<MeshRenderer>();
      r->SetPrimitive(PrimitiveType::Box);
      r->transform->SetPosition({static_cast<float>(i), 0.5f, 6});
    }
    auto* held = e.CreateGameObject("gun", &g->transform)->AddComponent<MeshRenderer>();
    held->gameObject->SetLayer(10);
    held->SetPrimitive(PrimitiveType::Capsule);
    held->transform->SetLocalPosition({0.2f, -0.2f, 0.5f});
  }
};

}  // namespace

TEST_F(PlanFixture, CamerasInDepthOrderWithTheirOwnLayersAndShadows) {
  FramePlan plan;
  plan.Build(e, 1280, 720);
  ASSERT_EQ(plan.PassCount(), 2);
  EXPECT_EQ(plan.Pass(0).camera, world);
  EXPECT_EQ(plan.Pass(1).camera, gun);
  EXPECT_EQ(plan.Pass(0).list.instances.size(), 5u);
  EXPECT_EQ(plan.Pass(1).list.instances.size(), 1u);
  EXPECT_TRUE(plan.shadowPass);
  EXPECT_TRUE(plan.Pass(0).shadows);
  EXPECT_FALSE(plan.Pass(1).shadows) << "the gun camera asked for none";
  EXPECT_EQ(plan.shadowList.instances.size(), 6u);
  // Box and capsule batches, the world camera's sky, shadow casters, post-processing.
  EXPECT_EQ(plan.DrawCalls(), 1 + 1 + 1 + 2 + 1);

  // Level 1 turns shadows off, which removes the two caster batches, boxes and capsule, and takes
  // the count from six calls to four. The sky and post-processing calls stay.
  e.Service<RenderSettings>().SetQualityLevel(1);
  plan.Build(e, 1280, 720);
  EXPECT_FALSE(plan.shadowPass);
  EXPECT_FALSE(plan.Pass(0).shadows);
  EXPECT_EQ(plan.DrawCalls(), 1 + 1 + 1 + 1);

  world->gameObject->SetActive(false);
  plan.Build(e, 1280, 720);
  EXPECT_EQ(plan.PassCount(), 0) << "the gun camera sits under the hidden eye";
  EXPECT_EQ(plan.DrawCalls(), 1);
}

TEST_F(PlanFixture, ShadowMatrixCoversTheViewSliceAndMovesInWholeTexels) {
  const float aspect = 16.0f / 9.0f, distance = 40.0f;
  const int res = 1024;
  world->transform->SetRotation(Quaternion::Euler(10, 25, 0));
  Matrix4x4 m = ShadowMatrix(*world, *sun, aspect, distance, res);
  // The field of view is vertical: at depth z the view reaches z * t up and down, and aspect times
  // that to the sides. The eight corners of the slice are made in camera space this way, then
  // taken to the world.
  float t = std::tan(world->fieldOfView * Mathf::Deg2Rad * 0.5f);
  for (float z : {world->nearClipPlane, distance})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vector3 corner = world->transform->TransformPoint({sx * z * t * aspect, sy * z * t, z});
        Vector3 c = m.MultiplyPoint(corner);
        EXPECT_LE(std::fabs(c.x), 1.0f);
        EXPECT_LE(std::fabs(c.y), 1.0f);
        EXPECT_LE(std::fabs(c.z), 1.0f);
      }
  // A small step of the camera shifts the shadow map by whole texels only, so edges do not crawl.
  Vector3 probe{3, 0, 12};
  Vector3 before = m.MultiplyPoint(probe);
  for (float step : {0.013f, 0.21f, 0.77f}) {
    // The steps add up while the first matrix stays the reference, so the offsets along x are
    // 0.013, 0.223 and 0.993.
    world->transform->SetPosition(world->transform->Position() + Vector3{step, 0, step * 0.5f});
    Vector3 after = ShadowMatrix(*world, *sun, aspect, distance, res).MultiplyPoint(probe);
    for (float d : {after.x - before.x, after.y - before.y}) {
      // The map spans -1 to 1, two units for res texels, so at 1024 a shift of 1/512 is one texel.
      // Depth is not checked, as a shift along the light does not move edges in the map.
      float texels = d * static_cast<float>(res) * 0.5f;
      EXPECT_NEAR(texels, std::round(texels), 0.02f) << "step " << step;
    }
  }
}

// Placements are kept from frame to frame: what moved, changed its look or its layer, joined or
// left, shows in the next plan exactly as a plan made afresh shows it.
TEST_F(PlanFixture, AKeptPlanFollowsEveryChangeAsAFreshOne) {
  FramePlan kept;
  kept.Build(e, 1280, 720);
  std::vector<MeshRenderer*> boxes;
  for (GameObject* go : e.AllObjects())
    if (go->name == "box") boxes.push_back(go->GetComponent<MeshRenderer>());
  ASSERT_EQ(boxes.size(), 5u);
  auto red = Material::Make("red", {1, 0, 0, 1});
  // The changes run in order on one engine and pile up, so each case starts from what the earlier
  // ones left. Box 3 is already on the gun's layer when it is mirrored, and box 2 already wears
  // red when red's blend changes.
  const std::function<void()> changes[] = {
      [&] { boxes[1]->transform->SetPosition({1, 2.5f, 6}); },
      [&] { boxes[2]->material = red; },
      [&] { boxes[3]->gameObject->SetLayer(10); },
      [&] { boxes[4]->gameObject->SetActive(false); },
      [&] { world->transform->SetPosition({0, 1.7f, -1}); },
      [&] {
        auto* r = e.CreateGameObject("late")->AddComponent<MeshRenderer>();
        r->SetPrimitive(PrimitiveType::Sphere);
        r->transform->SetPosition({-1, 0.5f, 6});
      },
      // What moves a renderer to another batch or pass, with no transform change.
      [&] { red->blend = BlendMode::Transparent; },
      [&] { boxes[0]->shadowCasting = ShadowCastingMode::ShadowsOnly; },
      [&] { boxes[1]->shadowCasting = ShadowCastingMode::Off; },
      [&] { boxes[1]->SetPrimitive(PrimitiveType::Sphere); },
      [&] { boxes[3]->transform->SetLocalScale({-1, 1, 1}); },
      [&] { red->blend = BlendMode::Additive; },
      [&] { boxes[0]->shadowCasting = ShadowCastingMode::On; },
      // A renderer with nothing to draw shifts the placements after it.
      [&] { boxes[0]->mesh = nullptr; },
      [&] { boxes[2]->transform->SetPosition({2, 1.5f, -6}); },  // behind the eye: culled
      [&] { boxes[0]->SetPrimitive(PrimitiveType::Box); },
  };
  // Instances are compared byte for byte with no tolerance, so a kept placement must hold exactly
  // the numbers a fresh one gets; even 0 and -0 would count as different.
  auto same = [](const DrawList& a, const DrawList& b) {
    if (a.instances.size() != b.instances.size() || a.batches.size() != b.batches.size()) return false;
    for (std::size_t i = 0; i < a.instances.size(); ++i)
      if (std::memcmp(&a.instances[i], &b.instances[i], sizeof(InstanceData)) != 0) return false;
    for (std::size_t i = 0; i < a.batches.size(); ++i) {
      const DrawBatch &x = a.batches[i], &y = b.batches[i];
      if (x.mesh != y.mesh || x.blend != y.blend || x.mirrored != y.mirrored || x.first != y.first || x.count != y.count)
        return false;
    }
    return a.triangles == b.triangles;
  };
  for (std::size_t c = 0; c < std::size(changes); ++c) {
    SCOPED_TRACE(c);
    changes[c]();
    kept.Build(e, 1280, 720);
    FramePlan fresh;
    fresh.Build(e, 1280, 720);
    // The loop below uses one index for both plans, so a different number of passes has to stop
    // the test here.
    ASSERT_EQ(kept.PassCount(), fresh.PassCount());
    EXPECT_TRUE(same(kept.shadowList, fresh.shadowList));
    for (int p = 0; p < kept.PassCount(); ++p) EXPECT_TRUE(same(kept.Pass(p).list, fresh.Pass(p).list));
  }
  // The moved box stands where it was put.
  bool found = false;
  // Two plans could agree and both be wrong, so this looks for a known value: box 1 went to x = 1,
  // y = 2.5 in the first case, and later cases changed its mesh and shadow casting but not its
  // place.
  for (const InstanceData& d : kept.Pass(0).list.instances) found = found || (d.model[13] == 2.5f && d.model[12] == 1.0f);
  EXPECT_TRUE(found);
}
