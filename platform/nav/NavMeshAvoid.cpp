// Avoidance: each agent weighs velocities near the one it would like against its nearest
// neighbours and takes the cheapest, counting both the change and the nearest collision ahead.
#include <algorithm>
#include <cmath>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform {

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

constexpr int kMaxNeighbours = CrowdGrid::kMaxNeighbours;
// Velocities tried instead of the wanted one, relative to it: turned by 0.4, 0.8, 1.3 and 2 radians
// either way (positive turns left) at full and half pace, and standing still; as the parts along
// and across the wanted heading. Cheapest change first, so a clear one ends the search.
constexpr float kTries[][2] = {
    {0.9210610f, -0.3894183f},
    {0.9210610f, 0.3894183f},
    {0.4605305f, -0.1947092f},
    {0.4605305f, 0.1947092f},
    {0.3483534f, -0.3586780f},
    {0.3483534f, 0.3586780f},
    {0.6967067f, -0.7173561f},
    {0.6967067f, 0.7173561f},
    {0.1337494f, -0.4817791f},
    {0.1337494f, 0.4817791f},
    {0.0f, 0.0f},
    {0.2674988f, -0.9635582f},
    {0.2674988f, 0.9635582f},
    {-0.2080734f, -0.4546487f},
    {-0.2080734f, 0.4546487f},
    {-0.4161468f, -0.9092974f},
    {-0.4161468f, 0.9092974f}};

}  // namespace

Vector3 NavMesh::Avoid(std::size_t i, Vector3 preferred) {
  const Steer& me = steer_[i];
  const NavMeshAgent* a = me.agent;
  const CrowdGrid::Neighbours& near = nearest_[i];
  const int count = near.count;
  if (count == 0) return preferred;
  const float horizon = std::max(avoidanceHorizon, 0.05f);
  const float weight = 0.5f * std::max(a->speed, 0.1f);
  // Per neighbour: where it stands, how close is too close, and the part of the closing velocity
  // that does not depend on ours. Each side of a meeting takes half the turn, so the neighbour is
  // taken to turn as much as we do.
  float px[kMaxNeighbours], pz[kMaxNeighbours], gap[kMaxNeighbours], bx[kMaxNeighbours], bz[kMaxNeighbours];
  for (int n = 0; n < count; ++n) {
    const Steer& o = steer_[static_cast<std::size_t>(near.Id(n))];
    px[n] = o.from.x - me.from.x;
    pz[n] = o.from.z - me.from.z;
    const float rs = a->radius + o.agent->radius;
    gap[n] = px[n] * px[n] + pz[n] * pz[n] - rs * rs;
    bx[n] = -me.velocity.x - o.velocity.x;
    bz[n] = -me.velocity.z - o.velocity.z;
  }
  // The cost of the nearest collision ahead with v, given up once it reaches limit.
  auto penalty = [&](Vector3 v, float limit) {
    float worst = 0.0f;
    for (int n = 0; n < count; ++n) {
      const float wx = 2.0f * v.x + bx[n], wz = 2.0f * v.z + bz[n];
      const float b = px[n] * wx + pz[n] * wz;
      if (b <= 0.0f) continue;  // not closing in
      float tc = 0.0f;
      if (gap[n] >= 0.0f) {
        const float aa = wx * wx + wz * wz;
        const float disc = b * b - aa * gap[n];
        if (disc < 0.0f) continue;
        tc = gap[n] / (b + std::sqrt(disc));  // the nearer root, without cancelling
      }
      if (tc >= horizon) continue;
      worst = std::max(worst, weight * (horizon / std::max(tc, 0.02f) - 1.0f));
      if (worst >= limit) return worst;
    }
    return worst;
  };
  float best = penalty(preferred, Mathf::Infinity);
  if (best == 0.0f) return preferred;
  Vector3 choice = preferred;
  const float speed = preferred.magnitude();
  const float pace = speed > 1e-4f ? speed : std::max(a->speed, 0.0f) * 0.5f;
  Vector3 ahead = speed > 1e-4f ? preferred / speed : (Flat(me.velocity).sqrMagnitude() > 1e-8f ? Flat(me.velocity).normalized() : Vector3{0, 0, 1});
  auto consider = [&](Vector3 v, float bias) {
    const float cost = (v - preferred).magnitude() + bias;
    if (cost >= best) return;
    const float total = cost + penalty(v, best - cost);
    if (total < best) {
      best = total;
      choice = v;
    }
  };
  for (const auto& t : kTries) {
    // Keeping right is a shade cheaper, so two agents meeting head-on pick opposite sides of each other.
    const float bias = t[1] > 0.0f ? 0.05f * pace : 0.0f;
    consider(Vector3{ahead.x * t[0] - ahead.z * t[1], 0.0f, ahead.x * t[1] + ahead.z * t[0]} * pace, bias);
  }
  return choice;
}

}  // namespace platform
