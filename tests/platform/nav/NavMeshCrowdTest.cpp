#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

struct Ground {
  Engine engine;
  NavMesh& nav = engine.Service<NavMesh>();
  std::vector<NavMeshAgent*> agents;
  float closest = 1e9f;  // least gap seen between two agents, less their radii

  Ground() { Box({0, -0.5f, 0}, {30, 1, 30}); }
  void Box(Vector3 p, Vector3 size) {
    GameObject* go = engine.CreateGameObject("Box");
    go->transform.SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(size);
  }
  NavMeshAgent* Agent(Vector3 p, Vector3 to) {
    GameObject* go = engine.CreateGameObject("Agent");
    go->transform.SetPosition(p);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->radius = 0.4f;
    a->speed = 2.0f;
    agents.push_back(a);
    targets.push_back(to);
    return a;
  }
  void Go() {
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(targets[i]);
  }
  void Steps(int n) {
    for (int s = 0; s < n; ++s) {
      engine.Frame(engine.time.fixedDeltaTime);
      for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
          closest = std::min(closest, Flat(agents[i]->transform->Position(), agents[j]->transform->Position()) -
                                          agents[i]->radius - agents[j]->radius);
    }
  }
  std::size_t Arrived(float within) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) n += Flat(agents[i]->transform->Position(), targets[i]) < within;
    return n;
  }
  std::vector<Vector3> targets;
};

TEST(NavMeshCrowd, AgentsMeetingHeadOnPassEachOtherAndArrive) {
  // Straight at each other, and at a slant; and three at once from three sides.
  struct Case {
    const char* name;
    std::vector<std::pair<Vector3, Vector3>> walks;
  } cases[] = {
      {"head on", {{{-8, 0, 0}, {8, 0, 0}}, {{8, 0, 0}, {-8, 0, 0}}}},
      {"slant", {{{-8, 0, -1}, {8, 0, 1}}, {{8, 0, 0.5f}, {-8, 0, -0.5f}}}},
      {"three ways", {{{-8, 0, 0}, {8, 0, 0}}, {{8, 0, 0}, {-8, 0, 0}}, {{0, 0, -8}, {0, 0, 8}}}},
  };
  for (const Case& c : cases) {
    Ground g;
    for (const auto& w : c.walks) g.Agent(w.first, w.second);
    g.Go();
    g.Steps(600);
    EXPECT_EQ(g.Arrived(0.05f), c.walks.size()) << c.name;
    // They never touch (a centimetre of slack).
    EXPECT_GT(g.closest, -0.01f) << c.name;
  }
}

TEST(NavMeshCrowd, CrowdThroughADoorwayArrivesWithoutStacking) {
  Ground g;
  // A wall across the yard with a 2 m doorway.
  g.Box({-8, 1.5f, 0}, {14, 3, 0.5f});
  g.Box({8, 1.5f, 0}, {14, 3, 0.5f});
  // Twenty-four in four rows from the south to a block of spots in the north, as a crowd of zombies
  // comes through a door at the player.
  for (int i = 0; i < 24; ++i) {
    float x = -5.0f + static_cast<float>(i % 6) * 2.0f, row = static_cast<float>(i / 6) * 1.5f;
    g.Agent({x, 0, -5 - row}, {x, 0, 4 + row * 1.4f});
  }
  g.Go();
  g.Steps(3000);
  EXPECT_EQ(g.Arrived(0.3f), g.agents.size());
  // Pressed through one doorway, no two overlap by more than 3 cm.
  EXPECT_GT(g.closest, -0.03f);
}

TEST(NavMeshCrowd, SameStartSameSteps) {
  auto run = [] {
    Ground g;
    g.Box({0, 1, 3}, {6, 2, 1});
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * 0.39f;
      g.Agent({9 * std::cos(a), 0, 9 * std::sin(a)}, {-9 * std::cos(a), 0, -9 * std::sin(a)});
    }
    g.Go();
    std::vector<Vector3> trace;
    for (int s = 0; s < 300; ++s) {
      g.Steps(1);
      if (s % 7 == 0)
        for (NavMeshAgent* a : g.agents) trace.push_back(a->transform->Position());
    }
    return trace;
  };
  const std::vector<Vector3> first = run(), second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i].x, second[i].x) << i;
    ASSERT_EQ(first[i].z, second[i].z) << i;
  }
}

TEST(NavMeshCrowd, TriesWorkedOutFourAtOnceChooseAsOneAtATime) {
  // Thirty-two crossing a ring through its middle, where four stand without a destination (they
  // step aside from standing still, where the tries' costs do not come out in the table's order):
  // every agent meets six neighbours and most weigh the tries. The fast way weighs last step's
  // choice first and gives up on the others early; the reference weighs each in full, in order.
  auto run = [](bool scalar) {
    Ground g;
    g.nav.scalarAvoidance = scalar;
    for (int i = 0; i < 32; ++i) {
      const float a = static_cast<float>(i) * 0.19635f;
      g.Agent({9 * std::cos(a), 0, 9 * std::sin(a)}, {-9 * std::cos(a), 0, -9 * std::sin(a)});
    }
    g.Go();
    for (int i = 0; i < 4; ++i) g.Agent({static_cast<float>(i % 2) - 0.5f, 0, static_cast<float>(i / 2) - 0.5f}, {});
    std::vector<Vector3> trace;
    float aside = 0.0f;  // the farthest any crosser strays from its straight line
    for (int s = 0; s < 500; ++s) {
      g.Steps(1);
      for (std::size_t k = 0; k < g.agents.size(); ++k) {
        const Vector3 p = g.agents[k]->transform->Position();
        trace.push_back(p);
        if (k < 32) {
          const float a = static_cast<float>(k) * 0.19635f;
          aside = std::max(aside, std::fabs(p.x * std::sin(a) - p.z * std::cos(a)));
        }
      }
    }
    return std::make_pair(trace, aside);
  };
  const auto [fast, fastAside] = run(false);
  const auto [scalar, scalarAside] = run(true);
  ASSERT_EQ(fast.size(), scalar.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    ASSERT_EQ(fast[i].x, scalar[i].x) << i;
    ASSERT_EQ(fast[i].z, scalar[i].z) << i;
  }
  EXPECT_GT(fastAside, 1.0f);
}

}  // namespace
}  // namespace platform
