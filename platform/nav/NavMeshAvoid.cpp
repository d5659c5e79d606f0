// Avoidance: each agent weighs velocities near the one it would like against its nearest
// neighbours and takes the cheapest, counting both the change and the nearest collision ahead.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
constexpr int kTryCount = sizeof(kTries) / sizeof(kTries[0]);
// The tries as lanes, four a vector (the last ones padding).
constexpr int kTryLanes = (kTryCount + 3) / 4 * 4;
struct TryLanes {
  alignas(16) float along[kTryLanes], across[kTryLanes];
};
constexpr TryLanes MakeTryLanes() {
  TryLanes t{};
  for (int k = 0; k < kTryCount; ++k) {
    t.along[k] = kTries[k][0];
    t.across[k] = kTries[k][1];
  }
  return t;
}
constexpr TryLanes kTryLanesOf = MakeTryLanes();
#endif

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
  // Keeping right is a shade cheaper, so two agents meeting head-on pick opposite sides of each other.
  auto consider = [&](Vector3 v, float cost) {
    if (cost >= best) return;
    const float total = cost + penalty(v, best - cost);
    if (total < best) {
      best = total;
      choice = v;
    }
  };
#if defined(__SSE2__)
  if (!scalarAvoidance) {
    // Every try's velocity and the cost of changing to it, four at once, the same arithmetic lane
    // by lane as one at a time.
    alignas(16) float tryX[kTryLanes], tryZ[kTryLanes], tryCost[kTryLanes];
    const float tryY = 0.0f * pace, dy = tryY - preferred.y;
    const __m128 aheadX = _mm_set1_ps(ahead.x), aheadZ = _mm_set1_ps(ahead.z), pace4 = _mm_set1_ps(pace);
    const __m128 wantX = _mm_set1_ps(preferred.x), wantZ = _mm_set1_ps(preferred.z), dyy = _mm_set1_ps(dy * dy);
    const __m128 bias = _mm_set1_ps(0.05f * pace), zero = _mm_setzero_ps();
    for (int k = 0; k < kTryLanes; k += 4) {
      const __m128 along = _mm_load_ps(kTryLanesOf.along + k), across = _mm_load_ps(kTryLanesOf.across + k);
      const __m128 vx = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(aheadX, along), _mm_mul_ps(aheadZ, across)), pace4);
      const __m128 vz = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(aheadX, across), _mm_mul_ps(aheadZ, along)), pace4);
      const __m128 dx = _mm_sub_ps(vx, wantX), dz = _mm_sub_ps(vz, wantZ);
      const __m128 change = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dyy), _mm_mul_ps(dz, dz)));
      _mm_store_ps(tryX + k, vx);
      _mm_store_ps(tryZ + k, vz);
      _mm_store_ps(tryCost + k, _mm_add_ps(change, _mm_and_ps(_mm_cmpgt_ps(across, zero), bias)));
    }
    for (int k = 0; k < kTryCount; ++k) consider(Vector3{tryX[k], tryY, tryZ[k]}, tryCost[k]);
    return choice;
  }
#endif
  for (const auto& t : kTries) {
    const Vector3 v = Vector3{ahead.x * t[0] - ahead.z * t[1], 0.0f, ahead.x * t[1] + ahead.z * t[0]} * pace;
    consider(v, (v - preferred).magnitude() + (t[1] > 0.0f ? 0.05f * pace : 0.0f));
  }
  return choice;
}

}  // namespace platform
