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
// The index is also the one into Cell::link: 0 is +x, 1 is -x, 2 is +z, 3 is -z. HeightAt,
// StraightWalk, StepInto and BuildRects use these numbers directly, so the order cannot change
// here alone.
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};


// Calls f(column) for the columns at Chebyshev distance ring from (cx, cz) that lie on the grid.
template <class F>
void ForRing(int cx, int cz, int ring, int nx, int nz, F&& f) {
  auto visit = [&](int x, int z) {
    if (x >= 0 && z >= 0 && x < nx && z < nz) f(z * nx + x);
  };
  // At ring 0 the two rows below would be the same one, and f would get the column twice.
  if (ring == 0) {
    visit(cx, cz);
    return;
  }
  for (int ox = -ring; ox <= ring; ++ox) {
    visit(cx + ox, cz - ring);
    visit(cx + ox, cz + ring);
  }
  // The rows above already hold the corners, so the sides leave them out: ring 1 gives 3 + 3 + 1 +
  // 1 = 8 columns, none twice.
  for (int oz = -ring + 1; oz <= ring - 1; ++oz) {
    visit(cx - ring, cz + oz);
    visit(cx + ring, cz + oz);
  }
}

}  // namespace

NavMesh::NavMesh(Engine& engine) : engine_(engine) {}

NavMesh::~NavMesh() {
  // An agent may outlive the mesh; with the flag cleared, its SetDestination returns before asking
  // for the service.
  for (NavMeshAgent* a : agents_) a->registered_ = false;
}

void NavMesh::SceneUnloaded() {
  // The next scene brings its own geometry.
  built_ = false;
  cells_.clear();
  columnStart_.clear();
  cellColumn_.clear();
  // With no columns ColumnOf rejects every point, so lookups through it do not index the emptied
  // columnStart_.
  nx_ = nz_ = 0;
  ++buildVersion_;
}

void NavMesh::EnsureBuilt() {
  if (!built_) Build();
}

// Returns the column index, or -1 off the grid; cx and cz are set in both cases. The floor
// matters: a bare cast would turn -0.3 into 0 and take a point just outside for one in column 0.
int NavMesh::ColumnOf(float x, float z, int& cx, int& cz) const {
  cx = static_cast<int>(std::floor((x - x0_) / cell_));
  cz = static_cast<int>(std::floor((z - z0_) / cell_));
  if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return -1;
  return cz * nx_ + cx;
}

Vector3 NavMesh::CellCenter(int cell) const {
  // Undoes z * nx_ + x: with nx_ = 10, column 23 is x = 3, z = 2.
  int col = cellColumn_[cell];
  return {x0_ + (static_cast<float>(col % nx_) + 0.5f) * cell_, cells_[cell].y,
          z0_ + (static_cast<float>(col / nx_) + 0.5f) * cell_};
}

// Picks the floor nearest in height, less than agentHeight away. With floors at 0 and 3 and
// agentHeight 1.8, p.y = 1.6 gives the upper one (1.4 against 1.6). Returns -1 off the grid or
// when no floor is that near.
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

int NavMesh::FeetCell(Vector3 p) const {
  // Farther up or down than an agent is tall is another floor, not where it stands (a floor 30 m
  // overhead must not take in an agent whose own floor is not on the surface).
  return NearestCell(p, std::max(2.0f, cell_ * 4.0f), agentHeight);
}

int NavMesh::NearestCell(Vector3 p, float maxDistance, float maxRise) const {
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
    // The next ring would be passed over, and the first ring's columns lie beyond the edges of the
    // point's own column, farther than a cell found in it: none of theirs can win. A centimetre of
    // slack covers the rounding of the columns' edges (within a few kilometres of the origin).
    if (ring == 1 && best >= 0 && cell_ * cell_ > bestCost && std::fabs(p.x) < 4096.0f && std::fabs(p.z) < 4096.0f &&
        std::fabs(x0_) < 4096.0f && std::fabs(z0_) < 4096.0f) {
      const float left = x0_ + static_cast<float>(cx) * cell_, right = x0_ + static_cast<float>(cx + 1) * cell_;
      const float back = z0_ + static_cast<float>(cz) * cell_, front = z0_ + static_cast<float>(cz + 1) * cell_;
      const float edge = std::min(std::min(p.x - left, right - p.x), std::min(p.z - back, front - p.z)) - 0.01f;
      if (edge > 0.0f && edge * edge >= bestCost) break;
    }
    ForRing(cx, cz, ring, nx_, nz_, [&](int col) {
      for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k) {
        Vector3 c = CellCenter(k);
        float dx = std::clamp(p.x, c.x - cell_ * 0.5f, c.x + cell_ * 0.5f) - p.x;
        float dz = std::clamp(p.z, c.z - cell_ * 0.5f, c.z + cell_ * 0.5f) - p.z;
        float dy = c.y - p.y;
        if (std::fabs(dy) > maxRise) continue;
        float cost = dx * dx + dz * dz + dy * dy;
        // Ties (a point on a cell border) go to the first column searched: its own.
        if (cost < bestCost - 1e-6f || (best < 0 && dx * dx + dz * dz <= maxDistance * maxDistance)) {
          bestCost = cost;
          best = k;
        }
      }
    });
  }
  return best;
}

float NavMesh::HeightAt(int cell, float x, float z) const {
  const Cell& c = cells_[cell];
  Vector3 center = CellCenter(cell);
  // Height change per metre across the linked neighbours. With both, at 1.2 and 1.0 and cells of
  // 0.5, it is 0.2 / (2 * 0.5) = 0.2. A missing neighbour is replaced by the cell's own height and
  // the span halves; with neither the cell is flat.
  auto slope = [&](int plus, int minus) {
    float yp = c.link[plus] >= 0 ? cells_[c.link[plus]].y : c.y;
    float ym = c.link[minus] >= 0 ? cells_[c.link[minus]].y : c.y;
    int n = (c.link[plus] >= 0) + (c.link[minus] >= 0);
    return n == 0 ? 0.0f : (yp - ym) / (static_cast<float>(n) * cell_);
  };
  return c.y + (x - center.x) * slope(0, 1) + (z - center.z) * slope(2, 3);
}

// Follows the line from a to b column by column and checks that each border crossed has a link.
// The cell from must lie in a's column, because the columns are counted from a but the links from
// that cell.
bool NavMesh::StraightWalk(int from, Vector3 a, Vector3 b) const {
  int cx, cz, tx, tz;
  ColumnOf(a.x, a.z, cx, cz);
  if (ColumnOf(b.x, b.z, tx, tz) < 0) return false;
  int cur = from;
  float dx = b.x - a.x, dz = b.z - a.z;
  int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
  float fx = (a.x - x0_) / cell_, fz = (a.z - z0_) / cell_;
  // Time runs from 0 at a to 1 at b. tdx is the time to cross one cell and tmx the time of the
  // next x border: with cells of 0.5, dx = 2 and fx = 3.6, tdx is 0.25 and tmx is 0.4 * 0.25 =
  // 0.1. Infinity keeps an axis without motion from being stepped.
  float tdx = dx != 0.0f ? std::fabs(cell_ / dx) : Mathf::Infinity;
  float tdz = dz != 0.0f ? std::fabs(cell_ / dz) : Mathf::Infinity;
  float tmx = dx != 0.0f ? (sx > 0 ? (std::floor(fx) + 1.0f - fx) : (fx - std::floor(fx))) * tdx : Mathf::Infinity;
  float tmz = dz != 0.0f ? (sz > 0 ? (std::floor(fz) + 1.0f - fz) : (fz - std::floor(fz))) * tdz : Mathf::Infinity;
  // Rounding can carry the walk past the target column; the step limit then ends it and the result
  // is false.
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

// Gives the cell reached by moving from cell to p, or -1 if the links do not lead there. Going by
// links instead of height keeps the result on the connected floor where several lie above one
// another.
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
  // StraightWalk tells only whether the way is open, so the same walk is repeated to learn which
  // cell it ends in.
  int cur = cell;
  Vector3 a = CellCenter(cell);
  int x = ox, z = oz;
  float fdx = p.x - a.x, fdz = p.z - a.z;
  int sx = fdx > 0 ? 1 : -1, sz = fdz > 0 ? 1 : -1;
  float tdx = fdx != 0.0f ? std::fabs(cell_ / fdx) : Mathf::Infinity;
  float tdz = fdz != 0.0f ? std::fabs(cell_ / fdz) : Mathf::Infinity;
  // The walk starts at a cell centre, half a cell from the border on either side.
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

void NavMesh::BuildRects() {
  rectOf_.assign(cells_.size(), -1);
  rects_.clear();
  portals_.clear();
  const int kMaxSide = 24;
  // Greedy: grow a row along +x, then add rows along +z while every cell links to the one below it.
  std::vector<std::int32_t> row, next;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (rectOf_[i] >= 0) continue;
    const int id = static_cast<int>(rects_.size());
    row.assign(1, static_cast<std::int32_t>(i));
    for (int c = static_cast<int>(i); static_cast<int>(row.size()) < kMaxSide;) {
      int n = cells_[c].link[0];
      if (n < 0 || rectOf_[n] >= 0) break;
      row.push_back(n);
      c = n;
    }
    for (int k : row) rectOf_[k] = id;
    for (int rows = 1; rows < kMaxSide; ++rows) {
      next.clear();
      for (std::size_t k = 0; k < row.size(); ++k) {
        int n = cells_[row[k]].link[2];
        if (n < 0 || rectOf_[n] >= 0) break;
        // The new row must also be linked within itself, or the rectangle would hold neighbours
        // that cannot be crossed directly.
        if (k > 0 && cells_[next.back()].link[0] != n) break;
        next.push_back(n);
      }
      // A row that is cut short is dropped whole. Its cells were not yet marked, so a later
      // rectangle can take them.
      if (next.size() != row.size()) break;
      for (int k : next) rectOf_[k] = id;
      row.swap(next);
    }
    rects_.push_back({0, 0});
  }
  // Openings between rectangles: the side links that cross from one to another, gathered per pair.
  struct Raw {
    std::int32_t from, to;
    int side;
    float lo, hi, at;
  };
  std::vector<Raw> raw;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      int n = cells_[i].link[d];
      if (n < 0 || rectOf_[n] == rectOf_[i]) continue;
      Vector3 c = CellCenter(static_cast<int>(i));
      float along = d < 2 ? c.z : c.x;
      float at = d < 2 ? c.x + kDx[d] * cell_ * 0.5f : c.z + kDz[d] * cell_ * 0.5f;
      // lo and hi are cell centres, so the merged opening ends half a cell short of the outer
      // cells' edges: centres at 2.25, 2.75 and 3.25 give 2.25 to 3.25. An opening one cell wide
      // is a single point.
      raw.push_back({rectOf_[i], rectOf_[n], d, along, along, at});
    }
  }
  // Sorting by from puts the openings of one rectangle side by side, as firstEdge and edgeCount
  // require; to and side bring together the pieces to be merged.
  std::sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
    if (x.from != y.from) return x.from < y.from;
    if (x.to != y.to) return x.to < y.to;
    return x.side < y.side;
  });
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t j = i;
    Raw r = raw[i];
    for (; j < raw.size() && raw[j].from == r.from && raw[j].to == r.to && raw[j].side == r.side; ++j) {
      r.lo = std::min(r.lo, raw[j].lo);
      r.hi = std::max(r.hi, raw[j].hi);
    }
    Portal p{};
    if (r.side < 2) p = {r.from, r.to, r.at, r.lo, r.at, r.hi};
    else p = {r.from, r.to, r.lo, r.at, r.hi, r.at};
    if (rects_[r.from].edgeCount == 0) rects_[r.from].firstEdge = static_cast<std::int32_t>(portals_.size());
    ++rects_[r.from].edgeCount;
    portals_.push_back(p);
    i = j;
  }
  g_.assign(rects_.size(), 0.0f);
  entryX_.assign(rects_.size(), 0.0f);
  entryZ_.assign(rects_.size(), 0.0f);
  parent_.assign(rects_.size(), -1);
  // Zero means not visited, since Search raises stamp_ to at least 1 before using it.
  seen_.assign(rects_.size(), 0);
  closed_.assign(rects_.size(), 0);
  stamp_ = 0;
}

bool NavMesh::Search(int startRect, int goalRect, Vector3 from, Vector3 to, std::vector<int>& edges) {
  edges.clear();
  if (startRect == goalRect) return true;
  // A new stamp makes old marks invalid without clearing the arrays. When the counter wraps to 0
  // they must be cleared, or marks from long ago would match again.
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  auto h = [&](float x, float z) { return std::sqrt((x - to.x) * (x - to.x) + (z - to.z) * (z - to.z)); };
  open_.clear();
  g_[startRect] = 0.0f;
  entryX_[startRect] = from.x;
  entryZ_[startRect] = from.z;
  parent_[startRect] = -1;
  seen_[startRect] = stamp_;
  open_.push_back({h(from.x, from.z), startRect});
  auto cmp = std::greater<std::pair<float, std::int32_t>>();
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), cmp);
    int n = open_.back().second;
    open_.pop_back();
    // A rectangle reached more cheaply is pushed again, not updated in the heap. If it was pushed
    // at 9 and then at 7, the 7 closes it and the 9 is skipped here.
    if (closed_[n] == stamp_) continue;
    closed_[n] = stamp_;
    if (n == goalRect) {
      found = true;
      break;
    }
    const float ex = entryX_[n], ez = entryZ_[n];
    const Rect& r = rects_[n];
    for (int e = r.firstEdge; e < r.firstEdge + r.edgeCount; ++e) {
      const Portal& p = portals_[e];
      int m = p.to;
      if (closed_[m] == stamp_) continue;
      // Enter the next rectangle at the point of the opening nearest to where we entered this one.
      float px = std::clamp(ex, std::min(p.ax, p.bx), std::max(p.ax, p.bx));
      float pz = std::clamp(ez, std::min(p.az, p.bz), std::max(p.az, p.bz));
      float ng = g_[n] + std::sqrt((px - ex) * (px - ex) + (pz - ez) * (pz - ez));
      // The stamp is tested first because g_[m] may still hold a value from an earlier search.
      if (seen_[m] != stamp_ || ng < g_[m]) {
        seen_[m] = stamp_;
        g_[m] = ng;
        entryX_[m] = px;
        entryZ_[m] = pz;
        parent_[m] = e;
        open_.push_back({ng + h(px, pz), m});
        std::push_heap(open_.begin(), open_.end(), cmp);
      }
    }
  }
  if (!found) return false;
  // Walk back through the openings used; an edge's owner is the rectangle it leaves.
  for (int n = goalRect; n != startRect;) {
    int e = parent_[n];
    edges.push_back(e);
    n = portals_[e].from;
  }
  std::reverse(edges.begin(), edges.end());
  return true;
}

namespace {
// Twice the signed area of (a, b, c) in the ground plane; below zero when c lies clockwise of a->b.
float Area2(float ax, float az, float bx, float bz, float cx, float cz) {
  // For a = (0, 0) and b = (1, 0), c = (0, 1) gives 1, on the left, and c = (0, -1) gives -1, on
  // the right.
  return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}
}  // namespace

void NavMesh::Funnel(const std::vector<int>& edges, Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  // Openings with their left and right ends as seen walking through them, then the goal.
  std::vector<Gate>& gates = gates_;
  gates.clear();
  float px = from.x, pz = from.z;
  for (int e : edges) {
    const Portal& p = portals_[e];
    float mx = (p.ax + p.bx) * 0.5f, mz = (p.az + p.bz) * 0.5f;
    // The end clockwise of the walking direction is the right one.
    if (Area2(px, pz, mx, mz, p.ax, p.az) < 0.0f) gates.push_back({p.bx, p.bz, p.ax, p.az});
    else gates.push_back({p.ax, p.az, p.bx, p.bz});
    px = mx;
    pz = mz;
  }
  gates.push_back({to.x, to.z, to.x, to.z});

  float ax = from.x, az = from.z;  // apex
  float lx = ax, lz = az, rx = ax, rz = az;
  int li = -1, ri = -1;
  float lastY = from.y;
  for (int i = 0; i < static_cast<int>(gates.size()); ++i) {
    const Gate& g = gates[i];
    bool apexAtRight = rx == ax && rz == az, apexAtLeft = lx == ax && lz == az;
    // Right side: narrow the funnel if the new right end is inside it.
    if (apexAtRight || Area2(ax, az, rx, rz, g.rx, g.rz) >= 0.0f) {
      if (apexAtRight || apexAtLeft || Area2(ax, az, lx, lz, g.rx, g.rz) < 0.0f) {
        rx = g.rx;
        rz = g.rz;
        ri = i;
      } else {
        // It crossed the left side: the left end is a corner.
        lastY = CornerHeight(lx, lz, lastY);
        corners.push_back({lx, lastY, lz});
        ax = lx;
        az = lz;
        i = li;
        rx = lx = ax;
        rz = lz = az;
        ri = li;
        continue;
      }
    }
    apexAtLeft = lx == ax && lz == az;
    if (apexAtLeft || Area2(ax, az, lx, lz, g.lx, g.lz) <= 0.0f) {
      bool apexAtR = rx == ax && rz == az;
      if (apexAtLeft || apexAtR || Area2(ax, az, rx, rz, g.lx, g.lz) > 0.0f) {
        lx = g.lx;
        lz = g.lz;
        li = i;
      } else {
        lastY = CornerHeight(rx, rz, lastY);
        corners.push_back({rx, lastY, rz});
        ax = rx;
        az = rz;
        i = ri;
        rx = lx = ax;
        rz = lz = az;
        li = ri;
        continue;
      }
    }
  }
  corners.push_back(to);
  // A corner can land on the previous one (or on the goal) when an opening's end is shared: the
  // later takes its place (kept in place, each written no later than it is read).
  std::size_t kept = 0;
  Vector3 prev = from;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector3 c = corners[i];
    if (std::fabs(c.x - prev.x) + std::fabs(c.z - prev.z) < 1e-4f) {
      if (kept > 0) corners[kept - 1] = c;
      continue;
    }
    corners[kept++] = c;
    prev = c;
  }
  corners.resize(kept);
  if (corners.empty()) corners.push_back(to);
}

// Unlike CellAt this sets no limit on the height difference. Off the grid, or in a column without
// floors, nearY is returned.
float NavMesh::CornerHeight(float x, float z, float nearY) const {
  int cx, cz;
  int col = ColumnOf(x, z, cx, cz);
  if (col < 0) return nearY;
  int best = -1;
  for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k)
    if (best < 0 || std::fabs(cells_[k].y - nearY) < std::fabs(cells_[best].y - nearY)) best = k;
  return best >= 0 ? HeightAt(best, x, z) : nearY;
}

bool NavMesh::CalculatePath(Vector3 start, Vector3 end, NavMeshPath& path) {
  EnsureBuilt();
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  int s = FeetCell(start);
  if (s < 0) return false;
  std::vector<Vector3>& corners = corners_;
  std::vector<int>& edges = edges_;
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
    const int region = cells_[s].region;
    const int regionSize = regionStart_[region + 1] - regionStart_[region];
    auto consider = [&](int k) {
      float cost = (CellCenter(k) - end).sqrMagnitude();
      if (cost < best) {
        best = cost;
        goal = k;
      }
    };
    // Near the destination first; once that would look at more columns than the region has
    // cells, the region's own cells are cheaper to scan.
    int looked = 0;
    for (int ring = 0; ring <= std::max(nx_, nz_) && looked < regionSize; ++ring) {
      float nearest = std::max(0.0f, static_cast<float>(ring - 1)) * cell_;
      if (goal >= 0 && nearest * nearest > best) break;
      ForRing(cx, cz, ring, nx_, nz_, [&](int col) {
        ++looked;
        for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k)
          if (cells_[k].region == region) consider(k);
      });
    }
    if (goal < 0 || looked >= regionSize) {
      for (int i = regionStart_[region]; i < regionStart_[region + 1]; ++i) consider(regionCells_[i]);
    }
    if (goal < 0) goal = s;
  } else {
    complete = true;
  }
  Vector3 to = CellCenter(goal);
  if (complete) {
    // Inside the destination's own cell the exact point is kept.
    int cx, cz;
    if (ColumnOf(end.x, end.z, cx, cz) == cellColumn_[goal]) to = {end.x, HeightAt(goal, end.x, end.z), end.z};
  }
  if (!Search(rectOf_[s], rectOf_[goal], from, to, edges)) complete = false;
  Funnel(edges, from, to, corners);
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
  // The cell from an earlier registration may belong to another surface, so it is forgotten.
  a->cell_ = -1;
  agents_.push_back(a);
}

void NavMesh::Unregister(NavMeshAgent* a) {
  if (!a->registered_) return;
  a->registered_ = false;
  // std::remove keeps the others in registration order, the order in which agents choose their
  // velocities.
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

bool NavMesh::Refind(NavMeshAgent& a) {
  if (a.builtFor_ == buildVersion_) return false;
  a.builtFor_ = buildVersion_;
  a.cell_ = FeetCell(a.transform->Position());
  return true;
}

void NavMesh::FixedStep(float dt) {
  if (!agents_.empty() && dt > 0.0f) MoveAgents(dt);
}

}  // namespace platform
