/*
 * Compares nav mesh bakes cell by cell. A NavMesh holds one surface at a time, so Take copies its
 * cells out before the next build and ExpectSame sets two such copies against each other. The
 * first two tests pit the bake from collider shapes against the one that probes with physics. The
 * later ones use a walled yard to check when an earlier bake may be taken again, and that
 * rebuilding one area gives the same cells and paths as baking everything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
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
  // Only a differing count needs this search by position, which ignores order and costs the
  // product of both sizes. It allows 1e-3 in height, looser than the comparison by index below, so
  // that it names missing cells rather than rounded ones.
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
  // A fatal failure returns from this function only, not from the calling test. It also keeps
  // b.cells[i] in range below.
  ASSERT_EQ(a.cells.size(), b.cells.size()) << what;
  shown = 0;
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const Vector3 p = a.cells[i], q = b.cells[i];
    if (p.x != q.x || p.z != q.z || std::fabs(p.y - q.y) > 1e-4f) {
      ADD_FAILURE() << what << ": cell " << i << " at " << p.x << "," << p.y << "," << p.z << " vs " << q.x << ","
                    << q.y << "," << q.z;
      // The sixth mismatch is still printed and then ends the comparison, as one shifted cell can
      // put all later ones out of step.
      if (++shown > 5) return;
    }
  }
}

// The flag stays set on the NavMesh afterwards, so each call sets it anew instead of relying on
// the last one.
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
    // Two empty surfaces would compare as equal, so the reference must first prove that it holds a
    // real map.
    EXPECT_GT(reference.cells.size(), 1000u) << scene;
    // The shape bake goes in first: in a failure message "first" means the shapes and "second" the
    // physics probe.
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
  // The floor's top lies at y = 0 (-0.5 plus half of 1), so the heights below are heights above
  // ground.
  add({0, -0.5f, 0}, {})->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
  add({-6, 0.2f, -6}, {0, 33, 0})->AddComponent<BoxCollider>()->SetSize({3, 1.5f, 0.7f});
  add({-2, 0.4f, -6}, {20, 45, 10})->AddComponent<BoxCollider>()->SetSize({2, 0.6f, 2});
  // Spans y 2.1 to 2.3.
  add({7, 2.2f, -6}, {})->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});             // head height
  // Sunk into the floor: it reaches from -0.8 up to 1.8, so its widest part is at 0.5, above the
  // ground.
  add({-6, 0.5f, 2}, {})->AddComponent<SphereCollider>()->SetRadius(1.3f);
  // Hangs free, with its lowest point at 2.25 - 0.8 = 1.45.
  add({-2, 2.25f, 2}, {})->AddComponent<SphereCollider>()->SetRadius(0.8f);
  auto* cap = add({3, 0.3f, 2}, {0, 40, 0})->AddComponent<CapsuleCollider>();
  cap->SetDirection(0);
  cap->SetHeight(4);
  cap->SetRadius(0.6f);
  auto* post = add({7, 1, 3}, {15, 0, 0})->AddComponent<CapsuleCollider>();
  post->SetRadius(0.35f);
  // Exactly a probe's reach from a column centre.
  add({0.25f + 0.4f + 0.25f, 1, 8.25f}, {})->AddComponent<BoxCollider>()->SetSize({0.5f, 2, 0.5f});
  NavMesh& nav = engine.Service<NavMesh>();
  Surface reference = Bake(nav, true);
  ExpectSame(Bake(nav, false), reference, "shapes");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A yard with a door in a wall; the door's collider is what changes.
struct Yard {
  // The engine must stay declared before nav, since members are initialised in order of
  // declaration and nav refers to a service of this engine.
  Engine engine;
  NavMesh& nav = engine.Service<NavMesh>();
  GameObject* door = nullptr;
  Yard() {
    Box({0, -0.5f, 0}, {20, 1, 20});
    // The walls cover x from -10 to -1 and from 1 to 10 on a floor that ends at 10, so the 2 m
    // door between them is the one way across.
    Box({-5.5f, 1.5f, 0}, {9, 3, 0.5f});
    Box({5.5f, 1.5f, 0}, {9, 3, 0.5f});
    door = Box({0, 1.5f, 0}, {2, 3, 0.5f});
  }
  GameObject* Box(Vector3 p, Vector3 size) {
    GameObject* go = engine.CreateGameObject("Box");
    go->transform.SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  bool Through() {
    NavMeshPath path;
    // CalculatePath can also succeed with a Partial path that stops short of the wall, so the
    // status has to be checked too.
    return nav.CalculatePath({0, 0, -5}, {0, 0, 5}, path) && path.status == NavMeshPathStatus::Complete;
  }
};

TEST(NavMeshBake, KeptBakeIsTakenForTheSameGeometryOnly) {
  Yard y;
  y.nav.Build();
  EXPECT_FALSE(y.nav.LastBuildReused());
  EXPECT_FALSE(y.Through());
  const Surface closed = Take(y.nav);
  // The kept bake has to outlive the unloading of the scene: the same geometry is still there, so
  // the next Build finds it again.
  y.nav.SceneUnloaded();
  y.nav.Build();
  EXPECT_TRUE(y.nav.LastBuildReused());
  ExpectSame(Take(y.nav), closed, "kept");
  EXPECT_FALSE(y.Through());

  // Any change of the static geometry or of the settings bakes afresh.
  struct Change {
    const char* name;
    // Each undo must restore the exact value of the first bake, or the reuse expected after it
    // fails. For the radius that means 0.4 has to be the value in force at the start.
    std::function<void()> apply, undo;
  } changes[] = {
      {"door moved 1 cm", [&] { y.door->transform.SetPosition({0.01f, 1.5f, 0}); },
       [&] { y.door->transform.SetPosition({0, 1.5f, 0}); }},
      {"door resized", [&] { y.door->GetComponent<BoxCollider>()->SetSize({2, 3, 0.4f}); },
       [&] { y.door->GetComponent<BoxCollider>()->SetSize({2, 3, 0.5f}); }},
      {"door turned", [&] { y.door->transform.SetRotation(Quaternion::Euler(0, 1, 0)); },
       [&] { y.door->transform.SetRotation(Quaternion::identity()); }},
      {"door on another layer", [&] { y.door->SetLayer(Layers::IgnoreRaycast); }, [&] { y.door->SetLayer(0); }},
      {"agent radius", [&] { y.nav.agentRadius = 0.3f; }, [&] { y.nav.agentRadius = 0.4f; }},
  };
  for (const Change& c : changes) {
    c.apply();
    y.nav.Build();
    EXPECT_FALSE(y.nav.LastBuildReused()) << c.name;
    c.undo();
    y.nav.Build();
    EXPECT_TRUE(y.nav.LastBuildReused()) << c.name << " undone";
    ExpectSame(Take(y.nav), closed, c.name);
  }
  // A door made a trigger, or switched off, is the same geometry as the door on an unwalked layer:
  // that bake is shared.
  y.door->GetComponent<BoxCollider>()->SetIsTrigger(true);
  // The bake found here is the one left by the layer change in the loop. Others were asked for
  // since, so keeping just the latest would not be enough.
  y.nav.Build();
  EXPECT_TRUE(y.nav.LastBuildReused());
  y.door->GetComponent<BoxCollider>()->SetIsTrigger(false);
  // The trigger flag is cleared first, so that being inactive is all that takes the door out of
  // the geometry.
  y.door->SetActive(false);
  y.nav.Build();
  EXPECT_TRUE(y.nav.LastBuildReused());
  // Reuse alone could also hand back the closed yard; a complete path shows that the open one was
  // picked.
  EXPECT_TRUE(y.Through());
  y.nav.ForgetBakes();
  y.nav.Build();
  EXPECT_FALSE(y.nav.LastBuildReused());
}

TEST(NavMeshBake, LocalRebuildEqualsAFullBake) {
  Yard y;
  y.nav.Build();
  // Read once while the door stands, so that every round rebuilds the same area, whether the door
  // is on or off.
  const Bounds doorway = y.door->GetComponent<BoxCollider>()->Bounds();
  NavMeshAgent* a = nullptr;
  {
    GameObject* go = y.engine.CreateGameObject("Walker");
    go->transform.SetPosition({0, 0, -5});
    a = go->AddComponent<NavMeshAgent>();
  }
  // Open, close and open again, each time against a fresh full bake of the same state.
  for (bool open : {true, false, true}) {
    y.door->SetActive(!open);
    y.nav.RebuildArea(doorway);
    EXPECT_FALSE(y.nav.LastBuildReused());
    // Copied before the full Build replaces the surface.
    const Surface local = Take(y.nav);
    EXPECT_EQ(y.Through(), open);
    NavMeshPath localPath;
    y.nav.CalculatePath({-3, 0, -6}, {3, 0, 6}, localPath);
    // Without this the Build could return a kept bake, as the third round has the same geometry as
    // the first, and the comparison would not be with fresh work.
    y.nav.ForgetBakes();
    y.nav.Build();
    ExpectSame(local, Take(y.nav), open ? "open" : "closed");
    NavMeshPath fullPath;
    y.nav.CalculatePath({-3, 0, -6}, {3, 0, 6}, fullPath);
    // Fatal, because the loop indexes both corner lists by the length of one.
    ASSERT_EQ(localPath.corners.size(), fullPath.corners.size());
    for (std::size_t i = 0; i < fullPath.corners.size(); ++i)
      EXPECT_LT(Vector3::Distance(localPath.corners[i], fullPath.corners[i]), 1e-4f);
  }
  // An agent walks through the door opened by a local rebuild.
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  for (int i = 0; i < 400; ++i) y.engine.Frame(y.engine.time.fixedDeltaTime);
  EXPECT_LT(Vector3::Distance(a->transform->Position(), {0, 0, 5}), 0.1f);
  // A change that grows the map's extent falls back to a full bake.
  GameObject* far = y.Box({30, 0.5f, 0}, {2, 1, 2});
  y.nav.RebuildArea(far->GetComponent<BoxCollider>()->Bounds());
  const Surface grown = Take(y.nav);
  y.nav.ForgetBakes();
  y.nav.Build();
  ExpectSame(grown, Take(y.nav), "grown");
}

}  // namespace
}  // namespace platform
