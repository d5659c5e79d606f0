#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include "platform/core/Layers.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Vector3.h"
#include "platform/nav/CrowdGrid.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Engine;
class NavMeshAgent;
class Collider;

/// How far a path reaches.
enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// A path as a list of corners from start to end.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

/// The walkable surface, kept as a fine grid of cells in layers (so floors above one another both
/// count), built from the static solid colliders: each column's floors are found by a downward ray
/// and kept where an agent-sized box above them touches nothing solid. Boxes, spheres and capsules
/// answer both tests in closed form; meshes go to the physics queries. A bake is kept for as long as
/// the static geometry it came from may come back (a reload of the same map), and a change in a
/// small area (a door) re-bakes only the columns it can touch. Connected cells are
/// merged into rectangles; paths are found with A* over the rectangles and pulled tight through the
/// openings between them, so a query costs little however fine the grid.
/// Agents (NavMeshAgent) move in the fixed step, before physics, so trigger events see them; each
/// picks a velocity near the one its path asks for that stays clear of its nearest neighbours for
/// avoidanceHorizon seconds, all choosing from the same positions, in registration order.
class NavMesh final : public Subsystem {
 public:
  explicit NavMesh(Engine& engine);
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // --- build settings (take effect at the next Build) ---
  /// Cell edge, metres.
  float cellSize = 0.5f;
  /// Clearance kept from walls and obstacles, metres.
  float agentRadius = 0.4f;
  /// Head room an agent needs, metres.
  float agentHeight = 1.8f;
  /// Highest step between neighbouring cells, metres.
  float maxClimb = 0.45f;
  /// Steepest walkable surface, degrees.
  float maxSlope = 45.0f;
  /// Layers whose static colliders make the walkable geometry.
  unsigned walkableMask = Layers::AllMask & ~(Layers::Mask(Layers::IgnoreRaycast) | Layers::Mask(Layers::Ragdoll) |
                                              Layers::Mask(Layers::Player));
  /// Bake every cell with a physics ray cast and box overlap instead of the shapes' closed forms
  /// (slow; the reference the fast bake is checked against).
  bool probeWithPhysics = false;
  /// How far ahead agents look for one another, seconds.
  float avoidanceHorizon = 1.0f;
  /// Works out the velocities an agent tries one at a time instead of four at once, and each one's
  /// cost in full, in order (slower; the reference the fast way is checked against: both choose the
  /// same velocities).
  bool scalarAvoidance = false;

  int Order() const override { return 90; }
  void FixedStep(float fixedDeltaTime) override;
  void SceneUnloaded() override;

  /// Builds (or rebuilds) the surface from the current static geometry; agents re-path onto it.
  /// The same geometry and settings as a kept bake take that bake instead of baking again.
  void Build();
  /// Re-bakes only the columns a change of static geometry inside changed can reach (a door opened
  /// or closed); the result equals a full Build. Falls back to Build when the map's extent changed.
  void RebuildArea(const Bounds& changed);
  /// Whether the last Build took a kept bake.
  bool LastBuildReused() const { return reused_; }
  /// Drops every kept bake.
  void ForgetBakes() { bakes_.clear(); }
  /// Centre of walkable cell i; cells run column by column (x fastest), floors top down.
  Vector3 CellPosition(std::size_t i) const { return CellCenter(static_cast<int>(i)); }
  /// Whether a surface has been built (paths build one on first use).
  bool IsBuilt() const { return built_; }
  /// Number of walkable cells.
  std::size_t CellCount() const { return cells_.size(); }
  /// World bounds the surface covers.
  const Bounds& Area() const { return area_; }

  /// Finds a path; a destination off the surface or out of reach gives a partial path to the
  /// reachable point nearest to it. False only when the start is nowhere near the surface.
  bool CalculatePath(Vector3 start, Vector3 end, NavMeshPath& path);
  /// Nearest surface point within maxDistance (horizontally) of p.
  bool SamplePosition(Vector3 p, Vector3& hit, float maxDistance);

 private:
  friend class NavMeshAgent;
  struct Cell {
    float y;
    std::int32_t link[8];  // neighbour cells by direction, -1 when not connected
    std::int32_t region;
  };

  // A static solid collider as the bake sees it.
  struct Solid {
    int kind;  // ColliderShape
    bool rayable;  // seen by ray casts (not on the ray-ignoring layer)
    Vector3 c, h;  // box centre and half size
    Vector3 axis[3];  // box axes
    Vector3 a, b;  // sphere / capsule segment
    float r;
    float rayLoX, rayHiX, rayLoZ, rayHiZ;  // where a downward ray can meet it
    Bounds bounds;
    const Collider* collider;
  };
  struct Hit {
    float t;
    std::int32_t solid;
    float ny;
  };

  void Register(NavMeshAgent* a);
  void Unregister(NavMeshAgent* a);
  // Finds the agent's cell again when the surface was rebuilt since it last looked (every bake
  // numbers the cells afresh); true when it had to.
  bool Refind(NavMeshAgent& a);
  void EnsureBuilt();
  int ColumnOf(float x, float z, int& cx, int& cz) const;
  // Cells more than maxRise above or below p are passed over.
  int NearestCell(Vector3 p, float maxDistance, float maxRise = Mathf::Infinity) const;
  // The cell an agent (or a path's start) at p stands on: near it, and not a floor above or below.
  int FeetCell(Vector3 p) const;
  // FeetCell for an agent each step: one off the surface asks again only once it or the surface moved.
  int AgentFeetCell(NavMeshAgent& a, Vector3 p) const;
  int CellAt(Vector3 p) const;
  Vector3 CellCenter(int cell) const;
  float HeightAt(int cell, float x, float z) const;
  bool StraightWalk(int from, Vector3 a, Vector3 b) const;
  int StepInto(int cell, Vector3 p) const;
  struct Rect {
    std::int32_t firstEdge, edgeCount;
  };
  struct Portal {
    std::int32_t from, to;  // the rectangle it leaves and the one on the other side
    float ax, az, bx, bz;  // the opening, between cell centres on either side
  };
  // A finished surface with the geometry and settings it was baked from.
  struct Bake {
    std::vector<std::uint32_t> key;
    Bounds area;
    float cell, x0, z0;
    int nx, nz;
    std::vector<std::int32_t> columnStart, cellColumn, rectOf, regionStart, regionCells;
    std::vector<Cell> cells;
    std::vector<Rect> rects;
    std::vector<Portal> portals;
  };
  bool GatherSolids(std::vector<std::uint32_t>& key, Bounds& extent);
  void SetUpGrid(const Bounds& extent);
  void BinSolids(int ix0, int iz0, int ix1, int iz1);
  void BakeColumn(int ix, int iz, std::vector<float>& floors);
  bool ProbeBlocked(int col, Vector3 center, Vector3 half);
  void FinishBuild();
  void Keep(std::vector<std::uint32_t> key);
  void BuildRects();
  bool Search(int startRect, int goalRect, Vector3 from, Vector3 to, std::vector<int>& edges);
  void Funnel(const std::vector<int>& edges, Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  float CornerHeight(float x, float z, float nearY) const;
  void MoveAgents(float dt);
  Vector3 Avoid(std::size_t i, Vector3 preferred);

  Engine& engine_;
  bool built_ = false;
  Bounds area_{};
  float cell_ = 0.5f;
  int nx_ = 0, nz_ = 0;
  float x0_ = 0.0f, z0_ = 0.0f;
  std::vector<std::int32_t> columnStart_;  // nx*nz+1 offsets into cells_
  std::vector<Cell> cells_;
  std::vector<std::int32_t> cellColumn_;
  std::vector<std::int32_t> rectOf_;  // per cell
  std::vector<std::int32_t> regionStart_, regionCells_;  // cells of each region
  std::vector<Rect> rects_;
  std::vector<Portal> portals_;
  std::vector<NavMeshAgent*> agents_;
  std::uint32_t buildVersion_ = 0;
  bool reused_ = false;

  // Bake inputs and the bakes kept for geometry seen before (newest first).
  std::vector<Solid> solids_;
  std::vector<std::int32_t> binStart_, binItems_;
  int binX0_ = 0, binZ0_ = 0, binNx_ = 0;
  float top_ = 0.0f, rayLength_ = 0.0f;
  std::vector<Hit> hits_;
  std::vector<Bake> bakes_;
  std::vector<std::uint32_t> key_;  // of the surface now built

  // Agent steering scratch.
  struct Steer {
    NavMeshAgent* agent;
    Vector3 from, to, velocity, preferred, chosen;
  };
  std::vector<Steer> steer_;
  std::vector<CrowdGrid::Neighbours> nearest_;  // per agent, nearest first
  std::vector<float> crowdX_, crowdZ_;
  CrowdGrid crowd_;

  // Search scratch, reused so a query allocates nothing once warm.
  std::vector<float> g_;
  std::vector<float> entryX_, entryZ_;
  std::vector<std::int32_t> parent_;
  std::vector<std::uint32_t> seen_;
  std::vector<std::uint32_t> closed_;
  std::uint32_t stamp_ = 0;
  std::vector<std::pair<float, std::int32_t>> open_;
  // Path scratch: the openings crossed, the funnel's gates, the corners, and a path for agents.
  struct Gate {
    float lx, lz, rx, rz;
  };
  std::vector<int> edges_;
  mutable std::vector<Gate> gates_;
  std::vector<Vector3> corners_;
  NavMeshPath agentPath_;
  // The agents moving this step (registering or leaving during it changes nothing until the next).
  std::vector<NavMeshAgent*> moving_;
};

}  // namespace platform
