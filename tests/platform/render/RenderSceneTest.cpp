/*
 * Checks what the scene reports about renderers, cameras, lights and probes, and the results that
 * settings and post-process volumes give for a camera. Each test makes its own Engine, so nothing
 * carries over from one to the next; the scene and the settings are services of that engine. Much
 * of it turns on activity: a hidden object or a component switched off has to drop out of the
 * answers without being destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"

using namespace platform;

namespace {

Camera* AddCamera(Engine& e, const char* name, float depth, const char* tag = "Untagged") {
  GameObject* go = e.CreateGameObject(name);
  go->SetTag(tag);
  Camera* c = go->AddComponent<Camera>();
  c->depth = depth;
  return c;
}

}  // namespace

TEST(RenderScene, ListsOnlyWhatIsActiveAndEnabled) {
  Engine e;
  RenderScene& scene = e.Service<RenderScene>();
  GameObject* parent = e.CreateGameObject("parent");
  GameObject* child = e.CreateGameObject("child", &parent->transform);
  auto* r = child->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Box);
  GameObject* tmpl = e.CreateTemplate("template");
  tmpl->AddComponent<MeshRenderer>();
  ASSERT_EQ(scene.Renderers().size(), 1u) << "templates never draw";

  parent->SetActive(false);
  EXPECT_TRUE(scene.Renderers().empty()) << "hidden with its parent";
  parent->SetActive(true);
  r->SetEnabled(false);
  EXPECT_TRUE(scene.Renderers().empty()) << "renderer switched off";
  r->SetEnabled(true);
  ASSERT_EQ(scene.Renderers().size(), 1u);

  // Neither the template nor its copy was given a primitive, so the list goes by active and
  // enabled state and not by whether there is a mesh to draw.
  GameObject* copy = e.Instantiate(*tmpl, {1, 0, 0}, Quaternion::identity());
  EXPECT_EQ(scene.Renderers().size(), 2u) << "a live copy of a template draws";
  e.Destroy(copy);
  e.Destroy(child);
  e.Frame(1.0 / 60.0);
  EXPECT_TRUE(scene.Renderers().empty()) << "removed objects leave the lists";
}

TEST(RenderScene, CamerasDrawByDepthAndMainIsTheFirstActiveTagged) {
  Engine e;
  RenderScene& scene = e.Service<RenderScene>();
  Camera* gun = AddCamera(e, "gun", 1.0f);
  Camera* world = AddCamera(e, "world", -1.0f, "MainCamera");
  Camera* other = AddCamera(e, "other", 1.0f, "MainCamera");
  std::vector<Camera*> order = scene.CamerasByDepth();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], world);
  EXPECT_EQ(order[1], gun) << "equal depths keep the order they were enabled in";
  EXPECT_EQ(order[2], other);
  EXPECT_EQ(Camera::Main(e), world);
  world->gameObject->SetActive(false);
  EXPECT_EQ(Camera::Main(e), other);
  // The gun camera is still active but untagged, so it does not stand in: callers have to be ready
  // for a null main camera.
  other->SetEnabled(false);
  EXPECT_EQ(Camera::Main(e), nullptr);
}

TEST(Camera, ViewportPointsAndRaysAgree) {
  Engine e;
  Camera* cam = AddCamera(e, "cam", 0);
  cam->fieldOfView = 60;
  cam->transform->SetPosition({1, 2, 3});
  cam->transform->SetRotation(Quaternion::Euler(10, 40, 0));
  const float aspect = 16.0f / 9.0f;
  Vector3 ahead = cam->transform->Position() + cam->transform->Forward() * 5.0f;
  Vector3 v = cam->WorldToViewportPoint(ahead, aspect);
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 5.0f, 1e-4f);
  for (Vector2 p : {Vector2{0, 0}, Vector2{1, 1}, Vector2{0.25f, 0.8f}}) {
    // The length of the direction does not matter: projection divides by depth, so a point seven
    // times as far along it lands on the same viewport spot. Both calls need the same aspect.
    Vector3 dir = cam->ViewportPointToDirection(p, aspect);
    Vector3 back = cam->WorldToViewportPoint(cam->transform->Position() + dir * 7.0f, aspect);
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
  }
  // A point up and to the right of the view axis lands in the upper right.
  Vector3 ur = cam->transform->TransformPoint({1, 1, 5});
  // The round trip above would pass even if both conversions flipped an axis, so this pins the
  // signs. For a point 1 aside and 5 ahead, y is 0.5 + 0.5 * 0.2 / tan 30 degrees, about 0.67, and
  // x, divided by the aspect, about 0.60.
  Vector3 vu = cam->WorldToViewportPoint(ur, aspect);
  EXPECT_GT(vu.x, 0.5f);
  EXPECT_GT(vu.y, 0.5f);
}

TEST(RenderSettings, ShadowsNeedEverySwitchOn) {
  Engine e;
  RenderSettings& s = e.Service<RenderSettings>();
  Camera* cam = AddCamera(e, "cam", 0);
  Light* sun = e.CreateGameObject("sun")->AddComponent<Light>();
  struct Case {
    const char* what;
    bool global, camera;
    int quality;
    LightShadows light;
    bool expected;
  };
  // Each row after the first two turns off a single switch, so a failure names the one that was
  // not honoured.
  const Case cases[] = {
      {"all on", true, true, 0, LightShadows::Soft, true},
      {"hard shadows", true, true, 0, LightShadows::Hard, true},
      {"global switch off", false, true, 0, LightShadows::Soft, false},
      {"camera shadow rendering off", true, false, 0, LightShadows::Soft, false},
      {"low quality", true, true, 1, LightShadows::Soft, false},
      {"light without shadows", true, true, 0, LightShadows::None, false},
  };
  for (const Case& c : cases) {
    s.shadows = c.global;
    cam->renderShadows = c.camera;
    s.SetQualityLevel(c.quality);
    sun->shadows = c.light;
    EXPECT_EQ(s.ShadowsActive(*cam, *sun), c.expected) << c.what;
  }
  // The last row left the global and camera switches on, so these two lines bring back a state
  // that gives shadows. The hidden light is then the sole reason for the false result.
  s.SetQualityLevel(0);
  sun->shadows = LightShadows::Soft;
  sun->gameObject->SetActive(false);
  EXPECT_FALSE(s.ShadowsActive(*cam, *sun)) << "hidden light container";
}

TEST(RenderSettings, QualityLevelsAndAntiAliasing) {
  Engine e;
  RenderSettings& s = e.Service<RenderSettings>();
  Camera* cam = AddCamera(e, "cam", 0);
  EXPECT_EQ(s.QualityNames(), (std::vector<std::string>{"Normal", "Low"}));
  s.SetQualityLevel(1);
  EXPECT_EQ(s.GetQualityLevel(), 1);
  s.SetQualityLevel(2);
  s.SetQualityLevel(-1);
  EXPECT_EQ(s.GetQualityLevel(), 1) << "unknown levels are ignored";
  cam->antialiasing = AntialiasingMode::SubpixelMorphological;
  EXPECT_EQ(s.AntiAliasingSamples(*cam), 0) << "low quality has no multisampling";
  s.SetQualityLevel(0);
  EXPECT_EQ(s.AntiAliasingSamples(*cam), 4);
  cam->antialiasing = AntialiasingMode::None;
  EXPECT_EQ(s.AntiAliasingSamples(*cam), 0);
  // Level 0 is still selected when the list is emptied, so there is no entry to look up and the
  // answer has to be a fallback.
  s.qualityLevels.clear();
  EXPECT_EQ(s.Quality().name, "Default") << "an emptied list still answers";
}

TEST(RenderSettings, FogThickensWithDistance) {
  Engine e;
  RenderSettings& s = e.Service<RenderSettings>();
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 10;
  // A factor of 1 means no fog. At 20 the linear mode gives (30 - 20) / (30 - 10) = 0.5, and
  // outside the two distances the result is held at 1 and 0.
  s.fogEndDistance = 30;
  EXPECT_FLOAT_EQ(s.FogFactor(5), 1.0f);
  EXPECT_FLOAT_EQ(s.FogFactor(20), 0.5f);
  EXPECT_FLOAT_EQ(s.FogFactor(40), 0.0f);
  s.fogMode = FogMode::ExponentialSquared;
  s.fogDensity = 0.05f;
  EXPECT_FLOAT_EQ(s.FogFactor(0), 1.0f);
  EXPECT_GT(s.FogFactor(10), s.FogFactor(20));
  // Density times distance is 0.05 * 20 = 1, and its negated square in the exponent gives exp(-1),
  // about 0.37.
  EXPECT_NEAR(s.FogFactor(20), std::exp(-1.0f), 1e-5f);
  s.fog = false;
  EXPECT_FLOAT_EQ(s.FogFactor(1000), 1.0f);
}

TEST(PostProcessVolume, EffectsBlendByWeightAndActiveOverrides) {
  Engine e;
  RenderScene& scene = e.Service<RenderScene>();
  Camera* cam = AddCamera(e, "cam", 0);
  auto* a = e.CreateGameObject("a")->AddComponent<PostProcessVolume>();
  auto* b = e.CreateGameObject("b")->AddComponent<PostProcessVolume>();
  EXPECT_FALSE(scene.BlendedPostEffects(*cam).Any()) << "overrides start inactive";

  a->bloom.active = true;
  a->bloom.intensity = 2.0f;
  a->weight = 0.5f;
  b->motionBlur.active = true;
  b->motionBlur.intensity = 0.8f;
  b->vignette.active = true;
  b->vignette.color = Color::red();
  b->weight = 0.25f;
  // Strengths scale with the weight: bloom is 2.0 * 0.5 = 1.0 and motion blur 0.8 * 0.25 = 0.2.
  // The vignette's intensity was not set, so 0.45 is its default. Its colour is not scaled: red
  // comes out whole at weight 0.25.
  PostEffects fx = scene.BlendedPostEffects(*cam);
  EXPECT_FLOAT_EQ(fx.bloom, 1.0f);
  EXPECT_FLOAT_EQ(fx.motionBlur, 0.2f);
  EXPECT_FLOAT_EQ(fx.vignette, 0.25f * 0.45f);
  EXPECT_EQ(fx.vignetteColor, Color::red());

  b->weight = 0.0f;  // the revival resets the hurt volume's weight
  fx = scene.BlendedPostEffects(*cam);
  EXPECT_FLOAT_EQ(fx.motionBlur, 0.0f);
  EXPECT_FLOAT_EQ(fx.vignette, 0.0f);
  // Volume b already has weight 0, so with a switched off nothing is left to blend. Switching a on
  // again makes the camera's own setting the one reason for the last result.
  a->SetEnabled(false);
  EXPECT_FALSE(scene.BlendedPostEffects(*cam).Any()) << "a disabled volume does nothing";
  a->SetEnabled(true);
  cam->renderPostProcessing = false;
  EXPECT_FALSE(scene.BlendedPostEffects(*cam).Any());
}

TEST(ReflectionProbe, RendersOnDemandOnlyWhileActive) {
  Engine e;
  auto* probe = e.CreateGameObject("probe")->AddComponent<ReflectionProbe>();
  e.Frame(1.0 / 60.0);
  // The return value is the running number of renders, so 0 marks a call that rendered nothing.
  // Two calls within one frame count as two, and a refused call leaves the count where it was.
  EXPECT_EQ(probe->RenderProbe(), 1);
  EXPECT_EQ(probe->RenderProbe(), 2);
  EXPECT_EQ(probe->LastRenderFrame(), e.time.frameCount);
  probe->gameObject->SetActive(false);
  EXPECT_EQ(probe->RenderProbe(), 0);
  EXPECT_EQ(probe->RenderCount(), 2);
  EXPECT_TRUE(e.Service<RenderScene>().Probes().empty());
}

TEST(RenderScene, SunIsTheBrightestActiveDirectionalLight) {
  Engine e;
  RenderScene& scene = e.Service<RenderScene>();
  auto* lamp = e.CreateGameObject("lamp")->AddComponent<Light>();
  // At intensity 5 the lamp outshines both lights added later, so picking by brightness alone
  // would choose it. Those two keep the type a new Light starts with, which is directional.
  lamp->type = LightType::Point;
  lamp->intensity = 5;
  EXPECT_EQ(scene.Sun(), nullptr);
  auto* dim = e.CreateGameObject("dim")->AddComponent<Light>();
  dim->intensity = 0.3f;
  auto* sun = e.CreateGameObject("sun")->AddComponent<Light>();
  sun->intensity = 1.2f;
  EXPECT_EQ(scene.Sun(), sun);
  sun->gameObject->SetActive(false);
  EXPECT_EQ(scene.Sun(), dim);
}
