// A path's segments as the document keeps them.
//
// Copies of a path share its points, and a copy moved while it shares them keeps the matrices of
// the moves rather than points of its own: the many transformed copies a filter makes then hold a
// matrix or two each instead of their segments. The matrices are applied when the points are read,
// one after the other, each point exactly as an eager transform would have moved it, so readers see
// the same numbers to the last bit. Moves are shared too: the copies a filter turns by one matrix
// before placing each (a tiling's first turn) hold that move once.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "platform/host/doc/geometry.h"
#include "platform/host/doc/id_map.h"
#include "platform/sdk/types.h"

namespace host::doc {

// A move kept for later: its matrix and the moves made before it. The many copies a filter places
// each hold a move of their own, so a move keeps only what it needs: the moves before it when there
// are any, and fewer numbers than six where the others follow: four when c = -b and d = a (it
// turns, scales evenly and shifts) or c = b and d = a (it scales evenly and shifts: b = c = 0), two
// when it only shifts; they give back the same matrix bit for bit.
class PendingMove : public Counted {
 public:
  static Shared<const PendingMove> make(const sdk::RealMatrix& m, Shared<const PendingMove> before) {
    const sdk::RealMatrix shift{1, 0, 0, 1, m.tx, m.ty};
    const Form form = std::memcmp(&m, &shift, sizeof m) == 0 ? Form::kShift
                      : !sameBits(m.d, m.a)                 ? Form::kAny
                      : sameBits(m.c, -m.b)                 ? Form::kTurn
                      : sameBits(m.c, m.b)                  ? Form::kMirror
                                                            : Form::kAny;
    const uint16_t depth = static_cast<uint16_t>(before ? before->depth_ + 1 : 1);
    auto* move = ::new (pool(form, depth).allocate()) PendingMove(form, depth);
    if (before) ::new (move->tail()) Shared<const PendingMove>(std::move(before));
    double* n = move->numbers();
    if (form == Form::kAny) n[0] = m.a, n[1] = m.b, n[2] = m.c, n[3] = m.d, n[4] = m.tx, n[5] = m.ty;
    else if (form == Form::kShift) n[0] = m.tx, n[1] = m.ty;
    else n[0] = m.a, n[1] = m.b, n[2] = m.tx, n[3] = m.ty;
    return Shared<const PendingMove>::adopt(move);
  }
  static void operator delete(PendingMove* move, std::destroying_delete_t) {
    BlockPool& from = pool(move->form_, move->depth_);
    if (move->depth_ > 1) std::launder(reinterpret_cast<Shared<const PendingMove>*>(move->tail()))->~Shared();
    move->~PendingMove();
    from.release(move);
  }

  uint32_t depth() const { return depth_; }  // the moves in the chain, this one included
  const PendingMove* before() const {
    return depth_ > 1 ? std::launder(reinterpret_cast<const Shared<const PendingMove>*>(tail()))->get() : nullptr;
  }
  sdk::RealMatrix matrix() const {
    const double* n = numbers();
    switch (form_) {
      case Form::kTurn: return {n[0], n[1], -n[1], n[0], n[2], n[3]};
      case Form::kMirror: return {n[0], n[1], n[1], n[0], n[2], n[3]};
      case Form::kShift: return {1, 0, 0, 1, n[0], n[1]};
      default: return {n[0], n[1], n[2], n[3], n[4], n[5]};
    }
  }

 private:
  // Which numbers follow from the others: c = -b or c = b with d = a, all but the shift, or none.
  enum class Form : uint8_t { kAny, kTurn, kMirror, kShift };

  PendingMove(Form form, uint16_t depth) : depth_(depth), form_(form) {}
  static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  // The block goes on after the header with the moves before (when there are any), then the numbers.
  std::byte* tail() const { return reinterpret_cast<std::byte*>(const_cast<PendingMove*>(this) + 1); }
  double* numbers() const {
    return reinterpret_cast<double*>(tail() + (depth_ > 1 ? sizeof(Shared<const PendingMove>) : 0));
  }
  // Blocks of the sizes a move takes.
  static BlockPool& pool(Form form, uint16_t depth) {
    static constexpr auto bytes = [](bool before, int numbers) {
      return sizeof(PendingMove) + (before ? sizeof(Shared<const PendingMove>) : 0) + numbers * sizeof(double);
    };
    static BlockPool pools[2][3] = {
        {BlockPool(bytes(false, 2)), BlockPool(bytes(false, 4)), BlockPool(bytes(false, 6))},
        {BlockPool(bytes(true, 2)), BlockPool(bytes(true, 4)), BlockPool(bytes(true, 6))}};
    return pools[depth > 1][form == Form::kShift ? 0 : form == Form::kAny ? 2 : 1];
  }

  uint16_t depth_;
  Form form_;
};
static_assert(sizeof(PendingMove) % alignof(double) == 0);

// The moves made last, for the next path moved by the same matrix after the same moves to share.
class RecentMoves {
 public:
  Shared<const PendingMove> after(const Shared<const PendingMove>& before, const sdk::RealMatrix& matrix) {
    // Bit for bit: a matrix equal to another but for the sign of a zero moves points differently.
    for (Known& known : moves_)
      if (known.move && known.before == before.get() && std::memcmp(&known.matrix, &matrix, sizeof matrix) == 0) {
        known.shared = true;
        return known.move;
      }
    // A move shared since the hand last passed it is passed again: the turn a tiling gives every copy
    // first stays while the move each copy takes after it comes and goes, else each eighth copy
    // would make that turn again.
    while (moves_[next_].shared) moves_[next_].shared = false, next_ = (next_ + 1) % moves_.size();
    Known& slot = moves_[next_];
    next_ = (next_ + 1) % moves_.size();
    slot.move = PendingMove::make(matrix, before);
    slot.before = before.get();
    slot.matrix = matrix;
    return slot.move;
  }

 private:
  // A move with what it is compared by at hand.
  struct Known {
    Shared<const PendingMove> move;
    const PendingMove* before = nullptr;
    sdk::RealMatrix matrix;
    bool shared = false;  // found again since the hand passed it
  };
  std::array<Known, 8> moves_;
  std::size_t next_ = 0;  // the hand: the place it takes next, unless shared since
};

class PathPoints {
 public:
  std::size_t size() const { return points_ ? points_->count : 0; }

  // Segment `i` as the path has it.
  sdk::PathSegment at(std::size_t i) const {
    sdk::PathSegment s = points_->segment(i);
    if (pending_) pendingMoves().apply(s);
    return s;
  }
  void read(std::size_t first, std::span<sdk::PathSegment> out) const {
    if (out.empty()) return;
    points_->template fetch<kToRead>(first, first + out.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = points_->segment(first + i);
    if (!pending_) return;
    const Moves moves = pendingMoves();
    for (sdk::PathSegment& s : out) moves.apply(s);
  }
  // The segments, read into `scratch`.
  const std::vector<sdk::PathSegment>& view(std::vector<sdk::PathSegment>& scratch) const {
    scratch.resize(size());
    read(0, scratch);
    return scratch;
  }
  std::vector<sdk::PathSegment> toVector() const {
    std::vector<sdk::PathSegment> out(size());
    read(0, out);
    return out;
  }

  // Whether every point moved by `m` stays finite.
  bool transformsFinite(const sdk::RealMatrix& m) const {
    const auto finite = [](sdk::RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); };
    const Moves moves = pendingMoves();
    for (std::size_t i = 0; i < size(); ++i) {
      sdk::PathSegment s = points_->segment(i);
      moves.apply(s);
      if (!finite(transformPoint(m, s.p)) || !finite(transformPoint(m, s.in)) || !finite(transformPoint(m, s.out)))
        return false;
    }
    return true;
  }

  // Moves the path by `m`: in place when no other path holds the points, else as a pending move
  // (a few at most; beyond them the path takes points of its own).
  void transform(const sdk::RealMatrix& m, RecentMoves& recent) {
    if (!points_) return;
    if (points_.useCount() > 1 && (!pending_ || pending_->depth() < kMaxPending)) {
      pending_ = recent.after(pending_, m);
      return;
    }
    own(size(), size());
    for (std::size_t i = 0; i < size(); ++i) move(m, points_->anchors()[i]);
  }

  void assign(std::span<const sdk::PathSegment> segments) {
    pending_.reset();
    points_ = Points::make(segments.size());
    points_->set(0, segments);
  }
  // Writes `segments` from `first`, growing the path to hold them (`first` is at most size()).
  void write(std::size_t first, std::span<const sdk::PathSegment> segments) {
    const std::size_t end = first + segments.size();
    // Segments the write covers are not worth keeping first.
    own(std::max(size(), end), end >= size() ? first : size());
    points_->template fetch<kToWrite>(first, end);
    points_->set(first, segments);
  }
  // Grows with copies of the last segment (or zero segments), or shrinks.
  void resize(std::size_t count) {
    const sdk::PathSegment last = size() ? at(size() - 1) : sdk::PathSegment{};
    const std::size_t kept = std::min(size(), count);
    own(count, kept);
    for (std::size_t i = kept; i < count; ++i) points_->set(i, last);
  }

 private:
  static constexpr uint32_t kMaxPending = 4;
  static constexpr std::size_t kCacheLine = 64;
  static constexpr int kToRead = 0, kToWrite = 1;  // the uses __builtin_prefetch names

  // A segment's three points; its corner flag is kept apart, in a byte of its own after all the
  // points, so that a segment takes 49 bytes instead of 56.
  struct Anchor {
    sdk::RealPoint p, in, out;
  };
  // The header and the points in one block, so that a path's points cost one allocation.
  struct Points : Counted {
    uint32_t count = 0;

    static Shared<Points> make(std::size_t count) {
      const std::size_t bytes = bytesFor(count);
      BlockPool* pool = poolFor(bytes);
      auto* points = ::new (pool ? pool->allocate() : ::operator new(bytes)) Points;
      points->count = static_cast<uint32_t>(count);
      return Shared<Points>::adopt(points);
    }
    static void operator delete(Points* points, std::destroying_delete_t) {
      const std::size_t bytes = bytesFor(points->count);
      points->~Points();
      if (BlockPool* pool = poolFor(bytes)) pool->release(points);
      else ::operator delete(points);
    }

    Anchor* anchors() { return reinterpret_cast<Anchor*>(this + 1); }
    const Anchor* anchors() const { return reinterpret_cast<const Anchor*>(this + 1); }
    bool* corners() { return reinterpret_cast<bool*>(anchors() + count); }
    const bool* corners() const { return reinterpret_cast<const bool*>(anchors() + count); }
    sdk::PathSegment segment(std::size_t i) const {
      const Anchor& a = anchors()[i];
      return {a.p, a.in, a.out, corners()[i]};
    }
    void set(std::size_t i, const sdk::PathSegment& s) {
      anchors()[i] = {s.p, s.in, s.out};
      corners()[i] = s.corner;
    }
    // Asks for the cache lines of segments `first` to `end` all at once, ahead of a copy that reads
    // (writes) them in order: once a document outgrows the cache, such a copy would otherwise wait
    // for each line of every path in turn.
    template <int kUse>
    void fetch(std::size_t first, std::size_t end) const {
      const auto lines = [](const void* from, const void* to) {
        const auto stop = reinterpret_cast<std::uintptr_t>(to);
        for (auto line = reinterpret_cast<std::uintptr_t>(from) & ~(kCacheLine - 1); line < stop; line += kCacheLine)
          __builtin_prefetch(reinterpret_cast<const void*>(line), kUse);
      };
      lines(anchors() + first, anchors() + end);
      lines(corners() + first, corners() + end);
    }
    // Segments from `first` on. A segment's points lie as an anchor's do and are copied as one
    // block: copied field by field the compiler splits the loop in three, each behind tests of
    // overlap, which costs more than the few segments most paths have.
    void set(std::size_t first, std::span<const sdk::PathSegment> segments) {
      static_assert(offsetof(sdk::PathSegment, in) == offsetof(Anchor, in) &&
                    offsetof(sdk::PathSegment, out) == offsetof(Anchor, out));
      Anchor* anchor = anchors() + first;
      bool* corner = corners() + first;
      for (const sdk::PathSegment& s : segments) {
        std::memcpy(static_cast<void*>(anchor++), &s, sizeof(Anchor));  // an anchor is plain numbers
        *corner++ = s.corner;
      }
    }

   private:
    Points() = default;
    // A multiple of 8, so that blocks of one size can lie one after the other.
    static constexpr std::size_t bytesFor(std::size_t count) {
      return (sizeof(Points) + count * (sizeof(Anchor) + sizeof(bool)) + 7) / 8 * 8;
    }
    // The pool for blocks of `bytes`; paths of a few segments, which documents hold by the million,
    // have one, longer paths come from the general allocator.
    static BlockPool* poolFor(std::size_t bytes) {
      static constexpr std::size_t kPooledSegments = 8;
      static auto pools = [] {
        std::array<BlockPool, bytesFor(kPooledSegments) / 8> made;
        for (std::size_t i = 0; i < made.size(); ++i) made[i] = BlockPool((i + 1) * 8);
        return made;
      }();
      return bytes <= bytesFor(kPooledSegments) ? &pools[bytes / 8 - 1] : nullptr;
    }
  };
  static_assert(sizeof(Points) % alignof(Anchor) == 0);

  static void move(const sdk::RealMatrix& m, Anchor& a) {
    a.p = transformPoint(m, a.p);
    a.in = transformPoint(m, a.in);
    a.out = transformPoint(m, a.out);
  }
  static void move(const sdk::RealMatrix& m, sdk::PathSegment& s) {
    s.p = transformPoint(m, s.p);
    s.in = transformPoint(m, s.in);
    s.out = transformPoint(m, s.out);
  }
  // The pending moves' matrices, the first made first.
  struct Moves {
    std::array<sdk::RealMatrix, kMaxPending> matrices;
    std::size_t count = 0;
    void apply(sdk::PathSegment& s) const {
      for (std::size_t i = 0; i < count; ++i) move(matrices[i], s);
    }
  };
  Moves pendingMoves() const {
    Moves moves;
    moves.count = pending_ ? pending_->depth() : 0;
    std::size_t i = moves.count;
    for (const PendingMove* m = pending_.get(); m; m = m->before()) moves.matrices[--i] = m->matrix();
    return moves;
  }
  // Makes the points this path's own, `count` of them, every pending move applied: the first `keep`
  // segments are kept (those up to `count`), the others are the caller's to write.
  void own(std::size_t count, std::size_t keep) {
    if (points_ && points_.useCount() == 1 && !pending_ && points_->count == count) return;
    Shared<Points> own = Points::make(count);
    const Moves moves = pendingMoves();
    for (std::size_t i = 0, kept = std::min({size(), count, keep}); i < kept; ++i) {
      sdk::PathSegment s = points_->segment(i);
      moves.apply(s);
      own->set(i, s);
    }
    points_ = std::move(own);
    pending_.reset();
  }

  Shared<Points> points_;             // never written while shared
  Shared<const PendingMove> pending_;  // applied when read
};

}  // namespace host::doc
