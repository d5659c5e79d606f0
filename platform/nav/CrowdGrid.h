#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

/// Finds each agent's nearest neighbours on the ground plane: the up to kMaxNeighbours others
/// within range, nearest first, ties by index (so the answer never depends on the grid). Agents
/// are binned in square cells as wide as the range, each cell's agents kept together in the order
/// of the cells; each pair of agents in the same or neighbouring cells is measured once.
class CrowdGrid {
 public:
  static constexpr int kMaxNeighbours = 6;
  struct Neighbours {
    int count;
    /// The k-th nearest's index.
    std::int32_t Id(int k) const { return static_cast<std::int32_t>(keys[k + 1] & 0xffffffffu); }
    /// Whether the k-th nearest, whose own list is theirs, holds this one (index self) in it: a
    /// list keeps the nearest of all offered it, and a pair is offered to both sides alike.
    bool Mutual(int k, const Neighbours& theirs, std::int32_t self) const {
      const std::uint64_t back = (keys[k + 1] & ~std::uint64_t{0xffffffffu}) | static_cast<std::uint32_t>(self);
      return theirs.count < kMaxNeighbours || back <= theirs.keys[kMaxNeighbours];
    }
    // Squared distance in the high half, index in the low, so one compare orders by distance, then
    // index (squared distances are never negative, so their bits sort as the numbers do); sorted,
    // after a zero that ends the sinking of a new one.
    std::uint64_t keys[kMaxNeighbours + 1];
  };

  /// Neighbours of every point (x[i], z[i]) into out[i]. Cells of edge `range` start at (loX, loZ),
  /// nx by nz of them; points outside fall into the border cells.
  void Find(std::span<const float> x, std::span<const float> z, float range, float loX, float loZ, int nx, int nz,
            std::span<Neighbours> out);

 private:
  // Per grid cell: how many agents it holds (zero again after each Find) and where its block ends.
  std::vector<std::int32_t> count_, end_;
  // Per agent: its cell; the cells in use.
  std::vector<std::int32_t> cell_, used_;
  // Agents cell by cell.
  std::vector<float> blockX_, blockZ_;
  std::vector<std::int32_t> blockId_;
};

}  // namespace platform
