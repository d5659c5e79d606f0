// Agents moving in the fixed step: each follows its path, picks among velocities near the one it
// would like a velocity that stays clear of its neighbours for a short while, then moves over the
// grid, sliding along edges.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform {

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

int NavMesh::AgentFeetCell(NavMeshAgent& a, Vector3 p) const {
  if (a.lost_ && a.lostFor_ == buildVersion_ && a.lostHeight_ == agentHeight && std::memcmp(&a.lostAt_, &p, sizeof p) == 0)
    return -1;
  const int cell = FeetCell(p);
  a.lost_ = cell < 0;
  a.lostAt_ = p;
  a.lostFor_ = buildVersion_;
  a.lostHeight_ = agentHeight;
  return cell;
}

void NavMesh::MoveAgents(float dt) {
  EnsureBuilt();
  steer_.clear();
  moving_.assign(agents_.begin(), agents_.end());
  float maxRadius = 0.0f;
  for (NavMeshAgent* a : moving_) {
    if (!a->registered_ || !a->IsActiveAndEnabled()) continue;
    Vector3 pos = a->transform->Position();
    // The surface was rebuilt: find our feet again and re-plan.
    if (Refind(*a) && a->hasPath_) a->SetDestination(a->destination_);
    if (a->cell_ < 0) a->cell_ = AgentFeetCell(*a, pos);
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
    steer_.push_back({a, pos, pos, Flat(a->velocity_), desired, {}});
  }
  if (steer_.empty()) return;

  // Neighbours are looked for within a cell's width, the cells covering the surface.
  const float range = std::max(2.5f, 2.0f * maxRadius + 0.5f);
  const Vector3 lo = area_.Min();
  const int nx = std::max(1, static_cast<int>(std::ceil(area_.Size().x / range)) + 1);
  const int nz = std::max(1, static_cast<int>(std::ceil(area_.Size().z / range)) + 1);
  crowdX_.resize(steer_.size());
  crowdZ_.resize(steer_.size());
  for (std::size_t k = 0; k < steer_.size(); ++k) {
    crowdX_[k] = steer_[k].from.x;
    crowdZ_[k] = steer_[k].from.z;
  }
  nearest_.resize(steer_.size());
  crowd_.Find(crowdX_, crowdZ_, range, lo.x, lo.z, nx, nz, nearest_);

  // Every agent chooses from where all stand now, so the order of choosing changes nothing.
  for (std::size_t i = 0; i < steer_.size(); ++i) steer_[i].chosen = Avoid(i, steer_[i].preferred);
  for (std::size_t i = 0; i < steer_.size(); ++i) {
    NavMeshAgent* a = steer_[i].agent;
    Vector3 v = Vector3::MoveTowards(steer_[i].velocity, steer_[i].chosen, std::max(a->acceleration, 0.0f) * dt);
    if (v.sqrMagnitude() > a->speed * a->speed && a->speed >= 0.0f) v = Vector3::ClampMagnitude(v, a->speed);
    steer_[i].to = steer_[i].from + v * dt;
  }

  // What overlap is left (a crowd pressed into a corner) is pushed apart, half each, bounded. Any
  // pair that overlaps is among either side's nearest; each pair is pushed once.
  for (std::size_t i = 0; i < steer_.size(); ++i) {
    for (int n = 0; n < nearest_[i].count; ++n) {
      const std::size_t j = static_cast<std::size_t>(nearest_[i].Id(n));
      if (j < i && nearest_[i].Mutual(n, nearest_[j], static_cast<std::int32_t>(i))) continue;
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
