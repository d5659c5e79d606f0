#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {

// Directions: the four sides first, then the diagonals (each made of two sides).
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr float kSqrt2 = 1.41421356f;

int SideOf(int dx, int dz) {
  if (dx > 0) return 0;
  if (dx < 0) return 1;
  return dz > 0 ? 2 : 3;
}

bool IsStaticGeometry(const Collider* c) {
  return !c->isTrigger && !c->AttachedRigidbody() && !dynamic_cast<const CharacterController*>(c);
}

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

NavMesh::NavMesh(Engine& engine) : engine_(engine) {}

NavMesh::~NavMesh() {
  for (NavMeshAgent* a : agents_) a->registered_ = false;
}

void NavMesh::SceneUnloaded() {
  // The next scene brings its own geometry.
  built_ = false;
  cells_.clear();
  columnStart_.clear();
  cellColumn_.clear();
  nx_ = nz_ = 0;
  ++buildVersion_;
}

void NavMesh::EnsureBuilt() {
  if (!built_) Build();
}

void NavMesh::Build() {
  Physics& physics = engine_.Service<Physics>();
  physics.SyncTransforms();
  built_ = true;
  ++buildVersion_;
  cells_.clear();
  cellColumn_.clear();
  columnStart_.clear();
  nx_ = nz_ = 0;

  bool any = false;
  Bounds box{};
  for (Collider* c : physics.Colliders()) {
    if (!IsStaticGeometry(c) || !(walkableMask & Layers::Mask(c->gameObject->layer))) continue;
    Bounds b = c->Bounds();
    if (!any) box = b;
    else box.Encapsulate(b);
    any = true;
  }
  area_ = box;
  if (!any) return;

  cell_ = std::max(cellSize, 0.05f);
  // Keep huge levels within a sane number of columns by coarsening the grid.
  Vector3 size = box.Size();
  while ((size.x / cell_ + 1.0f) * (size.z / cell_ + 1.0f) > 4.0e6f) cell_ *= 1.5f;
  nx_ = std::max(1, static_cast<int>(std::ceil(size.x / cell_)));
  nz_ = std::max(1, static_cast<int>(std::ceil(size.z / cell_)));
  x0_ = box.Min().x;
  z0_ = box.Min().z;

  const float cosSlope = std::cos(std::clamp(maxSlope, 0.0f, 89.0f) * Mathf::Deg2Rad);
  const float top = box.Max().y + 1.0f;
  const float rayLength = size.y + 2.0f;
  const float clearHalf = std::max(agentHeight - maxClimb, 0.1f) * 0.5f;
  const float r = std::max(agentRadius, 0.01f);
  columnStart_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  for (int iz = 0; iz < nz_; ++iz) {
    for (int ix = 0; ix < nx_; ++ix) {
      const int col = iz * nx_ + ix;
      columnStart_[col] = static_cast<std::int32_t>(cells_.size());
      float x = x0_ + (static_cast<float>(ix) + 0.5f) * cell_;
      float z = z0_ + (static_cast<float>(iz) + 0.5f) * cell_;
      for (const RaycastHit& h : physics.RaycastAll({x, top, z}, Vector3::down(), rayLength, walkableMask, false)) {
        if (!IsStaticGeometry(h.collider) || h.normal.y < cosSlope) continue;
        float y = h.point.y;
        // Room to stand: nothing solid from a step above the floor up to head height, within the radius.
        bool blocked = false;
        for (Collider* o : physics.OverlapBox({x, y + maxClimb + clearHalf, z}, {r, clearHalf, r},
                                              Quaternion::identity(), walkableMask, false))
          if (IsStaticGeometry(o)) {
            blocked = true;
            break;
          }
        if (blocked) continue;
        Cell c{};
        c.y = y;
        std::fill(std::begin(c.link), std::end(c.link), -1);
        c.region = -1;
        cells_.push_back(c);
        cellColumn_.push_back(col);
      }
    }
  }
  columnStart_[static_cast<std::size_t>(nx_) * nz_] = static_cast<std::int32_t>(cells_.size());

  // Links to neighbouring columns within a step's height; diagonals only past two open sides.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      Cell& c = cells_[i];
      int col = cellColumn_[i];
      int cx = col % nx_, cz = col / nx_;
      for (int d = pass == 0 ? 0 : 4; d < (pass == 0 ? 4 : 8); ++d) {
        int ox = cx + kDx[d], oz = cz + kDz[d];
        if (ox < 0 || oz < 0 || ox >= nx_ || oz >= nz_) continue;
        if (d >= 4 && (c.link[SideOf(kDx[d], 0)] < 0 || c.link[SideOf(0, kDz[d])] < 0)) continue;
        int ocol = oz * nx_ + ox;
        float best = maxClimb + 1e-4f;
        for (int k = columnStart_[ocol]; k < columnStart_[ocol + 1]; ++k) {
          float dy = std::fabs(cells_[k].y - c.y);
          if (dy <= best) {
            best = dy;
            c.link[d] = k;
          }
        }
      }
    }
  }
  // Regions: cells that can reach one another.
  int region = 0;
  std::vector<std::int32_t> stack;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].region >= 0) continue;
    stack.assign(1, static_cast<std::int32_t>(i));
    cells_[i].region = region;
    while (!stack.empty()) {
      int n = stack.back();
      stack.pop_back();
      for (int d = 0; d < 8; ++d) {
        int m = cells_[n].link[d];
        if (m >= 0 && cells_[m].region < 0) {
          cells_[m].region = region;
          stack.push_back(m);
        }
      }
    }
    ++region;
  }
  g_.assign(cells_.size(), 0.0f);
  parent_.assign(cells_.size(), -1);
  seen_.assign(cells_.size(), 0);
  closed_.assign(cells_.size(), 0);
  stamp_ = 0;
}

int NavMesh::ColumnOf(float x, float z, int& cx, int& cz) const {
  cx = static_cast<int>(std::floor((x - x0_) / cell_));
  cz = static_cast<int>(std::floor((z - z0_) / cell_));
  if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return -1;
  return cz * nx_ + cx;
}

Vector3 NavMesh::CellCenter(int cell) const {
  int col = cellColumn_[cell];
  return {x0_ + (static_cast<float>(col % nx_) + 0.5f) * cell_, cells_[cell].y,
          z0_ + (static_cast<float>(col / nx_) + 0.5f) * cell_};
}

int NavMesh::CellAt(Vector3 p) const {
  int cx, cz;
  int col = ColumnOf(p.x, p.z, cx, cz);
  if (col < 0) return -1;
  int best = -1;
  float bestDy = agentHeight;
  for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k) {
    float dy = std::fabs(cells_[k].y - p.y);
    if (dy < bestDy) {
      bestDy = dy;
      best = k;
    }
  }
  return best;
}

int NavMesh::NearestCell(Vector3 p, float maxDistance) const {
  if (cells_.empty()) return -1;
  int cx = static_cast<int>(std::floor((p.x - x0_) / cell_));
  int cz = static_cast<int>(std::floor((p.z - z0_) / cell_));
  int rings = static_cast<int>(std::ceil(maxDistance / cell_)) + 1;
  int best = -1;
  float bestCost = maxDistance * maxDistance;
  for (int ring = 0; ring <= rings; ++ring) {
    // Columns of a ring are at least (ring - 1) cells away: stop once that beats the best.
    float nearest = std::max(0.0f, static_cast<float>(ring - 1)) * cell_;
    if (best >= 0 && nearest * nearest > bestCost) break;
    for (int oz = -ring; oz <= ring; ++oz) {
      for (int ox = -ring; ox <= ring; ++ox) {
        if (std::max(std::abs(ox), std::abs(oz)) != ring) continue;
        int x = cx + ox, z = cz + oz;
        if (x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
        int col = z * nx_ + x;
        for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k) {
          Vector3 c = CellCenter(k);
          float dx = std::clamp(p.x, c.x - cell_ * 0.5f, c.x + cell_ * 0.5f) - p.x;
          float dz = std::clamp(p.z, c.z - cell_ * 0.5f, c.z + cell_ * 0.5f) - p.z;
          float dy = c.y - p.y;
          float cost = dx * dx + dz * dz + dy * dy;
          // Ties (a point on a cell border) go to the first column searched: its own.
          if (cost < bestCost - 1e-6f || (best < 0 && dx * dx + dz * dz <= maxDistance * maxDistance)) {
            bestCost = cost;
            best = k;
          }
        }
      }
    }
  }
  return best;
}

float NavMesh::HeightAt(int cell, float x, float z) const {
  const Cell& c = cells_[cell];
  Vector3 center = CellCenter(cell);
  auto slope = [&](int plus, int minus) {
    float yp = c.link[plus] >= 0 ? cells_[c.link[plus]].y : c.y;
    float ym = c.link[minus] >= 0 ? cells_[c.link[minus]].y : c.y;
    int n = (c.link[plus] >= 0) + (c.link[minus] >= 0);
    return n == 0 ? 0.0f : (yp - ym) / (static_cast<float>(n) * cell_);
  };
  return c.y + (x - center.x) * slope(0, 1) + (z - center.z) * slope(2, 3);
}

bool NavMesh::StraightWalk(int from, Vector3 a, Vector3 b) const {
  int cx, cz, tx, tz;
  ColumnOf(a.x, a.z, cx, cz);
  if (ColumnOf(b.x, b.z, tx, tz) < 0) return false;
  int cur = from;
  float dx = b.x - a.x, dz = b.z - a.z;
  int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
  float fx = (a.x - x0_) / cell_, fz = (a.z - z0_) / cell_;
  float tdx = dx != 0.0f ? std::fabs(cell_ / dx) : Mathf::Infinity;
  float tdz = dz != 0.0f ? std::fabs(cell_ / dz) : Mathf::Infinity;
  float tmx = dx != 0.0f ? (sx > 0 ? (std::floor(fx) + 1.0f - fx) : (fx - std::floor(fx))) * tdx : Mathf::Infinity;
  float tmz = dz != 0.0f ? (sz > 0 ? (std::floor(fz) + 1.0f - fz) : (fz - std::floor(fz))) * tdz : Mathf::Infinity;
  for (int guard = nx_ + nz_ + 4; (cx != tx || cz != tz) && guard > 0; --guard) {
    int side;
    if (tmx < tmz) {
      side = sx > 0 ? 0 : 1;
      cx += sx;
      tmx += tdx;
    } else {
      side = sz > 0 ? 2 : 3;
      cz += sz;
      tmz += tdz;
    }
    cur = cells_[cur].link[side];
    if (cur < 0) return false;
  }
  return cx == tx && cz == tz;
}

int NavMesh::StepInto(int cell, Vector3 p) const {
  int cx, cz;
  int col = ColumnOf(p.x, p.z, cx, cz);
  if (col < 0) return -1;
  if (col == cellColumn_[cell]) return cell;
  int ox = cellColumn_[cell] % nx_, oz = cellColumn_[cell] / nx_;
  int dx = cx - ox, dz = cz - oz;
  if (std::abs(dx) <= 1 && std::abs(dz) <= 1) {
    for (int d = 0; d < 8; ++d)
      if (kDx[d] == dx && kDz[d] == dz) return cells_[cell].link[d];
  }
  // A long hop: walk the cells on the way.
  if (!StraightWalk(cell, CellCenter(cell), p)) return -1;
  int cur = cell;
  Vector3 a = CellCenter(cell);
  int x = ox, z = oz;
  float fdx = p.x - a.x, fdz = p.z - a.z;
  int sx = fdx > 0 ? 1 : -1, sz = fdz > 0 ? 1 : -1;
  float tdx = fdx != 0.0f ? std::fabs(cell_ / fdx) : Mathf::Infinity;
  float tdz = fdz != 0.0f ? std::fabs(cell_ / fdz) : Mathf::Infinity;
  float tmx = fdx != 0.0f ? 0.5f * tdx : Mathf::Infinity, tmz = fdz != 0.0f ? 0.5f * tdz : Mathf::Infinity;
  while (x != cx || z != cz) {
    int side;
    if (tmx < tmz) {
      side = sx > 0 ? 0 : 1;
      x += sx;
      tmx += tdx;
    } else {
      side = sz > 0 ? 2 : 3;
      z += sz;
      tmz += tdz;
    }
    cur = cells_[cur].link[side];
    if (cur < 0) return -1;
  }
  return cur;
}

bool NavMesh::Search(int start, int goal, std::vector<int>& out) {
  out.clear();
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  const int gcol = cellColumn_[goal];
  const int gx = gcol % nx_, gz = gcol / nx_;
  auto h = [&](int n) {
    int col = cellColumn_[n];
    int dx = std::abs(col % nx_ - gx), dz = std::abs(col / nx_ - gz);
    return static_cast<float>(dx + dz) + (kSqrt2 - 2.0f) * static_cast<float>(std::min(dx, dz));
  };
  open_.clear();
  g_[start] = 0.0f;
  parent_[start] = -1;
  seen_[start] = stamp_;
  open_.push_back({h(start), start});
  int best = start;
  float bestH = h(start);
  bool found = false;
  auto cmp = std::greater<std::pair<float, std::int32_t>>();
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), cmp);
    int n = open_.back().second;
    open_.pop_back();
    if (closed_[n] == stamp_) continue;
    closed_[n] = stamp_;
    if (n == goal) {
      found = true;
      best = n;
      break;
    }
    float hn = h(n);
    if (hn < bestH) {
      bestH = hn;
      best = n;
    }
    const Cell& c = cells_[n];
    for (int d = 0; d < 8; ++d) {
      int m = c.link[d];
      if (m < 0 || closed_[m] == stamp_) continue;
      float ng = g_[n] + (d < 4 ? 1.0f : kSqrt2);
      if (seen_[m] != stamp_ || ng < g_[m]) {
        seen_[m] = stamp_;
        g_[m] = ng;
        parent_[m] = n;
        open_.push_back({ng + h(m), m});
        std::push_heap(open_.begin(), open_.end(), cmp);
      }
    }
  }
  for (int n = best; n >= 0; n = parent_[n]) out.push_back(n);
  std::reverse(out.begin(), out.end());
  return found;
}

void NavMesh::Smooth(const std::vector<int>& cells, Vector3 start, Vector3 end, std::vector<Vector3>& corners) const {
  corners.clear();
  if (cells.empty()) return;
  int anchorCell = cells[0];
  Vector3 anchor = start;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    Vector3 target = i + 1 == cells.size() ? end : CellCenter(cells[i]);
    if (StraightWalk(anchorCell, anchor, target)) continue;
    anchorCell = cells[i - 1];
    anchor = CellCenter(anchorCell);
    corners.push_back(anchor);
  }
  corners.push_back(end);
}

bool NavMesh::CalculatePath(Vector3 start, Vector3 end, NavMeshPath& path) {
  EnsureBuilt();
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  int s = NearestCell(start, std::max(2.0f, cell_ * 4.0f));
  if (s < 0) return false;
  std::vector<Vector3> corners;
  std::vector<int> cells;
  Vector3 from = start;
  from.y = cells_[s].y;
  bool complete = false;
  // Where the path ends: the destination's cell, or failing that the reachable cell nearest it.
  int goal = NearestCell(end, std::max(1.0f, cell_ * 2.0f));
  if (goal < 0 || cells_[goal].region != cells_[s].region) {
    goal = -1;
    float best = Mathf::Infinity;
    // Reachable cells are searched ring by ring around the destination's column.
    int cx = std::clamp(static_cast<int>(std::floor((end.x - x0_) / cell_)), 0, nx_ - 1);
    int cz = std::clamp(static_cast<int>(std::floor((end.z - z0_) / cell_)), 0, nz_ - 1);
    int rings = std::max(nx_, nz_);
    for (int ring = 0; ring <= rings; ++ring) {
      float nearest = std::max(0.0f, static_cast<float>(ring - 1)) * cell_;
      if (goal >= 0 && nearest * nearest > best) break;
      for (int oz = -ring; oz <= ring; ++oz)
        for (int ox = -ring; ox <= ring; ++ox) {
          if (std::max(std::abs(ox), std::abs(oz)) != ring) continue;
          int x = cx + ox, z = cz + oz;
          if (x < 0 || z < 0 || x >= nx_ || z >= nz_) continue;
          int col = z * nx_ + x;
          for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k) {
            if (cells_[k].region != cells_[s].region) continue;
            Vector3 c = CellCenter(k);
            float cost = (c - end).sqrMagnitude();
            if (cost < best) {
              best = cost;
              goal = k;
            }
          }
        }
    }
    if (goal < 0) goal = s;
  } else {
    complete = true;
  }
  complete = Search(s, goal, cells) && complete;
  Vector3 to = CellCenter(cells.back());
  if (complete) {
    // Inside the destination's own cell the exact point is kept.
    int cx, cz;
    if (ColumnOf(end.x, end.z, cx, cz) == cellColumn_[goal]) to = {end.x, HeightAt(goal, end.x, end.z), end.z};
  }
  Smooth(cells, from, to, corners);
  path.corners.push_back(from);
  path.corners.insert(path.corners.end(), corners.begin(), corners.end());
  path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  return true;
}

bool NavMesh::SamplePosition(Vector3 p, Vector3& hit, float maxDistance) {
  EnsureBuilt();
  int c = NearestCell(p, maxDistance);
  if (c < 0) return false;
  Vector3 center = CellCenter(c);
  float half = cell_ * 0.5f;
  float x = std::clamp(p.x, center.x - half, center.x + half), z = std::clamp(p.z, center.z - half, center.z + half);
  hit = {x, HeightAt(c, x, z), z};
  return true;
}

// ------------------------------------------------------------------ agents

void NavMesh::Register(NavMeshAgent* a) {
  if (a->registered_) return;
  a->registered_ = true;
  a->cell_ = -1;
  agents_.push_back(a);
}

void NavMesh::Unregister(NavMeshAgent* a) {
  if (!a->registered_) return;
  a->registered_ = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

void NavMesh::FixedStep(float dt) {
  if (!agents_.empty() && dt > 0.0f) MoveAgents(dt);
}

void NavMesh::MoveAgents(float dt) {
  EnsureBuilt();
  struct Move {
    NavMeshAgent* agent;
    Vector3 from, to;
  };
  std::vector<Move> moves;
  moves.reserve(agents_.size());
  std::vector<NavMeshAgent*> list = agents_;
  for (NavMeshAgent* a : list) {
    if (!a->registered_ || !a->IsActiveAndEnabled()) continue;
    Vector3 pos = a->transform->Position();
    if (a->builtFor_ != buildVersion_) {
      // The surface was rebuilt: find our feet again and re-plan.
      a->builtFor_ = buildVersion_;
      a->cell_ = NearestCell(pos, std::max(2.0f, cell_ * 4.0f));
      if (a->hasPath_) a->SetDestination(a->destination_);
    }
    if (a->cell_ < 0) a->cell_ = NearestCell(pos, std::max(2.0f, cell_ * 4.0f));
    if (a->cell_ < 0) continue;
    Vector3 desired{};
    if (a->hasPath_ && !a->isStopped && !a->corners_.empty()) {
      float reach = std::max(0.05f, a->speed * dt);
      while (a->next_ + 1 < a->corners_.size() && Flat(a->corners_[a->next_] - pos).magnitude() <= reach) ++a->next_;
      Vector3 to = Flat(a->corners_[a->next_] - pos);
      float dist = to.magnitude();
      float remaining = a->RemainingDistance();
      float left = remaining - std::max(a->stoppingDistance, 0.0f);
      if (left > 1e-3f && dist > 1e-5f) {
        float want = a->speed;
        if (a->autoBraking && a->next_ + 1 == a->corners_.size())
          want = std::min(want, std::sqrt(2.0f * std::max(a->acceleration, 0.01f) * left));
        // Never overshoot the end within one step.
        want = std::min(want, left / dt);
        desired = to / dist * want;
      }
    }
    Vector3 v = Vector3::MoveTowards(Flat(a->velocity_), desired, std::max(a->acceleration, 0.0f) * dt);
    if (v.sqrMagnitude() > a->speed * a->speed && a->speed >= 0.0f) v = Vector3::ClampMagnitude(v, a->speed);
    moves.push_back({a, pos, pos + v * dt});
  }

  // Agents keep apart: overlapping pairs are pushed away from each other, half each.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    for (std::size_t j = i + 1; j < moves.size(); ++j) {
      Vector3 d = Flat(moves[i].to - moves[j].to);
      float minD = moves[i].agent->radius + moves[j].agent->radius;
      float sq = d.sqrMagnitude();
      if (sq >= minD * minD) continue;
      float len = std::sqrt(sq);
      Vector3 n;
      if (len > 1e-4f) {
        n = d / len;
      } else {
        // Exactly on top of each other: split along a direction fixed by their order.
        float ang = static_cast<float>(i * 7 + j * 13);
        n = {std::cos(ang), 0.0f, std::sin(ang)};
      }
      // Bounded so a crowd does not jitter or shoot agents across the map.
      float push = std::min((minD - len) * 0.5f, minD * 0.25f);
      moves[i].to += n * push;
      moves[j].to -= n * push;
    }
  }

  for (Move& m : moves) {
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
    a->transform->SetPosition(to);
    if (a->updateRotation && moved.sqrMagnitude() > 1e-8f) {
      Quaternion want = Quaternion::LookRotation(moved.normalized());
      a->transform->SetRotation(Quaternion::RotateTowards(a->transform->Rotation(), want, a->angularSpeed * dt));
    }
  }
}

}  // namespace platform
