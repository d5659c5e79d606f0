#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace platform {
namespace {

// A 20 m square floor with a wall across the middle that leaves a gap at x > 6.
struct Level {
  Engine engine;
  NavMesh& nav = engine.Service<NavMesh>();
  GameObject* wall = nullptr;

  Level() {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    wall = Box("Wall", {-2, 1.5f, 0}, {16, 3, 0.5f});
  }
  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform.SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  NavMeshAgent* Agent(Vector3 pos) {
    GameObject* go = engine.CreateGameObject("Zombie");
    go->transform.SetPosition(pos);
    return go->AddComponent<NavMeshAgent>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
  }
};

// Leaves out the height, so a target on top of the 4 m pillar can be compared with an agent at its
// foot.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST(NavMesh, PathsGoAroundObstaclesOrStopShort) {
  Level l;
  // An unreachable pillar top and a walled-in pen.
  l.Box("Pillar", {-7, 2, -7}, {2, 4, 2});
  // The walls overlap at the corners and leave no gap. The floor inside stays walkable but is cut
  // off, which is a different case from a target with no surface under it.
  l.Box("PenN", {6, 1.5f, -4}, {4, 3, 0.4f});
  l.Box("PenS", {6, 1.5f, -8}, {4, 3, 0.4f});
  l.Box("PenE", {8, 1.5f, -6}, {0.4f, 3, 4.4f});
  l.Box("PenW", {4, 1.5f, -6}, {0.4f, 3, 4.4f});
  l.nav.Build();
  struct Case {
    const char* name;
    Vector3 from, to;
    NavMeshPathStatus status;
    float within;      // the path ends this close to the destination (horizontally)
    float minLength;   // and is at least this long (a detour)
  } cases[] = {
      {"straight", {-5, 0, -5}, {5, 0, -2}, NavMeshPathStatus::Complete, 0.01f, 10.4f},
      {"around the wall", {-5, 0, -5}, {-5, 0, 5}, NavMeshPathStatus::Complete, 0.01f, 25.0f},
      // The nearest reachable cells lie a radius off the obstacle, on the 0.5 m grid.
      {"pillar top", {-3, 0, -3}, {-7, 4, -7}, NavMeshPathStatus::Partial, 1.8f, 0.0f},
      {"inside the pen", {0, 0, -6}, {6, 0, -6}, NavMeshPathStatus::Partial, 2.9f, 2.0f},
      {"off the map", {0, 0, -5}, {0, 0, -40}, NavMeshPathStatus::Partial, 30.6f, 4.0f},
  };
  // The limits follow from the level. For the pen, the west wall's outer face is at x = 3.8; less
  // the radius of 0.4 that is 3.4, and the nearest column centre is 3.25, which is 2.75 from the
  // target and under the 2.9 allowed. The detour round the wall is over 25 m, although the ends
  // are 10 m apart.
  for (const Case& c : cases) {
    NavMeshPath path;
    // True even for the partial cases: it says that there is a path, not that it reaches the
    // target.
    ASSERT_TRUE(l.nav.CalculatePath(c.from, c.to, path)) << c.name;
    EXPECT_EQ(path.status, c.status) << c.name;
    ASSERT_GE(path.corners.size(), 2u) << c.name;
    EXPECT_LT(Flat(path.corners.back(), c.to), c.within) << c.name << " ends at " << path.corners.back().x << ","
                                                         << path.corners.back().z;
    EXPECT_LT(Flat(path.corners.front(), c.from), 0.01f) << c.name;
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Flat(path.corners[i - 1], path.corners[i]);
    EXPECT_GE(length, c.minLength) << c.name;
    for (Vector3 p : path.corners) EXPECT_NEAR(p.y, 0.0f, 0.05f) << c.name;
  }
}

TEST(NavMeshAgent, WalksAroundTheWallToItsDestination) {
  Level l;
  NavMeshAgent* a = l.Agent({-5, 0, -5});
  a->speed = 4.0f;
  // No Build was called here, so setting a destination has to work without one.
  ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
  EXPECT_EQ(a->PathStatus(), NavMeshPathStatus::Complete);
  float topSpeed = 0.0f;
  Bounds wall = l.wall->GetComponent<BoxCollider>()->Bounds();
  for (int i = 0; i < 500; ++i) {
    l.Steps(1);
    Vector3 p = a->transform->Position();
    topSpeed = std::max(topSpeed, a->Velocity().magnitude());
    // The wall's box is probed at height 1, well inside its 0 to 3 m, so only the agent's place on
    // the ground matters. It is checked after each step because the end position alone would not
    // show a short cut.
    ASSERT_FALSE(wall.Contains({p.x, 1, p.z})) << "walked through the wall at step " << i;
  }
  EXPECT_LT(Flat(a->transform->Position(), {-5, 0, 5}), 0.05f);
  EXPECT_NEAR(topSpeed, 4.0f, 0.01f);
  EXPECT_LT(a->Velocity().magnitude(), 0.01f);
  EXPECT_LT(a->RemainingDistance(), 0.05f);
  // It turned to face its way.
  EXPECT_GT(std::fabs(a->transform->Forward().z) + std::fabs(a->transform->Forward().x), 0.5f);
}

TEST(NavMeshAgent, AcceleratesBrakesAndStopsAtTheStoppingDistance) {
  Level l;
  NavMeshAgent* a = l.Agent({-8, 0, -5});
  a->speed = 3.0f;
  a->acceleration = 6.0f;
  a->stoppingDistance = 1.5f;
  a->SetDestination({2, 0, -5});
  l.Steps(5);  // 0.1 s: 0.6 m/s at most
  EXPECT_NEAR(a->Velocity().magnitude(), 0.6f, 0.01f);
  // Accelerating to 3 m/s and braking again take 0.5 s each, so the 8.5 m need about 3.3 s of the
  // 6 s given.
  l.Steps(300);
  EXPECT_NEAR(Flat(a->transform->Position(), {2, 0, -5}), 1.5f, 0.05f);
  EXPECT_LT(a->Velocity().magnitude(), 0.01f);

  // Disabled, stopped or at speed 0 it stays put.
  a->stoppingDistance = 0.0f;
  a->SetDestination({-8, 0, -5});
  Vector3 before = a->transform->Position();
  a->SetEnabled(false);
  l.Steps(20);
  // A disabled agent must not be moved at all, hence the exact comparison; the stopped one below
  // is allowed a millimetre.
  EXPECT_EQ(a->transform->Position(), before);
  a->SetEnabled(true);
  a->isStopped = true;
  l.Steps(20);
  EXPECT_LT(Flat(a->transform->Position(), before), 1e-3f);
  // Clearing the flag is enough to go on: the destination set before the pause still holds.
  a->isStopped = false;
  l.Steps(200);
  EXPECT_LT(Flat(a->transform->Position(), {-8, 0, -5}), 0.05f);
}

TEST(NavMeshAgent, UnreachableDestinationTakesItToTheNearestPoint) {
  Level l;
  l.Box("Pillar", {-7, 2, -7}, {2, 4, 2});
  NavMeshAgent* a = l.Agent({0, 0, -5});
  EXPECT_TRUE(a->SetDestination({-7, 4, -7}));
  EXPECT_EQ(a->PathStatus(), NavMeshPathStatus::Partial);
  l.Steps(300);
  Vector3 p = a->transform->Position();
  // At the pillar's foot, kept a radius from it, and standing still.
  EXPECT_LT(Flat(p, {-7, 0, -7}), 2.0f);
  EXPECT_GT(Flat(p, {-7, 0, -7}), 1.2f);
  EXPECT_LT(a->Velocity().magnitude(), 0.01f);
  // Far off the map: walks to the edge and stays.
  a->SetDestination({0, 0, -100});
  l.Steps(300);
  EXPECT_NEAR(a->transform->Position().z, -9.5f, 0.3f);
  // Its stopping distance counts from the destination, so it still walks to the end of a path that
  // stops short: right to the pillar's foot, or within the distance when the end is nearer than it.
  for (float stopping : {1.1f, 3.0f}) {
    SCOPED_TRACE(stopping);
    NavMeshAgent* b = l.Agent({0, 0, -5});
    b->stoppingDistance = stopping;
    ASSERT_TRUE(b->SetDestination({-7, 4, -7}));
    const Vector3 end = b->Corners().back();
    const float gap = Flat(end, {-7, 0, -7});
    l.Steps(300);
    const float want = std::max(0.0f, stopping - gap);
    EXPECT_NEAR(Flat(b->transform->Position(), end), want, 0.05f);
    b->gameObject->SetActive(false);
  }
}

TEST(NavMeshAgent, CrowdKeepsApart) {
  Level l;
  std::vector<NavMeshAgent*> crowd;
  // Eight agents start 1 m apart in a row and are all sent to the same point, which only one of
  // them can occupy.
  for (int i = 0; i < 8; ++i) crowd.push_back(l.Agent({-8.0f + static_cast<float>(i), 0, -8}));
  for (NavMeshAgent* a : crowd) {
    a->radius = 0.4f;
    a->SetDestination({0, 0, -3});
  }
  l.Steps(400);
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    EXPECT_LT(Flat(crowd[i]->transform->Position(), {0, 0, -3}), 3.0f);
    // Two radii of 0.4 make 0.8 m; the limit of 0.6 lets the agents press together a little around
    // the shared target but not stand in one another.
    for (std::size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GT(Flat(crowd[i]->transform->Position(), crowd[j]->transform->Position()), 0.6f) << i << " " << j;
  }
}

TEST(NavMesh, RebuildOpensADoorAndClimbsARamp) {
  Level l;
  GameObject* door = l.Box("Door", {7, 1.5f, 0}, {6, 3, 0.5f});  // closes the gap
  // A deck at 1 m reached by a 30 degree ramp.
  l.Box("Deck", {5, 0.5f, 7}, {4, 1, 4});
  GameObject* ramp = l.Box("Ramp", {2.05f, 0.4f, 7}, {2.2f, 0.1f, 4});  // its top edge meets the deck
  // The turn lifts the right end: the top edge comes to x = 2.05 + 0.953 - 0.025 = 2.98 and y =
  // 0.4 + 0.55 + 0.043 = 0.99, level with the deck's edge at x = 3, y = 1. The left end dips below
  // the floor, so there is no step at either end.
  ramp->transform.SetRotation(Quaternion::Euler(0, 0, 30));
  l.nav.Build();
  NavMeshPath path;
  l.nav.CalculatePath({-5, 0, -5}, {5, 1, 7}, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  door->SetActive(false);
  NavMeshAgent* a = l.Agent({-5, 0, -5});
  // The path above was blocked by the door in the old bake; this one is made with the door
  // inactive.
  l.nav.Build();
  ASSERT_TRUE(a->SetDestination({5, 1, 7}));
  EXPECT_EQ(a->PathStatus(), NavMeshPathStatus::Complete);
  l.Steps(600);
  EXPECT_LT(Flat(a->transform->Position(), {5, 0, 7}), 0.1f);
  // The height shows that the agent climbed the ramp and is not standing under the deck's edge.
  EXPECT_NEAR(a->transform->Position().y, 1.0f, 0.05f);
}

// A re-bake numbers the cells afresh. An agent in a pen under the floor, whose re-path comes right
// after a door in the floor above opened, walks on in its pen: the cell number it held now names
// another cell, and it must not move on that one.
TEST(NavMeshAgent, FindsItsCellAgainWhenItRepathsRightAfterARebake) {
  Level l;
  GameObject* door = l.Box("Door", {8, 1.5f, 0}, {4, 3, 0.5f});  // closes the gap in the wall
  // The pen's columns come after the doorway's in the cells' order, so the re-bake shifts them.
  l.Box("PenFloor", {0, -30.5f, 6}, {4, 1, 4});
  l.nav.Build();
  NavMeshAgent* a = l.Agent({-1, -30, 5});
  ASSERT_TRUE(a->SetDestination({1, -30, 7}));
  l.Steps(10);
  const std::size_t before = l.nav.CellCount();
  door->SetActive(false);
  l.nav.RebuildArea(door->GetComponent<BoxCollider>()->Bounds());
  ASSERT_GT(l.nav.CellCount(), before) << "the doorway opened";
  Vector3 last = a->transform->Position();
  ASSERT_TRUE(a->SetDestination({1, -30, 7}));
  for (int i = 0; i < 100; ++i) {
    l.Steps(1);
    const Vector3 p = a->transform->Position();
    ASSERT_LT(Vector3::Distance(p, last), 0.2f) << "step " << i << " moved it to " << p.x << "," << p.y << "," << p.z;
    last = p;
  }
  EXPECT_LT(Flat(last, {1, 0, 7}), 0.05f);
  EXPECT_NEAR(last.y, -30.0f, 0.01f);
}

// Where the cells' heights change from one column to the next (a ramp, a deck's edge), a point
// just inside its own column can be nearer a neighbouring column's cell than its own. The nearest
// cell is checked against a scan of every cell, for points at several depths inside their column
// and heights about the surface.
TEST(NavMesh, NearestPointIsThatOfTheNearestCellOfAll) {
  Level l;
  l.Box("Deck", {5, 0.5f, 7}, {4, 1, 4});
  GameObject* ramp = l.Box("Ramp", {2.05f, 0.4f, 7}, {2.2f, 0.1f, 4});
  ramp->transform.SetRotation(Quaternion::Euler(0, 0, 30));
  l.nav.Build();
  const float cell = l.nav.cellSize, half = cell * 0.5f;
  const float x0 = l.nav.Area().Min().x, z0 = l.nav.Area().Min().z;
  auto cost = [&](Vector3 c, Vector3 p) {
    const float dx = std::clamp(p.x, c.x - half, c.x + half) - p.x, dz = std::clamp(p.z, c.z - half, c.z + half) - p.z;
    return dx * dx + dz * dz + (c.y - p.y) * (c.y - p.y);
  };
  int checked = 0, nearerNext = 0;
  for (int col = 0; col < 16; ++col) {
    for (const float depth : {0.002f, 0.008f, 0.02f, 0.06f, 0.2f}) {
      for (const float rise : {-0.3f, -0.05f, 0.0f, 0.05f, 0.3f}) {
        // Columns across the ramp and the deck's edge, each point near one of its column's edges.
        const float baseX = x0 + std::floor((-0.5f + 0.5f * static_cast<float>(col) - x0) / cell) * cell;
        const float baseZ = z0 + std::floor((6.0f - z0) / cell) * cell;
        const Vector3 offsets[] = {{depth, 0, half}, {cell - depth, 0, half}, {half, 0, depth}, {cell - depth, 0, cell - depth}};
        for (const Vector3 o : offsets) {
          Vector3 p{baseX + o.x, 0.0f, baseZ + o.z};
          Vector3 ground;
          ASSERT_TRUE(l.nav.SamplePosition({p.x, 5.0f, p.z}, ground, 1.0f));
          p.y = ground.y + rise;
          Vector3 hit;
          ASSERT_TRUE(l.nav.SamplePosition(p, hit, 2.0f));
          float best = Mathf::Infinity, found = Mathf::Infinity;
          int own = -1;
          for (std::size_t i = 0; i < l.nav.CellCount(); ++i) {
            const Vector3 c = l.nav.CellPosition(i);
            const float k = cost(c, p);
            best = std::min(best, k);
            // The hit lies in the square of the cell that was chosen.
            if (std::fabs(hit.x - c.x) <= half + 1e-5f && std::fabs(hit.z - c.z) <= half + 1e-5f) found = std::min(found, k);
            if (std::fabs(p.x - c.x) < half && std::fabs(p.z - c.z) < half && (own < 0 || k < cost(l.nav.CellPosition(own), p)))
              own = static_cast<int>(i);
          }
          EXPECT_LE(found, best + 1e-5f) << p.x << "," << p.y << "," << p.z;
          if (own >= 0 && best + 1e-5f < cost(l.nav.CellPosition(static_cast<std::size_t>(own)), p)) ++nearerNext;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 16 * 5 * 5 * 4);
  EXPECT_GT(nearerNext, 20) << "points nearer a neighbouring column's cell than their own";
}

TEST(NavMeshAgent, WarpPutsItOnTheSurfaceAndDropsItsPath) {
  Level l;
  NavMeshAgent* a = l.Agent({-5, 0, -5});
  a->SetDestination({-5, 0, 5});
  l.Steps(10);
  ASSERT_TRUE(a->Warp({3, 2, 5}));  // above the floor: lands on it
  EXPECT_EQ(a->transform->Position(), (Vector3{3, 0, 5}));
  EXPECT_FALSE(a->HasPath());
  // More steps show that it does not set off again for the old destination at x = -5.
  l.Steps(10);
  EXPECT_EQ(a->transform->Position(), (Vector3{3, 0, 5}));
  // A failed warp returns false and leaves the agent where it was.
  EXPECT_FALSE(a->Warp({50, 0, 50}));  // nowhere near the surface
  EXPECT_EQ(a->transform->Position(), (Vector3{3, 0, 5}));
}

}  // namespace
}  // namespace platform
