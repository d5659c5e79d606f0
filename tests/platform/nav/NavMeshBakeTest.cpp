#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/runner_arena/RunnerArena.h"
#include "scenes/skycity/SkyCity.h"

namespace platform {
namespace {

struct Surface {
  std::vector<Vector3> cells;
};

Surface Take(NavMesh& nav) {
  Surface s;
  for (std::size_t i = 0; i < nav.CellCount(); ++i) s.cells.push_back(nav.CellPosition(i));
  return s;
}

// Same cells in the same order; heights may differ by float rounding only.
void ExpectSame(const Surface& a, const Surface& b, const std::string& what) {
  int shown = 0;
  if (a.cells.size() != b.cells.size()) {
    // Name a few cells only one side has.
    for (const Vector3& p : a.cells) {
      bool found = false;
      for (const Vector3& q : b.cells) found = found || (p.x == q.x && p.z == q.z && std::fabs(p.y - q.y) < 1e-3f);
      if (!found && shown++ < 6) ADD_FAILURE() << what << ": only in the first, " << p.x << "," << p.y << "," << p.z;
    }
    for (const Vector3& p : b.cells) {
      bool found = false;
      for (const Vector3& q : a.cells) found = found || (p.x == q.x && p.z == q.z && std::fabs(p.y - q.y) < 1e-3f);
      if (!found && shown++ < 12) ADD_FAILURE() << what << ": only in the second, " << p.x << "," << p.y << "," << p.z;
    }
  }
  ASSERT_EQ(a.cells.size(), b.cells.size()) << what;
  shown = 0;
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const Vector3 p = a.cells[i], q = b.cells[i];
    if (p.x != q.x || p.z != q.z || std::fabs(p.y - q.y) > 1e-4f) {
      ADD_FAILURE() << what << ": cell " << i << " at " << p.x << "," << p.y << "," << p.z << " vs " << q.x << ","
                    << q.y << "," << q.z;
      if (++shown > 5) return;
    }
  }
}

Surface Bake(NavMesh& nav, bool reference) {
  nav.probeWithPhysics = reference;
  nav.Build();
  return Take(nav);
}

TEST(NavMeshBake, ShapesGiveTheSameCellsAsThePhysicsProbeOnBothMaps) {
  for (const char* scene : {scenes::kSkyCity, scenes::kRunnerArena}) {
    Engine engine;
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register(scenes::kSkyCity, [](Engine& e) { scenes::BuildSkyCity(e); });
    scenes::RegisterRunnerArena(engine);
    ASSERT_TRUE(engine.LoadScene(scene));
    engine.Frame(0.02);
    NavMesh& nav = engine.Service<NavMesh>();
    Surface reference = Bake(nav, true);
    EXPECT_GT(reference.cells.size(), 1000u) << scene;
    ExpectSame(Bake(nav, false), reference, scene);
  }
}

// Turned boxes, spheres and capsules of every pose the closed forms must agree with the physics on,
// including shapes that just touch a probe.
TEST(NavMeshBake, ShapesGiveTheSameCellsAsThePhysicsProbeOnAwkwardShapes) {
  Engine engine;
  auto add = [&](Vector3 p, Vector3 euler) {
    GameObject* go = engine.CreateGameObject("Solid");
    go->transform.SetPosition(p);
    go->transform.SetRotation(Quaternion::Euler(euler));
    return go;
  };
  add({0, -0.5f, 0}, {})->AddComponent<BoxCollider>()->size = {30, 1, 30};
  add({-6, 0.2f, -6}, {0, 33, 0})->AddComponent<BoxCollider>()->size = {3, 1.5f, 0.7f};
  add({-2, 0.4f, -6}, {20, 45, 10})->AddComponent<BoxCollider>()->size = {2, 0.6f, 2};
  add({7, 2.2f, -6}, {})->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};             // head height
  add({-6, 0.5f, 2}, {})->AddComponent<SphereCollider>()->radius = 1.3f;
  add({-2, 2.25f, 2}, {})->AddComponent<SphereCollider>()->radius = 0.8f;
  auto* cap = add({3, 0.3f, 2}, {0, 40, 0})->AddComponent<CapsuleCollider>();
  cap->direction = 0;
  cap->height = 4;
  cap->radius = 0.6f;
  auto* post = add({7, 1, 3}, {15, 0, 0})->AddComponent<CapsuleCollider>();
  post->radius = 0.35f;
  // Exactly a probe's reach from a column centre.
  add({0.25f + 0.4f + 0.25f, 1, 8.25f}, {})->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};
  NavMesh& nav = engine.Service<NavMesh>();
  Surface reference = Bake(nav, true);
  ExpectSame(Bake(nav, false), reference, "shapes");
}

}  // namespace
}  // namespace platform
