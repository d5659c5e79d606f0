// Agents moving in the fixed step: each follows its path, picks among velocities near the one it
// would like a velocity that stays clear of its neighbours for a short while, then moves over the
// grid, sliding along edges.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform {

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Neighbours an agent steers around, nearest first.
constexpr int kMaxNeighbours = 6;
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
  static_assert(sizeof(Steer::nearest) / sizeof(Steer::nearest[0]) == kMaxNeighbours);
  Steer& me = steer_[i];
  const NavMeshAgent* a = me.agent;
  std::int32_t* ids = me.nearest;
  float nearD[kMaxNeighbours];
  int count = 0;
  const float range = crowdCellSize_;
  const int cx = crowdCell_[i] % crowdNx_, cz = crowdCell_[i] / crowdNx_;
  for (int z = std::max(0, cz - 1); z <= std::min(crowdNz_ - 1, cz + 1); ++z)
    for (int x = std::max(0, cx - 1); x <= std::min(crowdNx_ - 1, cx + 1); ++x) {
      const int c = z * crowdNx_ + x;
      for (int j = crowdHead_[c]; j >= 0; j = crowdNext_[j]) {
        if (static_cast<std::size_t>(j) == i) continue;
        const float d = Flat(steer_[j].from - me.from).sqrMagnitude();
        if (d > range * range) continue;
        // Kept sorted by distance, ties by index, so the order never depends on the grid: a full
        // list takes only one nearer than its last, which then sinks to its place.
        int at;
        if (count < kMaxNeighbours) {
          at = count++;
        } else {
          at = kMaxNeighbours - 1;
          if (!(d < nearD[at] || (d == nearD[at] && j < ids[at]))) continue;
        }
        for (; at > 0 && (nearD[at - 1] > d || (nearD[at - 1] == d && ids[at - 1] > j)); --at) {
          ids[at] = ids[at - 1];
          nearD[at] = nearD[at - 1];
        }
        ids[at] = j;
        nearD[at] = d;
      }
    }
  me.nearestCount = count;
  if (count == 0) return preferred;
  const float horizon = std::max(avoidanceHorizon, 0.05f);
  const float weight = 0.5f * std::max(a->speed, 0.1f);
  // Per neighbour: where it stands, how close is too close, and the part of the closing velocity
  // that does not depend on ours. Each side of a meeting takes half the turn, so the neighbour is
  // taken to turn as much as we do.
  float px[kMaxNeighbours], pz[kMaxNeighbours], gap[kMaxNeighbours], bx[kMaxNeighbours], bz[kMaxNeighbours];
  for (int n = 0; n < count; ++n) {
    const Steer& o = steer_[ids[n]];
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

void NavMesh::MoveAgents(float dt) {
  EnsureBuilt();
  steer_.clear();
  std::vector<NavMeshAgent*> list = agents_;
  float maxRadius = 0.0f;
  for (NavMeshAgent* a : list) {
    if (!a->registered_ || !a->IsActiveAndEnabled()) continue;
    Vector3 pos = a->transform->Position();
    // The surface was rebuilt: find our feet again and re-plan.
    if (Refind(*a) && a->hasPath_) a->SetDestination(a->destination_);
    if (a->cell_ < 0) a->cell_ = FeetCell(pos);
    if (a->cell_ < 0) continue;
    Vector3 desired{};
    if (a->hasPath_ && !a->isStopped && !a->corners_.empty()) {
      float reach = std::max(0.05f, a->speed * dt);
      while (a->next_ + 1 < a->corners_.size()) {
        const Vector3 corner = a->corners_[a->next_], after = a->corners_[a->next_ + 1];
        if (Flat(corner - pos).magnitude() <= reach) {
          ++a->next_;
          continue;
        }
        // Pushed round a corner by the crowd, it goes on from where it is once the next leg is
        // open, rather than back to the corner's exact point.
        const Vector3 off = Flat(pos - corner);
        if (off.sqrMagnitude() < 4.0f && Vector3::Dot(off, Flat(after - corner)) > 0.0f && StraightWalk(a->cell_, pos, after)) {
          ++a->next_;
          continue;
        }
        break;
      }
      Vector3 to = Flat(a->corners_[a->next_] - pos);
      float dist = to.magnitude();
      float remaining = a->RemainingDistance();
      // The stopping distance is kept from the destination, not from the end of a path that stops
      // short of it: such a path is walked to its end, as close as the agent can come.
      float stop = std::max(a->stoppingDistance, 0.0f);
      if (a->status_ == NavMeshPathStatus::Partial)
        stop = std::max(0.0f, stop - Flat(a->destination_ - a->corners_.back()).magnitude());
      float left = remaining - stop;
      if (left > 1e-3f && dist > 1e-5f) {
        float want = a->speed;
        if (a->autoBraking && a->next_ + 1 == a->corners_.size())
          want = std::min(want, std::sqrt(2.0f * std::max(a->acceleration, 0.01f) * left));
        // Never overshoot the end within one step.
        want = std::min(want, left / dt);
        desired = to / dist * want;
      }
    }
    maxRadius = std::max(maxRadius, a->radius);
    steer_.push_back({a, pos, pos, Flat(a->velocity_), desired, {}, {}, 0});
  }
  if (steer_.empty()) return;

  // Agents by grid cell, in their update order, so neighbours are found without looking at all.
  crowdCellSize_ = std::max(2.5f, 2.0f * maxRadius + 0.5f);
  const Vector3 lo = area_.Min();
  crowdNx_ = std::max(1, static_cast<int>(std::ceil(area_.Size().x / crowdCellSize_)) + 1);
  crowdNz_ = std::max(1, static_cast<int>(std::ceil(area_.Size().z / crowdCellSize_)) + 1);
  crowdCell_.resize(steer_.size());
  crowdNext_.resize(steer_.size());
  // Each cell heads a list of its agents in update order; only the cells used are cleared after.
  const std::size_t cells = static_cast<std::size_t>(crowdNx_) * crowdNz_;
  if (crowdHead_.size() != cells) crowdHead_.assign(cells, -1);
  for (std::size_t k = steer_.size(); k-- > 0;) {
    int x = std::clamp(static_cast<int>(std::floor((steer_[k].from.x - lo.x) / crowdCellSize_)), 0, crowdNx_ - 1);
    int z = std::clamp(static_cast<int>(std::floor((steer_[k].from.z - lo.z) / crowdCellSize_)), 0, crowdNz_ - 1);
    crowdCell_[k] = z * crowdNx_ + x;
    crowdNext_[k] = crowdHead_[crowdCell_[k]];
    crowdHead_[crowdCell_[k]] = static_cast<std::int32_t>(k);
  }

  // Every agent chooses from where all stand now, so the order of choosing changes nothing.
  for (std::size_t i = 0; i < steer_.size(); ++i) steer_[i].chosen = Avoid(i, steer_[i].preferred);
  for (std::size_t i = 0; i < steer_.size(); ++i) {
    NavMeshAgent* a = steer_[i].agent;
    Vector3 v = Vector3::MoveTowards(steer_[i].velocity, steer_[i].chosen, std::max(a->acceleration, 0.0f) * dt);
    if (v.sqrMagnitude() > a->speed * a->speed && a->speed >= 0.0f) v = Vector3::ClampMagnitude(v, a->speed);
    steer_[i].to = steer_[i].from + v * dt;
  }

  for (std::int32_t c : crowdCell_) crowdHead_[c] = -1;

  // What overlap is left (a crowd pressed into a corner) is pushed apart, half each, bounded. Any
  // pair that overlaps is among either side's nearest; each pair is pushed once.
  for (std::size_t i = 0; i < steer_.size(); ++i) {
    for (int n = 0; n < steer_[i].nearestCount; ++n) {
      const std::size_t j = static_cast<std::size_t>(steer_[i].nearest[n]);
      if (j < i) {
        const Steer& o = steer_[j];
        if (std::find(o.nearest, o.nearest + o.nearestCount, static_cast<std::int32_t>(i)) != o.nearest + o.nearestCount) continue;
      }
      Vector3 d = Flat(steer_[i].to - steer_[j].to);
      float minD = steer_[i].agent->radius + steer_[j].agent->radius;
      float sq = d.sqrMagnitude();
      if (sq >= minD * minD) continue;
      float len = std::sqrt(sq);
      Vector3 dir;
      const std::size_t first = std::min(i, j), second = std::max(i, j);
      if (len > 1e-4f) {
        dir = d / len;
      } else {
        // Exactly on top of each other: split along a direction fixed by their order.
        float ang = static_cast<float>(first * 7 + second * 13);
        dir = {std::cos(ang), 0.0f, std::sin(ang)};
        if (i != first) dir = -dir;
      }
      float push = std::min((minD - len) * 0.5f, minD * 0.25f);
      steer_[i].to += dir * push;
      steer_[j].to -= dir * push;
    }
  }

  for (Steer& m : steer_) {
    NavMeshAgent* a = m.agent;
    int cell = StepInto(a->cell_, m.to);
    Vector3 to = m.to;
    if (cell < 0) {
      // Blocked: slide along whichever axis stays on the surface.
      Vector3 alongX{m.to.x, m.from.y, m.from.z}, alongZ{m.from.x, m.from.y, m.to.z};
      if ((cell = StepInto(a->cell_, alongX)) >= 0) to = alongX;
      else if ((cell = StepInto(a->cell_, alongZ)) >= 0) to = alongZ;
      else {
        cell = a->cell_;
        to = m.from;
      }
    }
    // Stay inside the cell's column even when only nudged against an edge.
    to.y = HeightAt(cell, to.x, to.z);
    a->cell_ = cell;
    Vector3 moved = Flat(to - m.from);
    a->velocity_ = moved / dt;
    const bool untouched = a->poseVersion_ == a->transform->Version();
    a->transform->SetPosition(to);
    if (a->updateRotation && moved.sqrMagnitude() > 1e-8f) {
      const Vector3 dir = moved.normalized();
      // Walking on in the heading it already faces needs no turn.
      if (!untouched || !a->faced_ || (dir - a->facing_).sqrMagnitude() > 1e-12f) {
        Quaternion want = Quaternion::LookRotation(dir);
        Quaternion turned = Quaternion::RotateTowards(a->transform->Rotation(), want, a->angularSpeed * dt);
        a->transform->SetRotation(turned);
        a->faced_ = Quaternion::Dot(turned, want) >= 1.0f - 1e-7f;
        a->facing_ = dir;
      }
    }
    a->poseVersion_ = a->transform->Version();
  }
}

}  // namespace platform
