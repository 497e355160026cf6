// The clusters of shapes the unite takes apart: those whose bounds overlap or touch, one through
// another.
#include <cstdint>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {

std::vector<Cluster> clustersOf(const std::vector<FilledShape>& shapes) {
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  std::vector<std::size_t> index;  // the shape of each box
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    const Geom::OptRect box = shapes[s].outlines.boundsFast();
    if (!box || !std::isfinite(box->left()) || !std::isfinite(box->right()) || !std::isfinite(box->top()) ||
        !std::isfinite(box->bottom()))
      continue;
    boxes.push_back({box->left(), box->top(), box->right(), box->bottom()});
    index.push_back(s);
  }
  std::vector<std::size_t> root(boxes.size());
  std::iota(root.begin(), root.end(), std::size_t{0});
  const auto find = [&root](std::size_t a) {
    while (root[a] != a) a = root[a] = root[root[a]];
    return a;
  };
  overlappingPairs(boxes, nullptr, [&](std::size_t a, std::size_t b) { root[find(a)] = find(b); });
  std::vector<std::vector<std::size_t>> clusters;
  std::vector<std::size_t> clusterOf(boxes.size(), SIZE_MAX);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    std::size_t& cluster = clusterOf[find(b)];
    if (cluster == SIZE_MAX) {
      cluster = clusters.size();
      clusters.emplace_back();
    }
    clusters[cluster].push_back(b);
  }
  std::vector<Cluster> out;
  out.reserve(clusters.size());
  for (const std::vector<std::size_t>& cluster : clusters) {
    Box extent = boxes[cluster[0]];
    for (const std::size_t b : cluster)
      extent = {std::min(extent.left, boxes[b].left), std::min(extent.top, boxes[b].top),
                std::max(extent.right, boxes[b].right), std::max(extent.bottom, boxes[b].bottom)};
    // The members in the order of a curve that fills the cluster's box (their middles' bits of x and
    // y interleaved), so that shapes near each other are flattened near each other in memory: a
    // tile, a block of the index and a run of the result then read one stretch of it, not the
    // whole cluster's.
    const auto along = [](double v, double from, double to) {
      std::uint64_t bits = to > from ? static_cast<std::uint64_t>(std::clamp((v - from) / (to - from), 0.0, 1.0) * 65535) : 0;
      bits = (bits | bits << 8) & 0x00FF00FF;
      bits = (bits | bits << 4) & 0x0F0F0F0F;
      bits = (bits | bits << 2) & 0x33333333;
      return (bits | bits << 1) & 0x55555555;
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(cluster.size());
    for (const std::size_t b : cluster)
      order.emplace_back(along(boxes[b].left / 2 + boxes[b].right / 2, extent.left, extent.right) |
                             along(boxes[b].top / 2 + boxes[b].bottom / 2, extent.top, extent.bottom) << 1,
                         index[b]);
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> members;
    members.reserve(order.size());
    for (const auto& entry : order) members.push_back(entry.second);
    out.push_back({std::move(members), Geom::Rect(extent.left, extent.top, extent.right, extent.bottom)});
  }
  return out;
}


}  // namespace host::unite
