#include "platform/nav/CrowdGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FloatBits.h"

namespace platform {

void CrowdGrid::Find(std::span<const float> x, std::span<const float> z, float range, float loX, float loZ, int nx,
                     int nz, std::span<Neighbours> out) {
  const std::size_t n = x.size();
  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz);
  if (count_.size() != cells) {
    count_.assign(cells, 0);
    end_.assign(cells, 0);
  }
  cell_.resize(n);
  used_.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const int cx = std::clamp(static_cast<int>(std::floor((x[k] - loX) / range)), 0, nx - 1);
    const int cz = std::clamp(static_cast<int>(std::floor((z[k] - loZ) / range)), 0, nz - 1);
    const std::int32_t c = cz * nx + cx;
    cell_[k] = c;
    if (count_[c]++ == 0) used_.push_back(c);
  }
  // Each cell's block, in the order of the cells' numbers, so the three cells side by side in a row
  // of the grid are one run of agents; end_ runs from the block's start to its end.
  std::sort(used_.begin(), used_.end());
  std::int32_t offset = 0;
  for (std::int32_t c : used_) {
    end_[c] = offset;
    offset += count_[c];
  }
  blockX_.resize(n);
  blockZ_.resize(n);
  blockId_.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::int32_t at = end_[cell_[k]]++;
    blockX_[at] = x[k];
    blockZ_[at] = z[k];
    blockId_[at] = static_cast<std::int32_t>(k);
  }

  for (Neighbours& l : out.first(n)) {
    l.keys[0] = 0;
    l.count = 0;
  }
  // A full list takes only one nearer than its last, which then sinks to its place.
  const auto offer = [](Neighbours& l, std::uint64_t key) {
    int at;
    if (l.count < kMaxNeighbours) {
      at = ++l.count;
    } else {
      if (key >= l.keys[kMaxNeighbours]) return;
      at = kMaxNeighbours;
    }
    for (; l.keys[at - 1] > key; --at) l.keys[at] = l.keys[at - 1];
    l.keys[at] = key;
  };
  // Each pair of agents in neighbouring cells is measured once, from the cell before the other
  // (the same row's next cell, or the next row), and offered to both.
  const float rangeSq = range * range;
  for (std::int32_t c : used_) {
    const int cx = c % nx, cz = c / nx;
    const std::int32_t rowTo = cx + 1 < nx && count_[c + 1] > 0 ? end_[c + 1] : end_[c];
    std::int32_t nextFrom = 0, nextTo = 0;
    if (cz + 1 < nz) {
      std::int32_t first = (cz + 1) * nx + std::max(0, cx - 1), last = (cz + 1) * nx + std::min(nx - 1, cx + 1);
      while (first <= last && count_[first] == 0) ++first;
      while (last > first && count_[last] == 0) --last;
      if (first <= last) {
        nextFrom = end_[first] - count_[first];
        nextTo = end_[last];
      }
    }
    for (std::int32_t p = end_[c] - count_[c]; p < end_[c]; ++p) {
      const float xp = blockX_[p], zp = blockZ_[p];
      const std::uint32_t ip = static_cast<std::uint32_t>(blockId_[p]);
      Neighbours& lp = out[ip];
      const auto pair = [&](std::int32_t q) {
        const float dx = blockX_[q] - xp, dz = blockZ_[q] - zp;
        const float d = dx * dx + dz * dz;
        if (d > rangeSq) return;
        const std::uint64_t high = std::uint64_t{FloatBits(d)} << 32;
        const std::uint32_t iq = static_cast<std::uint32_t>(blockId_[q]);
        offer(lp, high | iq);
        offer(out[iq], high | ip);
      };
      for (std::int32_t q = p + 1; q < rowTo; ++q) pair(q);
      for (std::int32_t q = nextFrom; q < nextTo; ++q) pair(q);
    }
  }
  for (std::int32_t c : used_) count_[c] = 0;
}

}  // namespace platform
