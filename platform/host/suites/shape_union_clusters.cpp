// The clusters of shapes the unite takes apart: those whose bounds overlap or touch, one through
// another.
#include <cstdint>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {
namespace {

struct Box {
  double left, top, right, bottom;
};

Box joined(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The bounds of the shapes that have finite ones, made again each time they are wanted, not held:
// for a crowd of small shapes an array of them would take more memory than the rest of the unite
// at its largest. The indices are held in 32 bits, as in the sweep, and only where some shape has
// no finite bounds: they are counted first.
class ShapeBoxes {
 public:
  explicit ShapeBoxes(const std::vector<FilledShape>& shapes) : shapes_(shapes) {
    for (std::size_t s = 0; s < shapes.size(); ++s) count_ += finite(s) ? 1 : 0;
    if (count_ == shapes.size()) return;
    index_.reserve(count_);
    for (std::size_t s = 0; s < shapes.size(); ++s)
      if (finite(s)) index_.push_back(static_cast<std::uint32_t>(s));
  }

  std::size_t count() const { return count_; }
  std::size_t shapeOf(std::size_t b) const { return index_.empty() ? b : index_[b]; }
  Box operator()(std::size_t b) const {
    const Geom::Rect box = *shapes_[shapeOf(b)].outlines.boundsFast();
    return Box{box.left(), box.top(), box.right(), box.bottom()};
  }

 private:
  bool finite(std::size_t s) const {
    const Geom::OptRect box = shapes_[s].outlines.boundsFast();
    return box && std::isfinite(box->left()) && std::isfinite(box->right()) && std::isfinite(box->top()) &&
           std::isfinite(box->bottom());
  }

  const std::vector<FilledShape>& shapes_;
  std::vector<std::uint32_t> index_;  // the shape of each box, where some shape has no finite bounds
  std::size_t count_ = 0;
};

// Each box's root in a forest joining the boxes that overlap or touch.
std::vector<std::uint32_t> rootsOf(const ShapeBoxes& boxes) {
  std::vector<std::uint32_t> root(boxes.count());
  std::iota(root.begin(), root.end(), std::uint32_t{0});
  const auto find = [&root](std::uint32_t a) {
    while (root[a] != a) a = root[a] = root[root[a]];
    return a;
  };
  overlappingPairs(boxes.count(), [&boxes](std::size_t b) { return boxes(b); }, nullptr, [&](std::size_t a, std::size_t b) {
    root[find(static_cast<std::uint32_t>(a))] = find(static_cast<std::uint32_t>(b));
  });
  for (std::uint32_t b = 0; b < root.size(); ++b) root[b] = find(b);
  return root;
}

// Each box's root turned into its cluster's number, the clusters numbered in the order of their
// first boxes; the first box of each.
std::vector<Box> numberClusters(std::vector<std::uint32_t>& root, const ShapeBoxes& boxes) {
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> numberOf(root.size(), kNone);  // by root
  std::vector<Box> firsts;
  for (std::uint32_t b = 0; b < root.size(); ++b)
    if (numberOf[root[b]] == kNone) {
      numberOf[root[b]] = static_cast<std::uint32_t>(firsts.size());
      firsts.push_back(boxes(b));
    }
  for (std::uint32_t& r : root) r = numberOf[r];
  return firsts;
}

// The clusters of the boxes by each one's cluster, their members the boxes in order; `extents`
// grown from each cluster's first box to its bounds.
std::vector<Cluster> gatherClusters(std::vector<std::uint32_t> clusterOf, std::vector<Box>& extents, const ShapeBoxes& boxes,
                                    std::size_t shapes) {
  std::vector<std::size_t> sizes(extents.size(), 0);
  for (std::size_t b = 0; b < clusterOf.size(); ++b) {
    extents[clusterOf[b]] = joined(extents[clusterOf[b]], boxes(b));
    ++sizes[clusterOf[b]];
  }
  std::vector<Cluster> out;
  out.reserve(sizes.size());
  for (std::size_t c = 0; c < sizes.size(); ++c) {
    const Box& extent = extents[c];
    out.push_back({Members(sizes[c], shapes), Geom::Rect(extent.left, extent.top, extent.right, extent.bottom)});
    sizes[c] = 0;
  }
  for (std::size_t b = 0; b < clusterOf.size(); ++b) out[clusterOf[b]].members.set(sizes[clusterOf[b]]++, b);
  return out;
}

// v's place from `from` to `to` in 16 bits, spread to the even bits of 32.
std::uint64_t spreadBits(double v, double from, double to) {
  std::uint64_t bits = to > from ? static_cast<std::uint64_t>(std::clamp((v - from) / (to - from), 0.0, 1.0) * 65535) : 0;
  bits = (bits | bits << 8) & 0x00FF00FF;
  bits = (bits | bits << 4) & 0x0F0F0F0F;
  bits = (bits | bits << 2) & 0x33333333;
  return (bits | bits << 1) & 0x55555555;
}

// The cluster's members (boxes) turned into their shapes, in the order of a curve that fills the
// cluster's box (their middles' bits of x and y interleaved), so that shapes near each other are
// flattened near each other in memory: a tile, a block of the index and a run of the result then
// read one stretch of it, not the whole cluster's. The key goes above the shape in each member
// while they are sorted.
void orderAlongCurve(Members& members, const Box& extent, const ShapeBoxes& boxes) {
  std::vector<std::uint64_t> keyed(members.size());
  for (std::size_t k = 0; k < members.size(); ++k) {
    const Box box = boxes(members[k]);
    const std::uint64_t key = spreadBits(box.left / 2 + box.right / 2, extent.left, extent.right) |
                              spreadBits(box.top / 2 + box.bottom / 2, extent.top, extent.bottom) << 1;
    keyed[k] = key << 32 | boxes.shapeOf(members[k]);
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t k = 0; k < members.size(); ++k) members.set(k, keyed[k] & UINT32_MAX);
}

}  // namespace

std::vector<Cluster> clustersOf(const std::vector<FilledShape>& shapes) {
  const ShapeBoxes boxes(shapes);
  std::vector<std::uint32_t> clusterOf = rootsOf(boxes);
  std::vector<Box> extents = numberClusters(clusterOf, boxes);
  std::vector<Cluster> out = gatherClusters(std::move(clusterOf), extents, boxes, shapes.size());
  for (std::size_t c = 0; c < out.size(); ++c) orderAlongCurve(out[c].members, extents[c], boxes);
  return out;
}

}  // namespace host::unite
