#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace platform {

/// Walks its object over the NavMesh toward a destination: it accelerates up to speed, turns toward
/// where it goes, brakes to stop at stoppingDistance from the destination, and steers round other
/// agents to keep radius apart from them. An unreachable destination takes it all the way to the
/// nearest reachable point (the stopping distance still counts from the destination). It moves in
/// the fixed step; disabling it (or deactivating its object) stops it where it is.
class NavMeshAgent : public Component {
 public:
  /// Top speed, m/s.
  float speed = 3.5f;
  /// Largest change of velocity, m/s².
  float acceleration = 8.0f;
  /// Turn rate, degrees per second.
  float angularSpeed = 120.0f;
  /// Distance from the destination at which it counts as arrived.
  float stoppingDistance = 0.0f;
  /// Personal space kept from other agents, metres.
  float radius = 0.5f;
  /// Slow down before the end instead of overshooting it.
  bool autoBraking = true;
  /// Turn the object to face its motion.
  bool updateRotation = true;
  /// Holds the agent in place (it keeps its path).
  bool isStopped = false;

  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& o);

  /// Sets the destination and finds a path at once; false when no path could start.
  bool SetDestination(Vector3 target);
  /// The last destination asked for.
  Vector3 Destination() const { return destination_; }
  /// Current velocity, m/s.
  Vector3 Velocity() const { return velocity_; }
  /// Whether a path is being followed.
  bool HasPath() const { return hasPath_; }
  /// Length left along the path (0 without a path).
  float RemainingDistance() const;
  /// Whether the path reaches the destination or stops short of it.
  NavMeshPathStatus PathStatus() const { return status_; }
  /// Corners still ahead, the last one being the end of the path.
  const std::vector<Vector3>& Corners() const { return corners_; }
  /// Drops the path; the agent brakes to a stop.
  void ResetPath();
  /// Moves the agent to the surface point nearest p at once, dropping its path; false when off the surface.
  bool Warp(Vector3 p);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  Vector3 destination_{};
  Vector3 velocity_{};
  bool hasPath_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
  std::vector<Vector3> corners_;
  std::size_t next_ = 0;
  int cell_ = -1;
  std::uint32_t builtFor_ = 0;
  // Where it last stood off the surface, for which build and head room: asked again there, the
  // answer is the same.
  bool lost_ = false;
  Vector3 lostAt_{};
  std::uint32_t lostFor_ = 0;
  float lostHeight_ = 0.0f;
  // The try it took at the last step (-1: the velocity it wanted), weighed first at the next: the
  // cheapest is likely the same, and with it known the others give up sooner. It changes no choice.
  int lastTry_ = -1;
  bool registered_ = false;
  // The heading last turned to, reached, with the pose's version after that turn.
  Vector3 facing_{};
  bool faced_ = false;
  std::uint32_t poseVersion_ = 0;
};

}  // namespace platform
