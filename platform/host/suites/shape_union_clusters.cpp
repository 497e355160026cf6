// The clusters of shapes the unite takes apart: those whose bounds overlap or touch, one through
// another.
#include <cstdint>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {

// The shapes' bounds are made again each time they are wanted, not held: for a crowd of small
// shapes an array of them would take more memory than the rest of the unite at its largest. The
// indices are held in 32 bits, as in the sweep.
std::vector<Cluster> clustersOf(const std::vector<FilledShape>& shapes) {
  struct Box {
    double left, top, right, bottom;
  };
  const auto finite = [&shapes](std::size_t s) {
    const Geom::OptRect box = shapes[s].outlines.boundsFast();
    return box && std::isfinite(box->left()) && std::isfinite(box->right()) && std::isfinite(box->top()) &&
           std::isfinite(box->bottom());
  };
  // The shape of each box, where some shape has no finite bounds; box b is shape b otherwise.
  std::vector<std::uint32_t> index;
  for (std::size_t s = 0; s < shapes.size(); ++s)
    if (finite(s)) index.push_back(static_cast<std::uint32_t>(s));
  const std::size_t count = index.size();
  if (count == shapes.size()) index = {};
  const auto shapeOf = [&index](std::size_t b) -> std::size_t { return index.empty() ? b : index[b]; };
  const auto boxOf = [&](std::size_t b) {
    const Geom::Rect box = *shapes[shapeOf(b)].outlines.boundsFast();
    return Box{box.left(), box.top(), box.right(), box.bottom()};
  };
  std::vector<std::uint32_t> root(count);
  std::iota(root.begin(), root.end(), std::uint32_t{0});
  const auto find = [&root](std::uint32_t a) {
    while (root[a] != a) a = root[a] = root[root[a]];
    return a;
  };
  overlappingPairs(count, boxOf, nullptr, [&](std::size_t a, std::size_t b) {
    root[find(static_cast<std::uint32_t>(a))] = find(static_cast<std::uint32_t>(b));
  });
  // Each box's cluster, the clusters numbered in the order of their first boxes.
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> numberOf(count, kNone);  // by root
  std::vector<Box> extents;
  for (std::uint32_t b = 0; b < count; ++b) {
    root[b] = find(b);
    if (numberOf[root[b]] == kNone) {
      numberOf[root[b]] = static_cast<std::uint32_t>(extents.size());
      extents.push_back(boxOf(b));
    }
  }
  for (std::uint32_t& r : root) r = numberOf[r];
  numberOf = {};
  std::vector<std::uint32_t> clusterOf = std::move(root);
  std::vector<std::size_t> sizes(extents.size(), 0);
  for (std::size_t b = 0; b < count; ++b) {
    const Box box = boxOf(b);
    Box& extent = extents[clusterOf[b]];
    ++sizes[clusterOf[b]];
    extent = {std::min(extent.left, box.left), std::min(extent.top, box.top), std::max(extent.right, box.right),
              std::max(extent.bottom, box.bottom)};
  }
  std::vector<Cluster> out(sizes.size());
  for (std::size_t c = 0; c < out.size(); ++c) {
    out[c].members.reserve(sizes[c]);
    const Box& extent = extents[c];
    out[c].extent = Geom::Rect(extent.left, extent.top, extent.right, extent.bottom);
  }
  for (std::size_t b = 0; b < count; ++b) out[clusterOf[b]].members.push_back(b);
  clusterOf = {};
  for (std::size_t c = 0; c < out.size(); ++c) {
    const Box& extent = extents[c];
    // The members in the order of a curve that fills the cluster's box (their middles' bits of x and
    // y interleaved), so that shapes near each other are flattened near each other in memory: a
    // tile, a block of the index and a run of the result then read one stretch of it, not the
    // whole cluster's. The key goes above the box in each member while they are sorted.
    const auto along = [](double v, double from, double to) {
      std::uint64_t bits = to > from ? static_cast<std::uint64_t>(std::clamp((v - from) / (to - from), 0.0, 1.0) * 65535) : 0;
      bits = (bits | bits << 8) & 0x00FF00FF;
      bits = (bits | bits << 4) & 0x0F0F0F0F;
      bits = (bits | bits << 2) & 0x33333333;
      return (bits | bits << 1) & 0x55555555;
    };
    for (std::size_t& b : out[c].members) {
      const Box box = boxOf(b);
      const std::uint64_t key = along(box.left / 2 + box.right / 2, extent.left, extent.right) |
                                along(box.top / 2 + box.bottom / 2, extent.top, extent.bottom) << 1;
      b = key << 32 | shapeOf(b);
    }
    std::sort(out[c].members.begin(), out[c].members.end());
    for (std::size_t& member : out[c].members) member &= UINT32_MAX;
  }
  return out;
}

}  // namespace host::unite
