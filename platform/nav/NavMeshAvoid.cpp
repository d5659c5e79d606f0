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
// and across the wanted heading. Cheapest change first (well apart: the cost of a change grows
// with the wanted pace alike for all), so once one costs more than the best total so far, so do
// the rest.
constexpr float kTries[][2] = {
    {0.9210610f, -0.3894183f},
    {0.9210610f, 0.3894183f},
    {0.4605305f, -0.1947092f},
    {0.4605305f, 0.1947092f},
    {0.3483534f, -0.3586780f},
    {0.6967067f, -0.7173561f},
    {0.3483534f, 0.3586780f},
    {0.6967067f, 0.7173561f},
    {0.1337494f, -0.4817791f},
    {0.0f, 0.0f},
    {0.1337494f, 0.4817791f},
    {0.2674988f, -0.9635582f},
    {0.2674988f, 0.9635582f},
    {-0.2080734f, -0.4546487f},
    {-0.2080734f, 0.4546487f},
    {-0.4161468f, -0.9092974f},
    {-0.4161468f, 0.9092974f}};
// Of two tries that come out the same, the one earlier here wins (the order they were once weighed in).
constexpr int kTie[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16};
constexpr int kTryCount = sizeof(kTries) / sizeof(kTries[0]);
// The tries as lanes, four a vector (the last ones padding).
constexpr int kTryLanes = (kTryCount + 3) / 4 * 4;
#if defined(__SSE2__)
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

// An agent's neighbours as its tries meet them: where each stands, how close is too close, and the
// part of the closing velocity that does not depend on ours.
struct Meetings {
  int count;
  float horizon, weight;
  float px[kMaxNeighbours], pz[kMaxNeighbours], gap[kMaxNeighbours], bx[kMaxNeighbours], bz[kMaxNeighbours];
};

// One neighbour's part of the cost of the nearest collision ahead, for a velocity given doubled
// (vx2, vz2): 0 when they do not meet within the horizon. Inlined into each loop over the
// neighbours: a call costs about as much as the part.
[[gnu::always_inline]] inline float Term(const Meetings& m, int n, float vx2, float vz2) {
  const float wx = vx2 + m.bx[n], wz = vz2 + m.bz[n];
  const float b = m.px[n] * wx + m.pz[n] * wz;
  if (b <= 0.0f) return 0.0f;  // not closing in
  float tc = 0.0f;
  if (m.gap[n] >= 0.0f) {
    const float aa = wx * wx + wz * wz;
    const float disc = b * b - aa * m.gap[n];
    if (disc < 0.0f) return 0.0f;
    tc = m.gap[n] / (b + std::sqrt(disc));  // the nearer root, without cancelling
  }
  if (tc >= m.horizon) return 0.0f;
  return m.weight * (m.horizon / std::max(tc, 0.02f) - 1.0f);
}

// The cost of the nearest collision ahead with velocity (vx, vz): its largest part.
float Penalty(const Meetings& m, float vx, float vz) {
  const float vx2 = 2.0f * vx, vz2 = 2.0f * vz;
  float worst = 0.0f;
  for (int n = 0; n < m.count; ++n) worst = std::max(worst, Term(m, n, vx2, vz2));
  return worst;
}

// Whether a total from try k (-1: the wanted velocity) loses to the best so far, total best from
// try bestTry: it is larger, or the same from a later try.
bool Loses(float total, int k, float best, int bestTry) { return total > best || (total == best && k > bestTry); }
// Whether try k, changing at cost, beats the best so far; total is then its own. It gives up once
// the largest part so far makes it lose: the total only grows with it.
[[gnu::always_inline]] inline bool Beats(const Meetings& m, float vx, float vz, float cost, int k, float best, int bestTry,
                                         float& total) {
  const float vx2 = 2.0f * vx, vz2 = 2.0f * vz;
  float worst = 0.0f;
  for (int n = 0; n < m.count; ++n) {
    const float t = Term(m, n, vx2, vz2);
    if (t > worst) {
      worst = t;
      if (Loses(cost + worst, k, best, bestTry)) return false;
    }
  }
  total = cost + worst;
  return total < best || (total == best && k < bestTry);
}

// Whether the tries' costs do not fall along the table.
bool InOrder(const float* cost) {
#if defined(__SSE2__)
  static_assert(kTryCount == 17);
  __m128 falls = _mm_setzero_ps();
  for (int k = 0; k < 16; k += 4) falls = _mm_or_ps(falls, _mm_cmpnle_ps(_mm_load_ps(cost + k), _mm_loadu_ps(cost + k + 1)));
  return _mm_movemask_ps(falls) == 0;
#else
  for (int k = 0; k + 1 < kTryCount; ++k)
    if (!(cost[k] <= cost[k + 1])) return false;
  return true;
#endif
}

}  // namespace

Vector3 NavMesh::Avoid(std::size_t i, Vector3 preferred) {
  const Steer& me = steer_[i];
  NavMeshAgent* a = me.agent;
  const CrowdGrid::Neighbours& near = nearest_[i];
  const int guess = a->lastTry_;
  a->lastTry_ = -1;
  if (near.count == 0) return preferred;
  Meetings m;
  m.count = near.count;
  m.horizon = std::max(avoidanceHorizon, 0.05f);
  m.weight = 0.5f * std::max(a->speed, 0.1f);
  // Each side of a meeting takes half the turn, so the neighbour is taken to turn as much as we do.
  for (int n = 0; n < m.count; ++n) {
    const Steer& o = steer_[static_cast<std::size_t>(near.Id(n))];
    m.px[n] = o.from.x - me.from.x;
    m.pz[n] = o.from.z - me.from.z;
    const float rs = a->radius + o.agent->radius;
    m.gap[n] = m.px[n] * m.px[n] + m.pz[n] * m.pz[n] - rs * rs;
    m.bx[n] = -me.velocity.x - o.velocity.x;
    m.bz[n] = -me.velocity.z - o.velocity.z;
  }
  // The cheapest in total, the earliest of equals (the wanted velocity before the tries). Weighed
  // first, last step's choice is likely the cheapest again: with it known, the others give up
  // early, the wanted velocity too.
  const bool warm = !scalarAvoidance && guess >= 0 && guess < kTryCount;
  float best = Mathf::Infinity;
  int chosen = -1;
  if (!warm) {
    best = Penalty(m, preferred.x, preferred.z);
    if (best == 0.0f) return preferred;
  }
  // The tries' velocities and what changing to each costs. Keeping right is a shade cheaper, so two
  // agents meeting head-on pick opposite sides of each other.
  const float speed = preferred.magnitude();
  const float pace = speed > 1e-4f ? speed : std::max(a->speed, 0.0f) * 0.5f;
  const Vector3 ahead = speed > 1e-4f ? preferred / speed
                                      : (Flat(me.velocity).sqrMagnitude() > 1e-8f ? Flat(me.velocity).normalized() : Vector3{0, 0, 1});
  const float tryY = 0.0f * pace;
  alignas(16) float tryX[kTryLanes], tryZ[kTryLanes], tryCost[kTryLanes];
#if defined(__SSE2__)
  if (!scalarAvoidance) {
    // Four at once, the same arithmetic lane by lane as one at a time.
    const float dy = tryY - preferred.y;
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
  } else
#endif
  {
    for (int k = 0; k < kTryCount; ++k) {
      const Vector3 v = Vector3{ahead.x * kTries[k][0] - ahead.z * kTries[k][1], 0.0f, ahead.x * kTries[k][1] + ahead.z * kTries[k][0]} * pace;
      tryX[k] = v.x;
      tryZ[k] = v.z;
      tryCost[k] = (v - preferred).magnitude() + (kTries[k][1] > 0.0f ? 0.05f * pace : 0.0f);
    }
  }
  int tie = -1;  // chosen's place among equals
  if (scalarAvoidance) {
    for (int k = 0; k < kTryCount; ++k) {
      const float total = tryCost[k] + Penalty(m, tryX[k], tryZ[k]);
      if (total < best || (total == best && kTie[k] < tie)) {
        best = total;
        chosen = k;
        tie = kTie[k];
      }
    }
  } else {
    float total;
    if (warm) {
      best = tryCost[guess] + Penalty(m, tryX[guess], tryZ[guess]);
      chosen = guess;
      tie = kTie[guess];
      if (Beats(m, preferred.x, preferred.z, 0.0f, -1, best, tie, total)) {
        if (total == 0.0f) return preferred;
        best = total;
        chosen = tie = -1;
      }
    }
    // The total is no less than the cost of the change; once the changes cost more than the best,
    // no later one can beat it, when they come out in the table's order (not so when the agent
    // stands still).
    const bool sorted = InOrder(tryCost);
    for (int k = 0; k < kTryCount; ++k) {
      if (tryCost[k] > best && sorted) break;
      if ((warm && k == guess) || Loses(tryCost[k], kTie[k], best, tie)) continue;
      if (Beats(m, tryX[k], tryZ[k], tryCost[k], kTie[k], best, tie, total)) {
        best = total;
        chosen = k;
        tie = kTie[k];
      }
    }
  }
  a->lastTry_ = chosen;
  return chosen < 0 ? preferred : Vector3{tryX[chosen], tryY, tryZ[chosen]};
}

}  // namespace platform
