/*
 * Places copies of symbols along every path of a guide group. PlacementEngine works each path in
 * two passes. Measure chooses each instance's symbol, scale and variations from the fluctuation
 * rows and walks the spacings along the path's Beziers, giving the ratio that end adjustment
 * stretches by. Walk repeats the walk with that ratio and hands each placement to a callback.
 * InstanceMaker turns a placement into a matrix and makes an instance or a stepped expanded copy,
 * and BezierArc supplies arc lengths, their inverse, points and tangents. MetaBrushBuildResult
 * sanitises the record, seeds the host's random numbers and drives the rest per path.
 */
#include "filters/symbol_path_engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/alerts.h"
#include "core/art_access.h"
#include "core/host_string.h"
#include "filters/stepped_paint.h"
#include "suites/host_suites.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr double kPi = std::numbers::pi;
// Smallest scale magnitude AwayFromZero lets through, so no instance shrinks to nothing.
constexpr double kMinScale = 0.0001;
// Smoothing slots: 0 to 6 are the geometric rows, 7 to 14 the eight colour amounts and 15 the
// symbol choice.
constexpr int kMemories = 20;
// Smoothing memories by use.
enum Memory {
  kMemSize = 0, kMemSizeV = 1, kMemAngle = 2, kMemSpacingH = 3, kMemSpacingV = 4, kMemShearH = 5,
  kMemShearV = 6, kMemColor = 7, kMemSymbol = 15,  // 16 and 17 are the stepped paint's distortion
};
// Fluctuation rows.
enum Row {
  // Indices into the record's per-row arrays rowMode, rowInvert, rowAlternate and rowRandom.
  kRowSymbol = 0, kRowSpacingH = 1, kRowSpacingV = 2, kRowSize = 3, kRowSizeV = 4, kRowShearH = 5,
  kRowShearV = 6, kRowAngle = 7, kRowDistortionH = 8, kRowDistortionV = 9, kRowColor = 10,
};
// How a row gets its factor: kEven from the random number alone, kStrokeWidth from the sampled
// stroke width, kDirection from the tangent against the shift angle and kPeriod from the instance
// counter.
enum RowMode { kEven = 0, kStrokeWidth = 1, kDirection = 2, kPeriod = 3 };

// The warning shown at most once per build when an expanded instance carried pattern paint.
constexpr char kPatternWarning[] =
    "パターン・オブジェクトを含むものは「シンボル・インスタンスを拡張する」オプションには対応していません。";

// Gauss-Legendre nodes and weights on [-1, 1], five points.
constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                0.2369268850561891};

// A value with no number takes the fallback, so Clamped gives a damaged record field a default
// inside the range, e.g. a spacing with no number becomes 1.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
double Clamped(double value, double low, double high, double fallback) {
  return std::clamp(Finite(value, fallback), low, high);
}

// Brings an angle into -pi..pi, in one step whatever its size.
double Wrapped(double angle) { return std::remainder(angle, 2 * kPi); }

// At least kMinScale in magnitude, keeping the sign (0 counts as positive).
double AwayFromZero(double scale) {
  // E.g. 0.00003 becomes 0.0001 and -0.00003 becomes -0.0001. A NaN fails both tests and becomes
  // kMinScale.
  if (std::fabs(scale) >= kMinScale) return scale;
  return scale < 0 ? -kMinScale : kMinScale;
}

// `m` first, then `n`.
sdk::RealMatrix Then(const sdk::RealMatrix& m, const sdk::RealMatrix& n) {
  // A point goes through m and the result through n; Place builds its matrix step by step this
  // way.
  return {n.a * m.a + n.c * m.b,          n.b * m.a + n.d * m.b,          n.a * m.c + n.c * m.d,
          n.b * m.c + n.d * m.d,          n.a * m.tx + n.c * m.ty + n.tx, n.b * m.tx + n.d * m.ty + n.ty};
}

// The Beziers of a path: one per pair of neighbouring segments, and the closing one of a closed path.
struct PathGeometry {
  std::vector<BezierArc> arcs;  // the open ones, then the closing one when `closed`
  // How many arcs join neighbouring segments: one fewer than the segments.
  std::size_t openCount = 0;
  bool closed = false;
  std::size_t segmentCount = 0;
  // The sum of all arc lengths, the closing one included.
  double length = 0;
  sdk::RealPoint firstAnchor, lastAnchor;
  double startTangent = 0;

  PathGeometry(const std::vector<sdk::PathSegment>& s, bool isClosed) : closed(isClosed), segmentCount(s.size()) {
    if (s.empty()) return;
    auto arc = [&](const sdk::PathSegment& from, const sdk::PathSegment& to) {
      return BezierArc(from.p, from.out, to.in, to.p);
    };
    for (std::size_t i = 0; i + 1 < s.size(); ++i) arcs.push_back(arc(s[i], s[i + 1]));
    openCount = arcs.size();
    // A single segment cannot close, so `closed` is cleared and IsClosing never matches.
    if (closed && s.size() > 1) arcs.push_back(arc(s.back(), s.front()));
    closed = closed && s.size() > 1;
    for (const BezierArc& a : arcs) length += a.Length();
    firstAnchor = s.front().p;
    lastAnchor = s.back().p;
    // A path of one segment has no arc. Its start tangent comes from a Bezier from the anchor
    // through its out and in handles back to the anchor.
    startTangent = arcs.empty() ? BezierArc(s[0].p, s[0].out, s[0].in, s[0].p).TangentAngle(0) : arcs[0].TangentAngle(0);
  }
  // The closing arc comes right after the open ones.
  bool IsClosing(std::size_t arc) const { return closed && arc == openCount; }
};

// The walker's place on a path: the Bezier, the parameter on it and the distance carried over from
// a step that ran off the end of the Bezier before.
struct Walker {
  std::size_t arc = 0;
  double t = 0;
  double carried = 0;

  // One step on the current Bezier; false when it ran off its end (the rest is carried). A step
  // that ends on the end of a path's Bezier within rounding reaches it, one that ends on the end
  // of the closing Bezier (instance 0's place) does not.
  bool Step(const BezierArc& bezier, double step, sdk::RealPoint& point, bool closing) {
    // The length already covered on this Bezier; at t 0 the integral is skipped.
    const double before = t == 0 ? 0 : bezier.LengthTo(t);
    // A carried remainder replaces the step: a step of 10 with 4 left on the previous Bezier
    // carries 6 into this one.
    const double target = before + (carried != 0 ? carried : step);
    const double total = bezier.Length();
    // A rounding slack relative to the Bezier's length, never below 1e-9.
    const double slack = 1e-9 * std::max(1.0, total);
    // On the closing Bezier a target within slack of its end counts as running off, so nothing
    // lands on instance 0's place. On any other Bezier a target up to slack past the end still
    // lands.
    if (closing ? target >= total - slack : target > total + slack) {
      t = 1;
      carried = target - total;
      point = bezier.PointAt(1);
      return false;
    }
    carried = 0;
    // Otherwise the remainder is used up and t is found by inverse arc length.
    t = bezier.TAtLength(target);
    point = bezier.PointAt(t);
    return true;
  }
};

// What the build knows of each prepared symbol.
struct PreparedSymbol {
  sdk::SymbolHandle symbol = nullptr;
  sdk::ArtHandle art = nullptr;  // an instance or an expanded copy, in the temporary group
  // The size of the transform bounds, left 0 when the host finds no bounds.
  double width = 0, height = 0;
  // The centre of the bounds, which Place moves to the origin before scaling.
  sdk::RealPoint centre;
};

// The two passes and the variation rows; pass 2 hands each instance to `place`.
class PlacementEngine {
 public:
  using Random = std::function<double()>;
  PlacementEngine(const MetaBrushPGParams& params, std::vector<double> widths, std::vector<double> heights,
                  Random random)
      : p_(params), widths_(std::move(widths)), heights_(std::move(heights)), random_(std::move(random)) {
    n_ = static_cast<int>(widths_.size());
    // With even spacing every gap is the mean width times the size, e.g. widths 10 and 30 at size
    // 1.5 give 30.
    if (p_.evenSpacing && n_ > 0) {
      double sum = 0;
      for (double w : widths_) sum += w;
      averageWidth_ = sum / n_ * p_.size;
    }
  }

  // MetaBrushBuildResult clears them before the first path and after each Measure, so every path's
  // pass 1 starts from zero memory.
  void ClearMemories() { std::fill(std::begin(memory_), std::end(memory_), 0.0); }

  // Pass 1: the placements of `path` and the end-adjustment ratio.
  double Measure(const PathGeometry& path, double strokeWidth, std::vector<SymbolPlacement>& records) {
    records.clear();
    // No segments or no symbols: no placements and ratio 1.
    if (path.segmentCount == 0 || n_ == 0) return 1;
    strokeWidth_ = strokeWidth;
    counter_ = 0;
    alternation_ = true;
    // The stroke width is sampled only when the size or a row uses it. Otherwise w is -1, which
    // Mode reads as no sample and treats stroke-width rows as even ones.
    bool sampling = p_.sizeByStrokeWidth != 0;
    for (int16_t mode : p_.rowMode) sampling |= mode == kStrokeWidth;
    // This host's strokes have one width along the whole path.
    const double w = sampling ? strokeWidth : -1;
    tangent_ = path.startTangent;
    // The symbol cursor starts at the first symbol, or at the last when the symbol row is
    // inverted.
    cursor_ = p_.rowInvert[kRowSymbol] ? n_ - 1 : 0;
    SymbolPlacement first;
    first.strokeWidthSample = w;
    first.tangentAngle = tangent_;
    // If instance 0's symbol falls outside the symbols, the path gets nothing.
    if (!Vary(first, w)) return 1;
    records.push_back(first);
    counter_ = 1;
    double total = 0;
    // A single-anchor path gets instance 0 only.
    if (path.segmentCount > 1) {
      Walker walker;
      const bool adjusting = p_.endAdjustment != 0;
      // At most kMaxInstancesPerPath instances per path, instance 0 included.
      while (counter_ < static_cast<uint32_t>(kMaxInstancesPerPath)) {
        // In even mode the cursor moves one symbol per instance, wrapping at both ends; a random
        // even row then replaces it in ChooseSymbol.
        if (p_.rowMode[kRowSymbol] == kEven) {
          cursor_ += p_.rowInvert[kRowSymbol] ? -1 : 1;
          if (cursor_ < 0) cursor_ = n_ - 1;
          if (cursor_ >= n_) cursor_ = 0;
        }
        SymbolPlacement next;
        if (!Vary(next, w)) break;
        // Pass 1 steps unstretched.
        const double step = Step(records.back(), next, 1);
        sdk::RealPoint point;
        bool placed = false;
        for (;;) {
          // With end adjustment, once on the closing Bezier with more spacing walked than the path
          // is long, the gap back to instance 0 is added and the walk ends.
          if (path.IsClosing(walker.arc) && adjusting && path.length < total) {
            total += ClosingGap(records);
            break;
          }
          if (walker.Step(path.arcs[walker.arc], step, point, path.IsClosing(walker.arc))) {
            placed = true;
            break;
          }
          // Running off the closing Bezier ends the path; with end adjustment the gap back to
          // instance 0 counts toward the total.
          if (path.IsClosing(walker.arc)) {
            if (adjusting) total += ClosingGap(records);
            break;
          }
          // Running off the last Bezier of an open path ends it too. Otherwise the walk goes on to
          // the next Bezier with the remainder carried.
          if (walker.arc + 1 == path.openCount && !path.closed) break;
          ++walker.arc;
          walker.t = 0;
        }
        if (!placed) break;
        total += step;
        next.strokeWidthSample = w;
        // Kept for the next instance's Vary, which reads the direction from it.
        tangent_ = path.arcs[walker.arc].TangentAngle(walker.t);
        next.tangentAngle = tangent_;
        records.push_back(next);
        ++counter_;
      }
    }
    // The ratio of path length to the spacings walked, e.g. path 100 and total 80 give 1.25, and
    // Walk stretches every step by it. Without end adjustment, or with nothing walked, it is 1.
    return p_.endAdjustment != 0 && path.length != 0 && total != 0 ? path.length / total : 1;
  }

  // Pass 2: where each recorded instance goes. `place(index, point, tangent, factor)` places one;
  // answers how many were placed.
  using Place = std::function<void(std::size_t, sdk::RealPoint, double, double)>;
  std::size_t Walk(const PathGeometry& path, const std::vector<SymbolPlacement>& records, double ratio,
                   const Place& place) {
    if (records.empty()) return 0;
    const bool adjusting = p_.endAdjustment != 0;
    // Mode 1 also scales every instance by the ratio; mode 2 stretches the spacing only.
    const double factor = p_.endAdjustment == 1 ? ratio : 1;
    // Instance 0 sits on the first anchor. With end adjustment its angle is the path's start
    // tangent, otherwise pass 1's.
    place(0, path.firstAnchor, adjusting ? path.startTangent : records[0].tangentAngle, factor);
    std::size_t placedCount = 1;
    Walker walker;
    double distance = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
      // An index outside the symbols ends the walk.
      if (records[i].symbolIndex < 0 || records[i].symbolIndex >= n_) break;
      const double step = Step(records[i - 1], records[i], adjusting ? ratio : 1);
      sdk::RealPoint point;
      bool placed = false;
      for (;;) {
        // With end adjustment the closing Bezier takes no instance whose step would leave less
        // than half a step before instance 0. E.g. length 100, walked 80 and step 15 leave 5 <
        // 7.5, so the walk ends.
        if (path.IsClosing(walker.arc) && adjusting && (path.length - distance) - step < step / 2) break;
        if (walker.Step(path.arcs[walker.arc], step, point, path.IsClosing(walker.arc))) {
          placed = true;
          break;
        }
        if (path.IsClosing(walker.arc)) break;
        if (walker.arc + 1 == path.openCount && !path.closed) {
          // The last instance goes onto the end when the stretched spacing falls short of it.
          if (adjusting && path.length - distance >= step / 2) {
            walker.t = 1;
            point = path.lastAnchor;
            placed = true;
          }
          break;
        }
        ++walker.arc;
        walker.t = 0;
      }
      if (!placed) break;
      distance += step;
      // With end adjustment the angle comes from the place actually reached on the stretched walk;
      // otherwise it comes from pass 1.
      const double tangent = adjusting ? path.arcs[walker.arc].TangentAngle(walker.t) : records[i].tangentAngle;
      place(i, point, tangent, factor);
      ++placedCount;
    }
    return placedCount;
  }

  double Width(int symbol) const { return widths_[static_cast<std::size_t>(symbol)]; }
  double Height(int symbol) const { return heights_[static_cast<std::size_t>(symbol)]; }
  const MetaBrushPGParams& Params() const { return p_; }

 private:
  // Chooses the symbol, the scale and the other variations of the next instance, with the sample
  // and tangent of the instance before; false when the choice falls outside the symbols.
  bool Vary(SymbolPlacement& placement, double w) {
    const int symbol = ChooseSymbol(w);
    if (symbol < 0 || symbol >= n_) return false;
    placement.symbolIndex = static_cast<int16_t>(symbol);
    ComputeScale(symbol, w, placement);
    VaryInstance(placement, w);
    // "+ -" alternates from one instance to the next.
    alternation_ = !alternation_;
    return true;
  }

  // The gap is the even width, or the mean of the two instances' scaled widths, then times spacing
  // and stretch. E.g. widths 10 and 20 at scales 1 and 0.5 give a gap of 10.
  double Step(const SymbolPlacement& before, const SymbolPlacement& after, double stretch) const {
    const double gap = p_.evenSpacing ? averageWidth_
                                      : std::fabs((before.scaleX * Width(before.symbolIndex) +
                                                   after.scaleX * Width(after.symbolIndex)) / 2);
    const double step = gap * p_.spacing * stretch;
    // A step under 1, or one with no number, becomes 1, so each step advances the walk by at least
    // one unit.
    return step < 1 || !std::isfinite(step) ? 1 : step;
  }

  // The spacing between the last instance and instance 0 of a closed path.
  double ClosingGap(const std::vector<SymbolPlacement>& records) const {
    // Like Step's gap, but without stretch and without the floor of 1.
    const SymbolPlacement& last = records.back();
    const SymbolPlacement& first = records.front();
    const double gap = p_.evenSpacing ? averageWidth_
                                      : std::fabs((last.scaleX * Width(last.symbolIndex) +
                                                   first.scaleX * Width(first.symbolIndex)) / 2);
    return gap * p_.spacing;
  }

  // The draw comes first, so every call consumes one random number whatever the weight; weight 0
  // gives 0 and weight 1 gives the raw draw.
  double Smoothed(int slot) {
    const double r = random_();
    const double s = p_.randomWeight;
    if (s == 0) return 0;
    if (s == 1) return r;
    memory_[slot] = (1 - s) * memory_[slot] + s * r;
    return memory_[slot];
  }
  // Alternating rows get a signed draw 2r - 1 in the same smoothing; the others fall back to
  // Smoothed.
  double SmoothedSigned(int slot, bool isSigned) {
    if (!isSigned) return Smoothed(slot);
    const double r = 2 * random_() - 1;
    const double s = p_.randomWeight;
    if (s == 0) return 0;
    if (s == 1) return r;
    memory_[slot] = (1 - s) * memory_[slot] + s * r;
    return memory_[slot];
  }

  // The sampled width against the path's stroke width: w/strokeWidth for an alternating row,
  // 2w/strokeWidth - 1 otherwise. A zero stroke width gives 1.
  double StrokeFactor(int row, double w) const {
    if (strokeWidth_ == 0) return 1;
    return p_.rowAlternate[row] ? w / strokeWidth_ : 2 * w / strokeWidth_ - 1;
  }
  // The angle between the tangent and the shift direction, either sense, 0..pi/2.
  double DirectionAngle() const {
    // E.g. a tangent of 170 degrees against shift angle 0 gives 170, folded to 10.
    double a = std::fabs(Wrapped(tangent_ - p_.shiftAngle));
    return a > kPi / 2 ? kPi - a : a;
  }
  // Unsigned runs from 0 along the shift direction to 1 across it. Signed gives -1 along, 0 at 45
  // degrees and 1 across. Invert flips either.
  double DirectionFactor(bool isUnsigned, bool invert) const {
    const double a = DirectionAngle();
    if (isUnsigned) {
      const double v = a / (kPi / 2);
      return invert ? 1 - v : v;
    }
    const double v = a / (kPi / 4) - 1;
    return invert ? -v : v;
  }
  double PeriodFactor(bool isUnsigned, bool invert) const {
    // periodCount is at least 2 after sanitising, so period - 1 never divides by zero. E.g. period
    // 5 and counter 7 give k 2, unsigned 0.5, signed 0.
    const double period = p_.periodCount;
    const double k = static_cast<double>(counter_ % p_.periodCount);
    if (isUnsigned) {
      const double v = std::clamp(k / (period - 1), 0.0, 1.0);
      return invert ? 1 - v : v;
    }
    const double v = std::clamp(k / ((period - 1) / 2) - 1, -1.0, 1.0);
    return invert ? -v : v;
  }
  int Mode(int row, double w) const {
    const int mode = p_.rowMode[row];
    // A stroke-width row without a sample behaves as an even row.
    return mode == kStrokeWidth && w < 0 ? kEven : mode;
  }
  // The factor of a row in modes 1 to 3.
  double SourceFactor(int row, int mode, double w) const {
    const bool invert = p_.rowInvert[row] != 0;
    switch (mode) {
      case kStrokeWidth: return invert ? -StrokeFactor(row, w) : StrokeFactor(row, w);
      case kDirection: return DirectionFactor(p_.rowAlternate[row] != 0, invert);
      default: return PeriodFactor(p_.rowAlternate[row] != 0, invert);
    }
  }

  // A row's value before the alternation step.
  double RowValueUnalternated(int row, double amount, int slot, double w) {
    // In even mode the random number is drawn even when the row isn't random, keeping the sequence
    // fixed. Inversion negates the value here, while the other modes carry it inside the source
    // factor.
    const int mode = Mode(row, w);
    if (mode == kEven) {
      double v = amount;
      const double x = SmoothedSigned(slot, p_.rowAlternate[row] != 0);
      if (p_.rowRandom[row]) v *= x;
      return p_.rowInvert[row] ? -v : v;
    }
    double v = SourceFactor(row, mode, w) * amount;
    const double x = Smoothed(slot);
    if (p_.rowRandom[row]) v *= x;
    return v;
  }
  double RowValue(int row, double amount, int slot, double w) {
    const double v = RowValueUnalternated(row, amount, slot, w);
    // alternation_ is true for instances 0, 2, 4 and so on, so an alternating row is negated on
    // those.
    return p_.rowAlternate[row] && alternation_ ? -v : v;
  }

  int ChooseSymbol(double w) {
    const int mode = Mode(kRowSymbol, w);
    // The symbol slot's number is drawn for every choice, whatever the mode.
    const double r = Smoothed(kMemSymbol);
    const bool random = p_.rowRandom[kRowSymbol] != 0;
    const bool invert = p_.rowInvert[kRowSymbol] != 0;
    // Truncates toward zero.
    auto floorOrCeil = [](double v) { return static_cast<int>(v > 0 ? std::floor(v) : std::ceil(v)); };
    switch (mode) {
      case kEven:
        // A random even row picks r·n truncated, e.g. r 0.7 with 3 symbols gives 2; r 1 stays at n
        // - 1.
        if (random) cursor_ = std::min(floorOrCeil(r * n_), n_ - 1);
        break;
      case kStrokeWidth:
      case kDirection: {
        double v = 0;
        if (mode == kStrokeWidth) {
          const double f = StrokeFactor(kRowSymbol, w);
          // A stroke factor f above 1 maps to 1 - 1/f in 0..1, e.g. f 4 gives 0.75; f up to 1
          // gives the first symbol.
          v = f <= 1 ? 0 : 1 - 1 / f;
        } else {
          v = DirectionAngle() / (kPi / 2);
        }
        if (invert) v = 1 - v;
        // Without randomness v is rounded to the nearest symbol, e.g. v 0.5 with 4 symbols gives
        // round(1.5) = 2.
        cursor_ = random ? std::min(floorOrCeil(v * n_ * r), n_ - 1) : static_cast<int>(std::round(v * (n_ - 1)));
        break;
      }
      default: {
        // The counter's place in the period in units of period/n, e.g. period 6, 3 symbols and
        // counter 4 give 4 / 2 = 2.
        double v = static_cast<double>(counter_ % p_.periodCount) / (static_cast<double>(p_.periodCount) / n_);
        if (random) v *= r;
        cursor_ = std::min(floorOrCeil(v), n_ - 1);
        if (invert) cursor_ = n_ - 1 - cursor_;
        break;
      }
    }
    return cursor_;
  }

  void ComputeScale(int symbol, double w, SymbolPlacement& placement) {
    double sx = p_.size, sy = p_.size;
    if (p_.sizeByStrokeWidth && w >= 0 && Height(symbol) > 0) {
      // Scaled by the larger of the stroke width and the reference width over the symbol height,
      // e.g. stroke 4, reference 10 and height 20 give half the size.
      const double by = std::max(w, p_.referenceStrokeWidth) / Height(symbol);
      sx = AwayFromZero(sx * by);
      sy = AwayFromZero(sy * by);
    }
    const bool alternating = p_.rowAlternate[kRowSize] && alternation_;
    double v = RowValueUnalternated(kRowSize, p_.sizeJitter.h, kMemSize, w);
    // The row's own alternation is applied here, and a negative scale flips the jitter too, e.g.
    // size -1 with jitter 0.2 gives -0.8.
    if (alternating || sx < 0) v = -v;
    const double horizontal = AwayFromZero(sx * (1 + v));
    double vv = RowValueUnalternated(kRowSizeV, p_.sizeJitter.v, kMemSizeV, w);
    if ((p_.rowAlternate[kRowSizeV] && alternation_) || sy < 0) vv = -vv;
    placement.scaleX = horizontal;
    // Without a separate vertical size both axes take the horizontal scale; the vertical row has
    // still drawn its number.
    placement.scaleY = p_.separateSizeV ? AwayFromZero(sy * (1 + vv)) : horizontal;
  }

  // Rows 8 and 9: the row value without a random number.
  double DistortionValue(int row, double amount, double w) {
    const int mode = Mode(row, w);
    double v = mode == kEven ? (p_.rowInvert[row] ? -amount : amount) : SourceFactor(row, mode, w) * amount;
    return p_.rowAlternate[row] && alternation_ ? -v : v;
  }

  void VaryInstance(SymbolPlacement& placement, double w) {
    const double width = Width(placement.symbolIndex), height = Height(placement.symbolIndex);
    // A symbol of no width or height, or a size of 0, gives no variation that divides by it.
    auto ratio = [](double a, double b) { return b != 0 ? a / b : 0.0; };
    placement.angleOffset = RowValue(kRowAngle, p_.angleJitter, kMemAngle, w);
    // Spacing offsets are fractions of the symbol's width and height.
    placement.offsetX = RowValue(kRowSpacingH, p_.spacingJitter.h, kMemSpacingH, w) * width;
    placement.offsetY = RowValue(kRowSpacingV, p_.spacingJitter.v, kMemSpacingV, w) * height;
    // Shear jitter is scaled by the symbol's aspect: width over height for the horizontal shear,
    // height over width for the vertical.
    placement.shearH = RowValue(kRowShearH, p_.shearJitter.h, kMemShearH, w) * ratio(width, height);
    placement.shearV = RowValue(kRowShearV, p_.shearJitter.v, kMemShearV, w) * ratio(height, width);
    // Divided by |size| because the matrix scales the distortion again, e.g. jitter 0.1, width 40
    // and size 2 give 2 units before scaling and 4 after a scale of 2; size 0 gives none.
    placement.distortionH = DistortionValue(kRowDistortionH, p_.distortionJitter.h, w) * ratio(width, std::fabs(p_.size));
    placement.distortionV =
        DistortionValue(kRowDistortionV, p_.distortionJitter.v, w) * ratio(height, std::fabs(p_.size));
    // Colour: c, m, y, k, r, g, b, gray.
    double offsets[kSymbolPathColorAmounts];
    // Modes 1 to 3 use one factor for all eight amounts; each amount keeps its own smoothing slot
    // 7 + i.
    const int mode = Mode(kRowColor, w);
    const bool alternating = p_.rowAlternate[kRowColor] && alternation_;
    const double f = mode == kEven ? 0 : SourceFactor(kRowColor, mode, w);
    for (int i = 0; i < kSymbolPathColorAmounts; ++i) {
      const double amount = p_.colorJitter[i];
      double v = 0;
      if (mode == kEven) {
        const double x = SmoothedSigned(kMemColor + i, p_.rowAlternate[kRowColor] != 0);
        v = p_.rowRandom[kRowColor] ? amount * x : amount;
        if (alternating) v = -v;
        if (p_.rowInvert[kRowColor]) v = -v;
      } else {
        v = f * amount;
        const double x = Smoothed(kMemColor + i);
        if (p_.rowRandom[kRowColor]) v *= x;
        if (alternating) v = -v;
      }
      offsets[i] = v;
    }
    // Split as c, m, y, k, then r, g, b, then gray.
    std::copy(offsets, offsets + 4, placement.fourColorOffsets);
    std::copy(offsets + 4, offsets + 7, placement.rgbOffsets);
    placement.grayOffset = offsets[7];
  }

  // A copy of the sanitised record, not a reference to it.
  MetaBrushPGParams p_;
  std::vector<double> widths_, heights_;
  Random random_;
  int n_ = 0;
  double averageWidth_ = 0;
  double memory_[kMemories] = {};
  // Measure sets it again at each path's start; Vary toggles it after each instance.
  bool alternation_ = true;
  // The last chosen symbol, which even mode steps from.
  int cursor_ = 0;
  // Instances recorded on this path so far; period mode reads it.
  uint32_t counter_ = 0;
  // The tangent of the last recorded instance.
  double tangent_ = 0;
  double strokeWidth_ = 0;
};

// Pass 2's host side: the instances of one build, made where the engine says.
class InstanceMaker {
 public:
  InstanceMaker(const MetaBrushPGParams& params, const std::vector<PreparedSymbol>& symbols)
      : p_(params), symbols_(symbols) {}

  // Starts a path: its instances go into `group`; the fade starts anew.
  void StartPath(sdk::ArtHandle group, std::size_t instanceCount) {
    group_ = group;
    top_ = last_ = nullptr;
    fadeRatio_ = 1;
    // Reset so each guide path's distortion smoothing starts from zero.
    stepState_ = MetaBrushStepState{};
    // Mode 1 spreads the fade over this path's recorded instances (10 give 0.1 each), and mode 2
    // over fadeSteps instances; mode 0 doesn't fade.
    fadeStep_ = p_.fadeMode == 1 ? 1.0 / static_cast<double>(instanceCount)
                : p_.fadeMode == 2 ? 1.0 / p_.fadeSteps
                                   : 0;
  }

  void Place(const SymbolPlacement& placement, sdk::RealPoint point, double tangent, double factor) {
    const PreparedSymbol& symbol = symbols_[static_cast<std::size_t>(placement.symbolIndex)];
    // Stacking: 0 each new instance on top, 1 each below; 2 and 3 by the direction.
    bool below = p_.stackingOrder == 1;
    if (p_.stackingOrder >= 2) {
      // Measured against the rotation angle and storedAngle_, which is 0 until orientation 2
      // stores the first tangent. Mode 2 puts an instance below when the difference is at most 0,
      // mode 3 when it is above 0.
      const double d = Wrapped(tangent - p_.angle - storedAngle_);
      below = p_.stackingOrder == 2 ? d <= 0 : d > 0;
    }
    double base = 0;
    // Orientation 0 follows the tangent, 1 has no base angle, and 2 keeps the build's first
    // tangent for every instance of every path.
    if (p_.orientation == 0) base = tangent;
    if (p_.orientation == 2) {
      if (firstOfBuild_) storedAngle_ = tangent;
      base = storedAngle_;
    }
    const double rotation = base + p_.angle + placement.angleOffset;
    // `factor` is the end-adjustment ratio in mode 1, else 1.
    const double sx = factor * placement.scaleX, sy = factor * placement.scaleY;
    const double cosine = std::cos(rotation), sine = std::sin(rotation);
    const double ox = placement.offsetX * cosine - placement.offsetY * sine;
    const double oy = placement.offsetX * sine + placement.offsetY * cosine;
    // Built in order: symbol centre to the origin, scale, shear, rotation, then onto the point
    // plus the rotated offset scaled by sx and sy.
    sdk::RealMatrix m{1, 0, 0, 1, -symbol.centre.h, -symbol.centre.v};
    m = Then(m, {sx, 0, 0, sy, 0, 0});
    m = Then(m, {1, placement.shearV, placement.shearH, 1, 0, 0});
    m = Then(m, {cosine, sine, -sine, cosine, 0, 0});
    m = Then(m, {1, 0, 0, 1, point.h + sx * ox, point.v + sy * oy});
    // A symbol without art still advances the fade.
    if (symbol.art != nullptr) PlaceInstance(symbol, m, placement, sx, below);
    // The ratio falls by fadeStep per instance and stops at 0, e.g. step 0.25 gives 1, 0.75, 0.5,
    // 0.25, 0.
    if (p_.fadeMode != 0 && fadeRatio_ > 0) fadeRatio_ = std::max(0.0, fadeRatio_ - fadeStep_);
    firstOfBuild_ = false;
  }

  bool SawPattern() const { return sawPattern_; }

 private:
  void PlaceInstance(const PreparedSymbol& symbol, const sdk::RealMatrix& m, const SymbolPlacement& placement,
                     double scaleX, bool below) {
    // The first instance goes inside the group on top; later ones go below the previous instance
    // or above the topmost one.
    int16_t order = sdk::kPlaceInsideOnTop;
    sdk::ArtHandle reference = group_;
    if (top_ != nullptr) {
      order = below ? sdk::kPlaceBelow : sdk::kPlaceAbove;
      reference = below ? last_ : top_;
    }
    sdk::ArtHandle copy = nullptr;
    const bool fadeOpacity = p_.fadeMode != 0 && p_.fadeToTransparent;
    // An instance gets the matrix itself, and its fade as opacity.
    if (ArtTypeOf(symbol.art) == sdk::kArtSymbolInstance) {
      sdk::check(sSymbol->newInstanceWithTransform(symbol.symbol, &m, order, reference, &copy));
      if (fadeOpacity) Fade(copy);
    } else {
      // Expanded art is duplicated and stepped. A path is stepped directly with its own fade; a
      // container is stepped path by path, with the fade applied once on the container.
      sdk::check(sArt->duplicateArt(symbol.art, order, reference, &copy));
      if (ArtTypeOf(copy) == sdk::kArtPath) {
        StepPath(copy, m, placement, scaleX, fadeOpacity);
      } else {
        if (fadeOpacity) Fade(copy);
        StepTree(copy, m, placement, scaleX);
      }
    }
    // top_ follows the newest instance placed above; last_ is always the newest.
    if (top_ == nullptr || !below) top_ = copy;
    last_ = copy;
  }

  void Fade(sdk::ArtHandle art) const {
    double opacity = 1;
    sdk::check(sBlendStyle->getOpacity(art, &opacity));
    // The current opacity times the fade ratio, the ratio capped at 1.
    sdk::check(sBlendStyle->setOpacity(art, opacity * std::min(1.0, fadeRatio_)));
  }

  void StepTree(sdk::ArtHandle container, const sdk::RealMatrix& m, const SymbolPlacement& placement, double scaleX) {
    // Paths go through the stepped paint without a fade of their own, since their container is
    // already faded; nested containers are entered.
    for (sdk::ArtHandle child = FirstChildOf(container); child != nullptr; child = NextSiblingOf(child)) {
      switch (ArtTypeOf(child)) {
        case sdk::kArtPath:
          StepPath(child, m, placement, scaleX, false);
          break;
        case sdk::kArtGroup:
        case sdk::kArtCompoundPath:
          StepTree(child, m, placement, scaleX);
          break;
        default:
          // Other art is transformed as a whole object.
          sdk::check(sTransformArt->transformArt(child, &m, 1, sdk::kTransformObjects));
          break;
      }
    }
  }

  // One path of an expanded instance through the stepped paint: its points displaced and mapped,
  // its opacity faded, its paint carried along and its colours stepped.
  void StepPath(sdk::ArtHandle path, const sdk::RealMatrix& m, const SymbolPlacement& placement, double scaleX,
                bool fadeOpacity) {
    // The fade ratio and scale are refreshed per path, while the distortion memories in stepState_
    // carry on from path to path until the next StartPath.
    stepState_.fadeRatio = fadeRatio_;
    stepState_.scaleH = scaleX;
    MetaBrushStep step{p_, stepState_, m};
    step.distortionH = placement.distortionH;
    step.distortionV = placement.distortionV;
    std::copy(std::begin(placement.fourColorOffsets), std::end(placement.fourColorOffsets), step.fourColorOffsets);
    std::copy(std::begin(placement.rgbOffsets), std::end(placement.rgbOffsets), step.rgbOffsets);
    step.grayOffset = placement.grayOffset;
    step.fadeOpacity = fadeOpacity;
    sdk::check(MetaBrushApplyStepToPath(path, step));
    if (step.patternFlag != 0) sawPattern_ = true;
  }

  const MetaBrushPGParams& p_;
  const std::vector<PreparedSymbol>& symbols_;
  sdk::ArtHandle group_ = nullptr, top_ = nullptr, last_ = nullptr;
  double fadeRatio_ = 1, fadeStep_ = 0;
  double storedAngle_ = 0;
  bool firstOfBuild_ = true;
  bool sawPattern_ = false;
  MetaBrushStepState stepState_;
};

std::vector<sdk::PathSegment> SegmentsOf(sdk::ArtHandle path, bool& closed) {
  int32_t count = 0;
  sdk::check(sPath->getPathSegmentCount(path, &count));
  std::vector<sdk::PathSegment> segments(static_cast<std::size_t>(count));
  // An empty path reads no segments.
  if (count > 0) sdk::check(sPath->getPathSegments(path, 0, count, segments.data()));
  sdk::check(sPath->getPathClosed(path, &closed));
  return segments;
}

// Every path under `art`, groups and compound paths entered, in paint order from the top.
void CollectPaths(sdk::ArtHandle art, std::vector<sdk::ArtHandle>& paths) {
  switch (ArtTypeOf(art)) {
    case sdk::kArtGroup:
    case sdk::kArtCompoundPath:
      for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
        CollectPaths(child, paths);
      break;
    case sdk::kArtPath:
      paths.push_back(art);
      break;
    default:
      break;
  }
}

std::vector<PreparedSymbol> PrepareSymbols(const MetaBrushPGParams& p, const std::vector<sdk::SymbolHandle>& symbols,
                                           sdk::ArtHandle temporary) {
  std::vector<PreparedSymbol> prepared;
  for (sdk::SymbolHandle symbol : symbols) {
    // At most kMaxPathSymbols symbols. Invalid ones are skipped, so placement indices count only
    // valid symbols.
    if (prepared.size() == kMaxPathSymbols) break;
    if (!sSymbol->validateSymbol(symbol)) continue;
    PreparedSymbol each;
    each.symbol = symbol;
    // Expanded mode keeps an expanded copy of the symbol's art; otherwise the symbol is placed as
    // an instance.
    if (p.expandInstances) {
      sdk::check(sSymbol->copySymbolArt(symbol, sdk::kPlaceInsideOnBottom, temporary, &each.art));
      sdk::check(ExpandArtTree(each.art));
    } else {
      const sdk::RealMatrix identity{};
      sdk::check(sSymbol->newInstanceWithTransform(symbol, &identity, sdk::kPlaceInsideOnBottom, temporary, &each.art));
    }
    sdk::RealRect bounds;
    const sdk::ErrorCode error = sArt->getArtTransformBounds(
        each.art, nullptr, p.scaleStrokes ? sdk::kBoundsWithStroke : sdk::kBoundsWithoutStroke, &bounds);
    if (error == sdk::kNoError) {
      each.width = bounds.right - bounds.left;
      each.height = bounds.top - bounds.bottom;
      each.centre = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    } else if (error != sdk::kNotFound) {
      sdk::check(error);
    }
    prepared.push_back(each);
  }
  return prepared;
}

std::vector<double> Widths(const std::vector<PreparedSymbol>& symbols) {
  std::vector<double> widths;
  for (const PreparedSymbol& s : symbols) widths.push_back(s.width);
  return widths;
}
std::vector<double> Heights(const std::vector<PreparedSymbol>& symbols) {
  std::vector<double> heights;
  for (const PreparedSymbol& s : symbols) heights.push_back(s.height);
  return heights;
}

}  // namespace

BezierArc::BezierArc(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3) : p_{p0, p1, p2, p3} {
  // Cumulative lengths at the kPieces piece boundaries, each piece integrated by the five-point
  // Gauss-Legendre rule; LengthTo and TAtLength start from them.
  cumulative_[0] = 0;
  for (int i = 0; i < kPieces; ++i)
    cumulative_[i + 1] = cumulative_[i] + PieceLength(static_cast<double>(i) / kPieces, static_cast<double>(i + 1) / kPieces);
}

double BezierArc::Speed(double t) const {
  const double u = 1 - t;
  // The derivative of the cubic: 3[(1-t)²(P1-P0) + 2(1-t)t(P2-P1) + t²(P3-P2)].
  const double dx = 3 * (u * u * (p_[1].h - p_[0].h) + 2 * u * t * (p_[2].h - p_[1].h) + t * t * (p_[3].h - p_[2].h));
  const double dy = 3 * (u * u * (p_[1].v - p_[0].v) + 2 * u * t * (p_[2].v - p_[1].v) + t * t * (p_[3].v - p_[2].v));
  return std::hypot(dx, dy);
}

double BezierArc::PieceLength(double t0, double t1) const {
  // Maps the nodes from -1..1 onto t0..t1; `half` is the interval's scale factor.
  const double half = (t1 - t0) / 2, middle = (t0 + t1) / 2;
  double sum = 0;
  for (int i = 0; i < 5; ++i) sum += kWeights[i] * Speed(middle + half * kNodes[i]);
  return sum * half;
}

double BezierArc::LengthTo(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  // Finds the piece holding t, with t 1 counting into the last piece. Its start comes from the
  // table and the rest is integrated.
  const int piece = std::min(static_cast<int>(t * kPieces), kPieces - 1);
  return cumulative_[piece] + PieceLength(static_cast<double>(piece) / kPieces, t);
}

double BezierArc::TAtLength(double length) const {
  // Lengths outside 0..Length clamp to the ends.
  if (length <= 0) return 0;
  if (length >= Length()) return 1;
  // The first boundary above the length names the piece; the first guess interpolates linearly
  // inside it.
  const double* upper = std::upper_bound(cumulative_, cumulative_ + kPieces + 1, length);
  const int piece = std::clamp(static_cast<int>(upper - cumulative_) - 1, 0, kPieces - 1);
  double low = static_cast<double>(piece) / kPieces, high = static_cast<double>(piece + 1) / kPieces;
  double t = low + (high - low) * (length - cumulative_[piece]) / std::max(cumulative_[piece + 1] - cumulative_[piece], 1e-300);
  // Newton steps kept inside the piece, falling back on bisection where the speed vanishes.
  for (int i = 0; i < 30; ++i) {
    const double error = LengthTo(t) - length;
    if (std::fabs(error) < 1e-10) break;
    // The bracket follows the error's sign, so no step can leave the piece.
    if (error > 0) high = t; else low = t;
    const double speed = Speed(t);
    double next = speed > 1e-12 ? t - error / speed : (low + high) / 2;
    if (next <= low || next >= high) next = (low + high) / 2;
    t = next;
  }
  // After 30 rounds t is returned even if it is not within 1e-10.
  return t;
}

sdk::RealPoint BezierArc::PointAt(double t) const {
  const double u = 1 - t;
  // The Bernstein weights of the cubic at t.
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p_[0].h + b * p_[1].h + c * p_[2].h + d * p_[3].h, a * p_[0].v + b * p_[1].v + c * p_[2].v + d * p_[3].v};
}

double BezierArc::TangentAngle(double t) const {
  const double u = 1 - t;
  double dx = 3 * (u * u * (p_[1].h - p_[0].h) + 2 * u * t * (p_[2].h - p_[1].h) + t * t * (p_[3].h - p_[2].h));
  double dy = 3 * (u * u * (p_[1].v - p_[0].v) + 2 * u * t * (p_[2].v - p_[1].v) + t * t * (p_[3].v - p_[2].v));
  if (std::hypot(dx, dy) < 1e-12) {
    // A handle on its anchor: the curve leaves toward the next control point that differs.
    const sdk::RealPoint from = t < 0.5 ? p_[0] : (p_[2].h != p_[3].h || p_[2].v != p_[3].v ? p_[2] : p_[1]);
    const sdk::RealPoint to = t < 0.5 ? (p_[1].h != p_[0].h || p_[1].v != p_[0].v ? p_[1] : p_[2]) : p_[3];
    dx = to.h - from.h;
    dy = to.v - from.v;
    if (dx == 0 && dy == 0) {
      dx = p_[3].h - p_[0].h;
      dy = p_[3].v - p_[0].v;
    }
  }
  // A Bezier whose points all coincide reports angle 0.
  return dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
}

MetaBrushPGParams SanitizedSymbolPathParams(const MetaBrushPGParams& r) {
  MetaBrushPGParams p = r;
  // Out-of-range choices take the fallback, e.g. orientation 5 becomes 0 and endAdjustment -1
  // becomes 1.
  auto choice = [](int16_t v, int16_t high, int16_t fallback) { return v < 0 || v > high ? fallback : v; };
  p.orientation = choice(p.orientation, 2, 0);
  p.stackingOrder = choice(p.stackingOrder, 3, 0);
  p.fadeMode = choice(p.fadeMode, 2, 0);
  // fadeSteps of at least 1 keeps StartPath's 1 / fadeSteps finite.
  p.fadeSteps = std::clamp<int16_t>(p.fadeSteps, 1, 32767);
  p.endAdjustment = choice(p.endAdjustment, 2, 1);
  p.separateSizeV = choice(p.separateSizeV, 1, 0);
  p.colorMode = choice(p.colorMode, 2, 2);
  for (int16_t& mode : p.rowMode) mode = choice(mode, 3, 0);
  // Damaged numbers take the fallback and then clamp, e.g. spacing 500 becomes 200.
  p.spacing = Clamped(p.spacing, 0, 200, 1);
  p.referenceStrokeWidth = Clamped(p.referenceStrokeWidth, 1, 1000, 10);
  p.size = Clamped(p.size, -200, 200, 1);
  // An angle is an angle: 270 degrees turns as -90 do.
  p.angle = Wrapped(Finite(p.angle, 0));
  // angleJitter clamps to plus or minus pi.
  p.angleJitter = Clamped(p.angleJitter, -kPi, kPi, 0);
  p.shiftAngle = Wrapped(Finite(p.shiftAngle, 0));
  for (sdk::RealPoint* point : {&p.spacingJitter, &p.sizeJitter, &p.shearJitter, &p.distortionJitter}) {
    point->h = Clamped(point->h, -200, 200, 0);
    point->v = Clamped(point->v, -200, 200, 0);
  }
  // periodCount of at least 2 keeps PeriodFactor's period - 1 and ChooseSymbol's division away
  // from zero.
  p.periodCount = std::clamp<uint32_t>(p.periodCount, 2, 32767);
  p.randomWeight = Clamped(p.randomWeight, 0, 1, 1);
  for (double& amount : p.colorJitter) amount = Clamped(amount, 0, 1, 0);
  return p;
}

sdk::ErrorCode MetaBrushBuildResult(sdk::ArtHandle resultGroup, sdk::ArtHandle guideGroup, MetaBrushPGParams& record,
                                    const std::vector<sdk::SymbolHandle>& symbols, OutputBudget& budget,
                                    bool& patternWarning) {
  // Works on a sanitised copy; only instanceCount is written back into `record`.
  const MetaBrushPGParams p = SanitizedSymbolPathParams(record);
  // Seeding from the record gives the same placements each time the same record is built.
  sRandom->setRandomSeed(p.randomSeed);
  // The prepared symbols wait in a group of the object's own result, which goes at the end: the
  // build never touches the layers around the object.
  const sdk::ArtHandle temporary = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, resultGroup);
  const DisposeOnExit disposal(temporary);
  const std::vector<PreparedSymbol> prepared = PrepareSymbols(p, symbols, temporary);
  // With no usable symbol nothing is built, and the record's count stays as it was.
  if (prepared.empty()) return sdk::kNoError;
  PlacementEngine engine(p, Widths(prepared), Heights(prepared), [] { return sRandom->randomReal(); });
  engine.ClearMemories();
  InstanceMaker maker(p, prepared);
  std::vector<sdk::ArtHandle> paths;
  CollectPaths(guideGroup, paths);
  int16_t instanceCount = 0;
  std::vector<SymbolPlacement> records;
  for (sdk::ArtHandle path : paths) {
    bool closed = false;
    const std::vector<sdk::PathSegment> segments = SegmentsOf(path, closed);
    if (segments.empty()) continue;
    const PathGeometry geometry(segments, closed);
    sdk::PathStyle style;
    sdk::check(sPathStyle->getPathStyle(path, &style));
    // An unpainted stroke counts as width 0.
    const double ratio = engine.Measure(geometry, style.strokePaint ? style.stroke.width : 0, records);
    // The work is reserved before it is done: instances per symbol.
    std::vector<int64_t> perSymbol(prepared.size());
    for (const SymbolPlacement& placement : records) ++perSymbol[static_cast<std::size_t>(placement.symbolIndex)];
    for (std::size_t k = 0; k < prepared.size(); ++k)
      if (prepared[k].art != nullptr) budget.ReserveCopies(perSymbol[k], prepared[k].art);
    // Cleared after pass 1 so the next path's pass 1 starts from zero; Walk draws nothing from the
    // engine.
    engine.ClearMemories();
    sdk::ArtHandle group = nullptr;
    sdk::check(sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, resultGroup, &group));
    // The fade spreads over the recorded count, which can exceed what Walk places.
    maker.StartPath(group, records.size());
    std::size_t placed = 0;
    // If placing throws, this path's partial group is disposed of before the exception goes on.
    try {
      placed = engine.Walk(geometry, records, ratio, [&](std::size_t i, sdk::RealPoint point, double tangent, double factor) {
        maker.Place(records[i], point, tangent, factor);
      });
    } catch (...) {
      sArt->disposeArt(group);
      throw;
    }
    // The first path that places instances sets the count; any path after it makes the count -1.
    instanceCount = instanceCount == 0 ? static_cast<int16_t>(placed) : int16_t{-1};
    // The guide path is hidden by opacity, not removed.
    if (p.hideSourcePath) sdk::check(sBlendStyle->setOpacity(path, 0));
  }
  record.instanceCount = instanceCount;
  // Shown only while the caller's flag is set; the flag is then cleared, so the same flag doesn't
  // show the warning again.
  if (maker.SawPattern() && patternWarning) {
    patternWarning = false;
    const HostString text(kPatternWarning);
    sdk::check(sUser->warningAlert(text.handle()));
  }
  return sdk::kNoError;
}

MeasuredPath MeasureAndPlaceForTest(const std::vector<sdk::PathSegment>& segments, bool closed, double strokeWidth,
                                    const MetaBrushPGParams& record, const std::vector<double>& widths,
                                    const std::vector<double>& heights) {
  // A fixed seed and a generator of its own make the test repeatable without the host's random
  // numbers.
  uint64_t state = 12345;
  PlacementEngine engine(SanitizedSymbolPathParams(record), widths, heights, [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits become a double in [0, 1).
    return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
  });
  const PathGeometry geometry(segments, closed);
  MeasuredPath result;
  result.ratio = engine.Measure(geometry, strokeWidth, result.placements);
  // Only the points are kept; nothing is made.
  engine.Walk(geometry, result.placements, result.ratio, [&](std::size_t, sdk::RealPoint point, double, double) {
    result.points.push_back(point);
  });
  return result;
}

}  // namespace kaleidon
