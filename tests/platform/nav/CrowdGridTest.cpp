#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/nav/CrowdGrid.h"

namespace platform {
namespace {

// Every other point within range, nearest first, ties by index, at most six: a scan of all pairs.
std::vector<std::int32_t> BruteNearest(const std::vector<float>& x, const std::vector<float>& z, std::size_t i,
                                       float range) {
  std::vector<std::pair<float, std::int32_t>> all;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (j == i) continue;
    const float dx = x[j] - x[i], dz = z[j] - z[i];
    const float d = dx * dx + dz * dz;
    if (d <= range * range) all.emplace_back(d, static_cast<std::int32_t>(j));
  }
  std::sort(all.begin(), all.end());
  std::vector<std::int32_t> ids;
  for (std::size_t k = 0; k < all.size() && k < CrowdGrid::kMaxNeighbours; ++k) ids.push_back(all[k].second);
  return ids;
}

TEST(CrowdGrid, NeighboursAreThoseOfAScanOverEveryPair) {
  // Crowds over a 20 x 12 m yard in 2.5 m cells: scattered, packed into one spot, strays beyond the
  // yard (they fall into its border cells), points on cell borders and on top of one another (ties
  // go by index), a grid too small for its yard's cells, and empty and lone crowds. One grid
  // answers them all in turn, as the game reuses it step after step.
  struct Case {
    const char* name;
    int count;
    float x0, x1, z0, z1;  // where the points are drawn
    float snap;  // positions rounded to multiples of this (0: not rounded)
    int nx, nz;
  } cases[] = {
      {"scattered", 60, 0, 20, 0, 12, 0, 9, 6},
      {"packed", 80, 8, 11, 5, 7, 0, 9, 6},
      {"strays", 50, -15, 35, -10, 25, 0, 9, 6},
      {"on borders and stacked", 70, 0, 10, 0, 10, 1.25f, 9, 6},
      {"few cells", 40, 0, 20, 0, 12, 0, 2, 1},
      {"none", 0, 0, 20, 0, 12, 0, 9, 6},
      {"one", 1, 0, 20, 0, 12, 0, 9, 6},
      {"two within range", 2, 4, 5, 4, 5, 0, 9, 6},
      {"scattered again", 200, 0, 20, 0, 12, 0, 9, 6},
  };
  const float range = 2.5f;
  CrowdGrid grid;
  Random random(27);
  for (const Case& c : cases) {
    std::vector<float> x(static_cast<std::size_t>(c.count)), z(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] = random.Range(c.x0, c.x1);
      z[i] = random.Range(c.z0, c.z1);
      if (c.snap > 0.0f) {
        x[i] = std::round(x[i] / c.snap) * c.snap;
        z[i] = std::round(z[i] / c.snap) * c.snap;
      }
    }
    std::vector<CrowdGrid::Neighbours> out(x.size());
    grid.Find(x, z, range, 0.0f, 0.0f, c.nx, c.nz, out);
    std::size_t full = 0, mutual = 0, oneSided = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::vector<std::int32_t> want = BruteNearest(x, z, i, range);
      std::vector<std::int32_t> got;
      for (int k = 0; k < out[i].count; ++k) got.push_back(out[i].Id(k));
      EXPECT_EQ(got, want) << c.name << ", point " << i;
      // Whether each neighbour holds this point among its own.
      for (int k = 0; k < out[i].count; ++k) {
        const std::size_t j = static_cast<std::size_t>(out[i].Id(k));
        const std::vector<std::int32_t> theirs = BruteNearest(x, z, j, range);
        const bool holds = std::find(theirs.begin(), theirs.end(), static_cast<std::int32_t>(i)) != theirs.end();
        EXPECT_EQ(out[i].Mutual(k, out[j], static_cast<std::int32_t>(i)), holds) << c.name << ", point " << i;
        mutual += holds;
        oneSided += !holds;
      }
      full += want.size() == CrowdGrid::kMaxNeighbours;
    }
    // The dense crowds fill lists, so the cut at six is checked too, and pairs held one way only.
    if (c.count >= 60) {
      EXPECT_GT(full, 0u) << c.name;
      EXPECT_GT(oneSided, 0u) << c.name;
      EXPECT_GT(mutual, 0u) << c.name;
    }
  }
}

}  // namespace
}  // namespace platform
