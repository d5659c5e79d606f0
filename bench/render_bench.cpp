/*
 * Times the CPU side of rendering, with no drawing done. One benchmark moves a hand-built crowd
 * and builds a colour and a shadow draw list from the same scene; the other runs a full engine
 * frame of the showcase and then plans its passes. The lists and the plan live outside the loops
 * and are rebuilt in place, so the counters read afterwards describe the last iteration.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "scenes/render_showcase/RenderShowcase.h"

using namespace platform;

namespace {

// A map of 300 level pieces and 24 zombies of 12 limbs, the load the desktop renderer must carry.
struct World {
  Engine engine;
  // Root transforms only, owned by the engine's objects; Animate moves them and finds the limbs
  // through their children.
  std::vector<Transform*> zombies;
  Camera* camera = nullptr;

  World() {
    auto wall = Material::Make("wall", {0.6f, 0.5f, 0.4f, 1}, TextureKind::Bricks);
    auto skin = Material::Make("skin", {0.4f, 0.6f, 0.4f, 1});
    auto cloth = Material::Make("cloth", {0.5f, 0.2f, 0.2f, 1}, TextureKind::Noise);
    // Position and scale are relative to the parent. The scale goes on the part itself, so the
    // joints above stay unscaled and only carry the swing.
    auto part = [&](Transform* parent, PrimitiveType t, Vector3 p, Vector3 s, const MaterialPtr& m) {
      GameObject* go = engine.CreateGameObject("part", parent);
      go->transform.SetLocalPosition(p);
      go->transform.SetLocalScale(s);
      auto* r = go->AddComponent<MeshRenderer>();
      r->SetPrimitive(t);
      r->material = m;
      return go;
    };
    GameObject* level = engine.CreateGameObject("Level");
    // A grid of 20 columns, 4 units apart. Piece 47 is in column 7, row 2, so it stands at x =
    // -12, z = -2. Every seventh piece from 0 on is a cylinder, 43 in all.
    for (int i = 0; i < 300; ++i)
      part(&level->transform, i % 7 == 0 ? PrimitiveType::Cylinder : PrimitiveType::Box,
           {static_cast<float>(i % 20) * 4.0f - 40.0f, 1.5f, static_cast<float>(i / 20) * 4.0f - 10.0f}, {2, 3, 0.5f},
           wall);
    for (int z = 0; z < 24; ++z) {
      GameObject* root = engine.CreateGameObject("Zombie");
      root->transform.SetPosition({static_cast<float>(z % 6) * 2.0f - 6.0f, 0, 8.0f + static_cast<float>(z / 6) * 3.0f});
      part(&root->transform, PrimitiveType::Box, {0, 1.3f, 0}, {0.45f, 0.55f, 0.25f}, cloth);
      part(&root->transform, PrimitiveType::Sphere, {0, 1.8f, 0}, {0.28f, 0.3f, 0.28f}, skin);
      // Ten limbs, with the body and head, make 12 drawn parts. Limbs 0 to 3 hang on the negative
      // x side in skin, 4 to 9 on the other side in cloth.
      for (int limb = 0; limb < 10; ++limb) {
        // The joint draws nothing: it is the pivot. The part hangs 0.2 below it, so turning the
        // joint swings the part instead of spinning it about its own centre.
        GameObject* joint = engine.CreateGameObject("joint", &root->transform);
        joint->transform.SetLocalPosition({limb < 4 ? -0.3f : 0.3f, 1.5f - 0.1f * static_cast<float>(limb), 0});
        part(&joint->transform, limb % 2 ? PrimitiveType::Capsule : PrimitiveType::Box, {0, -0.2f, 0},
             {0.12f, 0.2f, 0.12f}, limb < 4 ? skin : cloth);
      }
      zombies.push_back(&root->transform);
    }
    GameObject* eye = engine.CreateGameObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform.SetPosition({0, 1.7f, -5});
    camera = eye->AddComponent<Camera>();
  }

  // Zombies walk and swing their limbs, as the animator does every frame.
  void Animate(float t) {
    for (std::size_t i = 0; i < zombies.size(); ++i) {
      Transform* z = zombies[i];
      // Adds to the current position, so the distance walked depends on the number of calls and
      // not on t.
      z->SetPosition(z->Position() + Vector3{0, 0, 0.01f});
      // Joints have a child while the body and head have none, so the child count picks out the
      // limbs. The swing stays within 30 degrees either way, and adding i puts each zombie at a
      // different phase.
      for (Transform* child : z->Children())
        if (child->ChildCount() > 0) child->SetLocalEulerAngles({std::sin(t + static_cast<float>(i)) * 30.0f, 0, 0});
    }
  }
};

// One frame's colour pass and shadow pass on the CPU: culling, grouping, instance data.
void BM_DrawListsFor24ZombiesAndAMap(benchmark::State& state) {
  World w;
  DrawList color, shadow;
  RenderScene& scene = w.engine.Service<RenderScene>();
  // The light stays put, so its matrix is built once, outside the timing. It covers a box 80 units
  // wide and high, seen from y = 60.
  Matrix4x4 light = Matrix4x4::Ortho(-40, 40, -40, 40, 0.1f, 200) *
                    Matrix4x4::WorldToLocal({0, 60, -20}, Quaternion::Euler(60, 20, 0));
  float t = 0;
  for (auto _ : state) {
    w.Animate(t += 0.016f);
    // The view applies first, then the projection. The camera does not move, but both matrices are
    // recomputed here and so count in the time.
    Matrix4x4 vp = w.camera->ProjectionMatrix(16.0f / 9.0f) * w.camera->ViewMatrix();
    color.Build(scene, Frustum::FromMatrix(vp), Layers::AllMask, DrawPass::Color);
    shadow.Build(scene, Frustum::FromMatrix(light), Layers::AllMask, DrawPass::Shadow);
    benchmark::DoNotOptimize(color.instances.data());
    benchmark::DoNotOptimize(shadow.instances.data());
  }
  state.counters["batches"] = static_cast<double>(color.batches.size() + shadow.batches.size());
  // Sums both passes, so a part that appears in each list counts twice.
  state.counters["instances"] = static_cast<double>(color.instances.size() + shadow.instances.size());
}
BENCHMARK(BM_DrawListsFor24ZombiesAndAMap)->Unit(benchmark::kMicrosecond);

// Everything our code does per desktop frame of the showcase, without the GL driver: the
// simulation (24 walking figures) and the frame plan (shadow pass, two cameras, lines, particles).
void BM_ShowcaseFrameAndPlan(benchmark::State& state) {
  Engine e;
  scenes::RegisterRenderShowcase(e);
  e.LoadScene(scenes::kRenderShowcase);
  FramePlan plan;
  for (auto _ : state) {
    // The simulation goes first, so that the plan is built from the state this frame leaves.
    e.Frame(1.0 / 60.0);
    plan.Build(e, 1280, 720);
    benchmark::DoNotOptimize(plan.Pass(0).list.instances.data());
  }
  state.counters["drawCalls"] = plan.DrawCalls();
  state.counters["triangles"] = static_cast<double>(plan.Triangles());
}
BENCHMARK(BM_ShowcaseFrameAndPlan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
