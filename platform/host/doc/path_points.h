// A path's segments as the document keeps them.
//
// Copies of a path share its points, and a copy moved while it shares them keeps the matrices of
// the moves rather than points of its own: the many transformed copies a filter makes then hold a
// matrix or two each instead of their segments. The matrices are applied when the points are read,
// one after the other, each point exactly as an eager transform would have moved it, so readers see
// the same numbers to the last bit. Moves are shared too: the copies a filter turns by one matrix
// before placing each (a tiling's first turn) hold that move once.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/host/doc/geometry.h"
#include "platform/host/doc/id_map.h"
#include "platform/sdk/types.h"

namespace host::doc {

// A move kept for later: its matrix and the moves made before it.
struct PendingMove : Counted {
  PendingMove(const sdk::RealMatrix& matrix, Shared<const PendingMove> before)
      : depth(before ? before->depth + 1 : 1), matrix(matrix), before(std::move(before)) {}
  uint32_t depth;  // the moves in the chain, this one included
  sdk::RealMatrix matrix;
  Shared<const PendingMove> before;
};

// The moves made last, for the next path moved by the same matrix after the same moves to share.
class RecentMoves {
 public:
  Shared<const PendingMove> after(const Shared<const PendingMove>& before, const sdk::RealMatrix& matrix) {
    // Bit for bit: a matrix equal to another but for the sign of a zero moves points differently.
    for (const auto& known : moves_)
      if (known && known->before.get() == before.get() && std::memcmp(&known->matrix, &matrix, sizeof matrix) == 0)
        return known;
    auto& slot = moves_[next_++ % moves_.size()];
    slot = Shared<const PendingMove>::make(matrix, before);
    return slot;
  }

 private:
  std::array<Shared<const PendingMove>, 8> moves_;
  std::size_t next_ = 0;
};

class PathPoints {
 public:
  std::size_t size() const { return points_ ? points_->segments.size() : 0; }

  // Segment `i` as the path has it.
  sdk::PathSegment at(std::size_t i) const {
    sdk::PathSegment s = points_->segments[i];
    if (pending_) applyMoves(s);
    return s;
  }
  void read(std::size_t first, std::span<sdk::PathSegment> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = at(first + i);
  }
  // The segments, from the shared points themselves when no move is pending, else into `scratch`.
  const std::vector<sdk::PathSegment>& view(std::vector<sdk::PathSegment>& scratch) const {
    if (points_ && !pending_) return points_->segments;
    scratch.resize(size());
    read(0, scratch);
    return scratch;
  }
  std::vector<sdk::PathSegment> toVector() const {
    if (points_ && !pending_) return points_->segments;
    std::vector<sdk::PathSegment> out(size());
    read(0, out);
    return out;
  }

  // Whether every point moved by `m` stays finite.
  bool transformsFinite(const sdk::RealMatrix& m) const {
    const auto finite = [](sdk::RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); };
    for (std::size_t i = 0; i < size(); ++i) {
      const sdk::PathSegment s = at(i);
      if (!finite(transformPoint(m, s.p)) || !finite(transformPoint(m, s.in)) || !finite(transformPoint(m, s.out)))
        return false;
    }
    return true;
  }

  // Moves the path by `m`: in place when no other path holds the points, else as a pending move
  // (a few at most; beyond them the path takes points of its own).
  void transform(const sdk::RealMatrix& m, RecentMoves& recent) {
    if (!points_) return;
    if (points_.useCount() > 1 && (!pending_ || pending_->depth < kMaxPending)) {
      pending_ = recent.after(pending_, m);
      return;
    }
    for (sdk::PathSegment& s : forWrite()) move(m, s);
  }

  // The points for writing, made this path's own with every pending move applied.
  std::vector<sdk::PathSegment>& forWrite() {
    if (!points_) points_ = Shared<Points>::make();
    else if (points_.useCount() > 1) points_ = Shared<Points>::make(*points_);
    if (pending_) {
      for (sdk::PathSegment& s : points_->segments) applyMoves(s);
      pending_.reset();
    }
    return points_->segments;
  }
  void assign(std::vector<sdk::PathSegment> segments) {
    points_ = Shared<Points>::make();
    points_->segments = std::move(segments);
    pending_.reset();
  }

 private:
  static constexpr uint32_t kMaxPending = 4;
  struct Points : Counted {
    std::vector<sdk::PathSegment> segments;
  };

  static void move(const sdk::RealMatrix& m, sdk::PathSegment& s) {
    s.p = transformPoint(m, s.p);
    s.in = transformPoint(m, s.in);
    s.out = transformPoint(m, s.out);
  }
  // The pending moves, the first made first.
  void applyMoves(sdk::PathSegment& s) const {
    std::array<const sdk::RealMatrix*, kMaxPending> order;
    std::size_t count = 0;
    for (const PendingMove* m = pending_.get(); m; m = m->before.get()) order[count++] = &m->matrix;
    while (count) move(*order[--count], s);
  }

  Shared<Points> points_;             // never written while shared
  Shared<const PendingMove> pending_;  // applied when read
};

}  // namespace host::doc
