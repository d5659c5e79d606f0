/*
 * Asks the shared NavMesh for paths and holds the corners an agent still has to reach.
 * SetDestination finds a path only while the agent is registered, which enabling asks for and
 * disabling undoes.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

// Copies the settings only; path, velocity, cell and registration start at their defaults.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      autoBraking(o.autoBraking),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped) {}

bool NavMeshAgent::SetDestination(Vector3 target) {
  destination_ = target;
  if (!registered_) return false;
  NavMesh& nav = engine->Service<NavMesh>();
  nav.EnsureBuilt();
  // After a re-bake the cell number it holds names some other cell: find its own again.
  nav.Refind(*this);
  NavMeshPath& path = nav.agentPath_;
  Vector3 pos = transform->Position();
  if (!nav.CalculatePath(pos, target, path) || path.corners.size() < 2) {
    ResetPath();
    return false;
  }
  // Corner 0 is the start, so start, A, B is kept as A, B. Copied because the path is the mesh's
  // shared scratch.
  corners_.assign(path.corners.begin() + 1, path.corners.end());
  next_ = 0;
  status_ = path.status;
  hasPath_ = true;
  return true;
}

float NavMeshAgent::RemainingDistance() const {
  if (!hasPath_ || corners_.empty()) return 0.0f;
  Vector3 pos = transform->Position();
  Vector3 a{pos.x, 0, pos.z};
  float d = 0.0f;
  // Heights are dropped: from (0, 0), corners at (3, 4) and (3, 10) give 5 + 6 = 11.
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    Vector3 b{corners_[i].x, 0, corners_[i].z};
    d += Vector3::Distance(a, b);
    a = b;
  }
  return d;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  corners_.clear();
  next_ = 0;
  status_ = NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::Warp(Vector3 p) {
  NavMesh& nav = engine->Service<NavMesh>();
  Vector3 on;
  // Cells of 0.5 search 2 m, cells of 1 search 4 m.
  if (!nav.SamplePosition(p, on, std::max(2.0f, nav.cell_ * 4.0f))) return false;
  transform->SetPosition(on);
  // A cell number holds for one build only, so both are set together.
  cell_ = nav.CellAt(on);
  builtFor_ = nav.buildVersion_;
  velocity_ = {};
  ResetPath();
  return true;
}

void NavMeshAgent::OnEnable() { engine->Service<NavMesh>().Register(this); }

void NavMeshAgent::OnDisable() {
  velocity_ = {};
  if (NavMesh* nav = engine->FindService<NavMesh>()) nav->Unregister(this);
}

}  // namespace platform
