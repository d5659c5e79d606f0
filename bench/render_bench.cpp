#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePlan.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/UiQuads.h"
#include "flow/PauseMenu.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/UISystem.h"
#include "scenes/SceneList.h"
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
    for (int i = 0; i < 300; ++i)
      part(&level->transform, i % 7 == 0 ? PrimitiveType::Cylinder : PrimitiveType::Box,
           {static_cast<float>(i % 20) * 4.0f - 40.0f, 1.5f, static_cast<float>(i / 20) * 4.0f - 10.0f}, {2, 3, 0.5f},
           wall);
    for (int z = 0; z < 24; ++z) {
      GameObject* root = engine.CreateGameObject("Zombie");
      root->transform.SetPosition({static_cast<float>(z % 6) * 2.0f - 6.0f, 0, 8.0f + static_cast<float>(z / 6) * 3.0f});
      part(&root->transform, PrimitiveType::Box, {0, 1.3f, 0}, {0.45f, 0.55f, 0.25f}, cloth);
      part(&root->transform, PrimitiveType::Sphere, {0, 1.8f, 0}, {0.28f, 0.3f, 0.28f}, skin);
      for (int limb = 0; limb < 10; ++limb) {
        GameObject* joint = engine.CreateGameObject("joint", &root->transform);
        joint->transform.SetLocalPosition({limb < 4 ? -0.3f : 0.3f, 1.5f - 0.1f * static_cast<float>(limb), 0});
        part(&joint->transform, limb % 2 ? PrimitiveType::Capsule : PrimitiveType::Box, {0, -0.2f, 0},
             {0.12f, 0.2f, 0.12f}, limb < 4 ? skin : cloth);
      }
      zombies.push_back(&root->transform);
    }
    GameObject* eye = engine.CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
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

// An atlas like the desktop's, with glyphs of made-up measures for Latin-1 (the desktop bakes its
// font's at start): the HUD's quads cost per glyph, whatever the glyphs' shapes.
UiAtlas StandInAtlas() {
  UiAtlas a;
  for (char32_t c = 32; c < 256; ++c) {
    if (c >= 127 && c < 160) continue;
    const float w = 18.0f + static_cast<float>(c % 7) * 2.0f, u = static_cast<float>(c % 64) / 64.0f;
    a.glyphs[c] = {1.0f, -34.0f, w, 10.0f, {u, 0.1f, u + 0.01f, 0.05f}, w + 4.0f};
  }
  a.metrics.advance = [g = &a.glyphs](char32_t c) {
    auto it = g->find(c);
    return (it == g->end() ? g->at(U'?') : it->second).advance / 48.0f;
  };
  for (const char* name : {"circle", "joystick", "ring", "crosshair", "rounded", "button", "skull", "triangle",
                           "hitmarker", "arc0", "arc1", "arc2", "arc3", "arc4", "arc5", "arc6", "arc7"})
    a.sprites[name] = {0.1f, 0.9f, 0.2f, 0.8f};
  a.white = {0.5f, 0.95f, 0.5f, 0.95f};
  return a;
}

// A map played as the desktop plays it, with every effect of the pause menu on (shadows, point
// lights, bloom, motion blur, anti-aliasing): each frame our own code does, without the GL driver
// (the simulation, the frame plan, the HUD's draw list and its quads).
struct DesktopFrame {
  Engine engine;
  FramePlan plan;
  UiAtlas atlas = StandInAtlas();
  UiQuads hudQuads;

  explicit DesktopFrame(const std::string& scene) {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(engine);
    if (!engine.LoadScene(scene)) std::exit(2);
    engine.Frame(1.0 / 60.0);
    if (PauseMenu* menu = engine.FindObjectOfType<PauseMenu>(true)) {
      if (menu->bloom) menu->bloom->active = true;
      if (menu->blur) menu->blur->active = true;
      if (menu->volume) menu->volume->SetEnabled(true);
      if (menu->cameraData) {
        menu->cameraData->antialiasing = AntialiasingMode::SubpixelMorphological;
        menu->cameraData->renderShadows = true;
      }
      if (menu->lightContainer) menu->lightContainer->SetActive(true);
    }
    for (int i = 0; i < 60; ++i) Play();
  }
  const std::vector<UIDrawItem>* hud = nullptr;

  void Play() {
    engine.Frame(1.0 / 60.0);
    plan.Build(engine, 1280, 720);
    hud = &engine.Service<UISystem>().DrawList();
    hudQuads.Build(*hud, atlas, [](const std::string&) { return false; });
    benchmark::DoNotOptimize(hudQuads.Pieces().data());
  }
  // Kept out of line so that a profiler can count it alone, without the warm-up
  // (valgrind --tool=callgrind --toggle-collect='*DesktopFrame::Frame*').
  [[gnu::noipa]] void Frame() { Play(); }
};

void BM_DesktopFrame(benchmark::State& state, const char* scene) {
  DesktopFrame d(scene);
  for (auto _ : state) d.Frame();
  state.counters["drawCalls"] = d.plan.DrawCalls();
}
BENCHMARK_CAPTURE(BM_DesktopFrame, UFPS_SkyCity, "UFPS_SkyCity")->Unit(benchmark::kMicrosecond);

}  // namespace

// "render_bench --scene S --frames N" plays N desktop frames of S with no benchmark around them,
// for instruction counts under callgrind; without them the benchmarks run (with Google Benchmark's --benchmark_ flags).
int main(int argc, char** argv) {
  std::string scene;
  long frames = 0;
  bool framesGiven = false;
  if (const int bad = bench::ReadFlags("render_bench", argc, argv,
                                       {{"--scene", 0, 0, nullptr, &scene, nullptr},
                                        {"--frames", 1, 10'000'000, &frames, nullptr, &framesGiven}}))
    return bad;
  if (framesGiven != !scene.empty()) return bench::Refuse("render_bench", "--scene and --frames go together");
  if (!scene.empty()) {
    DesktopFrame d(scene);
    // A digest of every frame's draws, and one of its HUD items apart (so that the draws' figure
    // stays comparable with older builds): two builds that plan alike print the same.
    std::uint64_t draws = 1469598103934665603ull, hud = draws;
    auto mix = [](std::uint64_t& h, const void* data, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(data);
      for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
    };
    auto digest = [&](const DrawList& list) {
      mix(draws, list.instances.data(), list.instances.size() * sizeof(InstanceData));
      for (const DrawBatch& b : list.batches) {
        mix(draws, &b.first, sizeof b.first);
        mix(draws, &b.count, sizeof b.count);
        mix(draws, &b.blend, sizeof b.blend);
        mix(draws, &b.mirrored, sizeof b.mirrored);
      }
    };
    auto digestHud = [&](const std::vector<UIDrawItem>& items) {
      for (const UIDrawItem& it : items) {
        mix(hud, &it.kind, sizeof it.kind);
        mix(hud, &it.rect, sizeof it.rect);
        mix(hud, &it.color, sizeof it.color);
        mix(hud, it.sprite.c_str(), it.sprite.size() + 1);
        mix(hud, &it.fillAmount, sizeof it.fillAmount);
        mix(hud, it.text.c_str(), it.text.size() + 1);
        mix(hud, &it.fontSize, sizeof it.fontSize);
        mix(hud, &it.alignment, sizeof it.alignment);
        mix(hud, &it.outline, sizeof it.outline);
      }
    };
    const std::uint64_t laidOutBefore = d.hudQuads.TextsLaidOut();
    for (long i = 0; i < frames; ++i) {
      d.Frame();
      digest(d.plan.shadowList);
      for (int p = 0; p < d.plan.PassCount(); ++p) digest(d.plan.Pass(p).list);
      digestHud(*d.hud);
    }
    std::printf("%s: %ld frames, %d draw calls, %ld triangles, shadow pass %s, bloom %.2f, motion blur %.2f, draws %016llx, hud %016llx, %zu HUD items, texts laid out %.2f a frame\n",
                scene.c_str(), frames, d.plan.DrawCalls(), d.plan.Triangles(), d.plan.shadowPass ? "on" : "off",
                d.plan.post.bloom, d.plan.post.motionBlur, static_cast<unsigned long long>(draws),
                static_cast<unsigned long long>(hud), d.hud->size(),
                static_cast<double>(d.hudQuads.TextsLaidOut() - laidOutBefore) / static_cast<double>(frames));
    return 0;
  }
  return bench::RunBenchmarks("render_bench", argc, argv);
}
