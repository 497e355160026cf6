#include "effects/fractalize_paths.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/globals.h"
#include "effects/fractalize_shapes.h"
#include "geometry/path_segment.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using sdk::PathSegment;
using sdk::RealBezier;
using sdk::RealPoint;

constexpr double kFlatness = 0.001;
constexpr int16_t kArtGroup = 1;
constexpr int16_t kArtPath = 2;
constexpr int16_t kArtCompoundPath = 3;
constexpr int16_t kArtTextPath = 8;
// The working array of the subdivision and the levels, made once for a whole walk.
constexpr char kWorkName[] = "fracSegs";

// A named host block of `count` T, given back when it goes.
template <class T>
class HostArray {
 public:
  HostArray(std::size_t count, const char* name) {
    void* block = nullptr;
    result_ = sBlocks->allocateBlock(sizeof(T) * std::max<std::size_t>(count, 1), name, &block);
    if (result_ == sdk::kNoError && block == nullptr) result_ = sdk::kOutOfMemory;
    if (result_ == sdk::kNoError) data_ = static_cast<T*>(block);
  }
  ~HostArray() {
    if (data_ != nullptr) sBlocks->freeBlock(data_);
  }
  HostArray(const HostArray&) = delete;
  HostArray& operator=(const HostArray&) = delete;

  sdk::ErrorCode result() const { return result_; }
  T* get() const { return data_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  sdk::ErrorCode result_ = sdk::kNoError;
};

// Moves the anchor and both handles by one random offset on x, then one on y.
void Jitter(PathSegment& s, double amplitude) {
  const double dx = (sRandom->randomReal() - 0.5) * amplitude;
  s.p.h += dx;
  s.in.h += dx;
  s.out.h += dx;
  const double dy = (sRandom->randomReal() - 0.5) * amplitude;
  s.p.v += dy;
  s.in.v += dy;
  s.out.v += dy;
}

double Distortion(const FractalizeParams& params) {
  return params.uneven_f != 0 ? FractalizeDetailLength(params) * params.uneven / 100 : 0;
}

bool IsFinite(RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }
bool IsFinite(const PathSegment& s) { return IsFinite(s.p) && IsFinite(s.in) && IsFinite(s.out); }

// Cuts one segment, from entry `j` to `end`, into pieces. Answers the cuts made, or -1 when an
// entry would no longer fit.
int32_t CutSegment(const FractalizeParams& params, FractalSegment* work, int32_t j, PathSegment& end) {
  const double g = FractalizeDetailLength(params);
  const double m = params.gapSpaceRatio / 100;
  const double s = m > 0 ? params.shiftGapRatio / 100 : 0;
  const bool constant = params.constantSize != 0;
  FractalSegment start = work[j];
  const double length = sRealBezier->bezierLength(RealBezier{start.p, start.out, end.in, end.p}, kFlatness);
  // Far more pieces than fit are as good as any larger number.
  const int64_t whole = static_cast<int64_t>(std::min(length / g, static_cast<double>(kFractalSegmentSlots) * 4));
  int64_t cuts = 0;
  double piece = 0;
  if (constant) {
    piece = g;
    cuts = whole;
  } else {
    cuts = whole > 0 ? whole - 1 : whole;
    piece = length / static_cast<double>(cuts + 1);
  }
  double gap = 0;
  double solid = piece;
  const bool skips = m != 0 && !(constant && whole == 0);
  if (skips) {
    gap = piece * m * 0.5;
    solid = (1 - m * 0.5) * piece;
    cuts = cuts * 2 + 1 + (s > 0 ? 1 : 0);
  }
  if (!constant && cuts == 0) {
    work[j].replace = 1;
    return 0;
  }
  // A segment that would need more entries than fit fails before any work, so that huge art costs
  // no more than art at the limit. Equal pieces make every planned cut; pieces of constant size
  // may end a piece pair early, where the curve does.
  if (j + cuts - (constant ? 4 : 0) >= kFractalEntryLimit) return -1;
  work[j].replace = 0;
  int32_t made = 0;
  for (int64_t n = 0; n < cuts; ++n) {
    double size = solid;
    int32_t flag = 1;
    if (skips) {
      if (n == 0 && s > 0) {
        size = gap * s;
        flag = 0;
      } else {
        const bool odd = n % 2 == 1;
        const bool solidPiece = s > 0 ? odd : !odd;
        size = solidPiece ? solid : gap;
        flag = solidPiece ? 1 : 0;
      }
    }
    const RealBezier rest{start.p, start.out, end.in, end.p};
    // Before the first cut the rest is the whole segment, whose length is known.
    const double remaining = n == 0 ? length : sRealBezier->bezierLength(rest, kFlatness);
    if (size > remaining) {
      if (constant) break;
      size = remaining;
    }
    double t = 0;
    if (sRealBezier->bezierParameterAtLength(rest, size, kFlatness, &t) != sdk::kNoError) break;
    if (j + n + 1 >= kFractalEntryLimit) return -1;
    RealBezier first, second;
    sRealBezier->bezierDivide(rest, t, &first, &second);
    start.out = first.p1;
    FractalSegment cut;
    cut.p = first.p3;
    cut.in = first.p2;
    cut.out = second.p1;
    cut.corner = false;
    end.in = second.p2;
    if (n == 0) work[j] = start;
    cut.replace = constant && n >= cuts - 1 ? 0 : (skips ? 0 : 1);
    const std::size_t at = static_cast<std::size_t>(j + n);
    work[at + 1] = cut;
    work[at].out = start.out;
    work[at].replace = flag;
    start = cut;
    ++made;
  }
  return made;
}

// The map that lays the generator's base from `from` to `to`.
struct GeneratorPlacement {
  RealPoint origin;  // the generator's first anchor
  RealPoint at;
  double cosA, sinA;

  // The rotation by the base's angle and the scale to its length in one: (dx, dy) / base.
  GeneratorPlacement(RealPoint g0, double base, RealPoint from, RealPoint to)
      : origin(g0), at(from), cosA((to.h - from.h) / base), sinA((to.v - from.v) / base) {}
  RealPoint operator()(RealPoint p) const {
    const double x = p.h - origin.h, y = p.v - origin.v;
    return {at.h + x * cosA - y * sinA, at.v + x * sinA + y * cosA};
  }
};

// The points a fractal of `entries` subdivided entries would have at most; beyond
// kFractalPointLimit (the product is kept in 64 bits) the answer is only "too many".
int64_t PredictedPoints(int32_t level, int32_t pieces, int32_t entries, bool closed) {
  int64_t e = 1;
  for (int32_t i = 0; i < level && e <= kFractalPointLimit; ++i) e *= pieces - 1;
  return closed ? e * entries : e * (entries - 1) + 1;
}

// One level: the source's replaced pieces swapped for the generator in `target`; answers the new
// entry count.
int32_t GenerateLevel(const std::vector<PathSegment>& gen, double base, FractalSegment* source, int32_t count,
                      bool closed, bool last, FractalSegment* target) {
  const int32_t p = static_cast<int32_t>(gen.size());
  int32_t i = 0;
  const auto place = [&](FractalSegment& entry, const GeneratorPlacement& map, int32_t k, bool anchor, bool in,
                         bool out) {
    if (anchor) {
      entry.p = map(gen[k].p);
      // Before the last level only anchors count; handles stay on them.
      if (!last) entry.in = entry.out = entry.p;
    }
    if (last && in) entry.in = map(gen[k].in);
    if (last && out) entry.out = map(gen[k].out);
    if (last) entry.corner = gen[k].corner;
  };
  for (int32_t o = 0; o + 1 < count; ++o) {
    const FractalSegment& from = source[o];
    const FractalSegment& to = source[o + 1];
    if (from.replace == 0) {
      target[i].p = from.p;
      target[i].out = from.out;
      if (o == 0) target[i].in = from.in;
      target[i].corner = true;
      target[i].replace = 0;
      ++i;
      target[i].p = to.p;
      target[i].in = to.in;
      target[i].out = to.p;
      target[i].corner = true;
      continue;
    }
    const GeneratorPlacement map(gen.front().p, base, from.p, to.p);
    for (int32_t k = 0; k < p; ++k) {
      const bool lastPoint = k == p - 1;
      place(target[i], map, k, o == 0 || k > 0, o == 0 || k > 0, o == count - 2 || !lastPoint);
      target[i].replace = lastPoint ? 0 : 1;
      if (!lastPoint) ++i;
    }
  }
  if (!closed) {
    target[0].in = target[0].p;
    target[i].out = target[i].p;
    return i + 1;
  }
  const FractalSegment& from = source[count - 1];
  if (from.replace == 0) {
    target[i].p = from.p;
    target[i].out = from.out;
    target[i].corner = true;
    target[i].replace = 0;
    target[0].in = source[0].in;
    target[0].corner = true;
    return i + 1;
  }
  const GeneratorPlacement map(gen.front().p, base, from.p, source[0].p);
  for (int32_t k = 0; k < p; ++k) {
    const int32_t at = k == p - 1 ? 0 : i;
    // The generator's last point falls on entry 0, whose anchor stays.
    place(target[at], map, k, at != 0 && k > 0, k > 0, k < p - 1);
    if (at != 0) {
      target[at].replace = 1;
      ++i;
    }
  }
  return i;
}

// The art list of a matching-art query, given back to the host when it goes.
struct MatchedArt {
  sdk::ArtHandle* arts = nullptr;
  int32_t count = 0;
  ~MatchedArt() {
    if (arts != nullptr) sMemory->disposeMemory(arts);
  }
};

}  // namespace

double FractalizeDetailLength(const FractalizeParams& params) {
  if (!(params.density >= 0.01)) return 7200;
  return std::max(0.5, 72 / params.density);
}

namespace {

// The subdivision; kTooManyAnchors, with no count, when its pieces would not fit.
sdk::ErrorCode Subdivide(const FractalizeParams& params, sdk::ArtHandle path, FractalSegment* work, int32_t& count) {
  count = 0;
  int32_t n = 0;
  if (const sdk::ErrorCode error = sPath->getPathSegmentCount(path, &n)) return error;
  if (n < 2) return sdk::kNoError;
  HostArray<PathSegment> old(static_cast<std::size_t>(n), "old segments");
  if (old.result() != sdk::kNoError) return old.result();
  if (const sdk::ErrorCode error = sPath->getPathSegments(path, 0, n, old.get())) return error;
  bool closed = false;
  if (const sdk::ErrorCode error = sPath->getPathClosed(path, &closed)) return error;
  for (int32_t i = 0; i < n; ++i)
    if (!IsFinite(old[i])) return sdk::kNoError;
  static_cast<PathSegment&>(work[0]) = old[0];
  work[0].replace = 0;
  int32_t j = 0;
  for (int32_t segment = 0; segment + 1 < n; ++segment) {
    if (j >= kFractalEntryLimit) return kTooManyAnchors;
    PathSegment end = old[segment + 1];
    const int32_t made = CutSegment(params, work, j, end);
    if (made < 0 || j + made + 1 >= kFractalEntryLimit) return kTooManyAnchors;
    j += made + 1;
    static_cast<PathSegment&>(work[j]) = end;
    work[j].replace = 0;
  }
  int32_t entries = j + 1;
  if (closed) {
    if (j >= kFractalEntryLimit) return kTooManyAnchors;
    PathSegment end = work[0];
    const int32_t made = CutSegment(params, work, j, end);
    if (made < 0) return kTooManyAnchors;
    work[0].in = end.in;
    entries = j + made + 1;
  }
  if (entries >= kFractalPointLimit) return kTooManyAnchors;
  if (const double f = Distortion(params); f != 0) {
    for (int32_t i = 0; i < entries; ++i) Jitter(work[i], f);
  }
  count = entries;
  return sdk::kNoError;
}

}  // namespace

sdk::ErrorCode FractalizeSubdivideSegments(const FractalizeParams& params, sdk::ArtHandle path, FractalSegment* work,
                                           int32_t& count) {
  const sdk::ErrorCode error = Subdivide(params, path, work, count);
  return error == kTooManyAnchors ? sdk::kNoError : error;
}

namespace {

// What became of a path that kept its shape without an error: the values drew nothing on it, its
// pieces not fitting (kTooManyAnchors) or its points passing what a number holds (kMapOverflow);
// 0 when it was drawn or its art gives nothing to draw (fewer than two anchors).
struct PathOutcome {
  bool drawn = false;
  sdk::ErrorCode undrawn = sdk::kNoError;
};

// The fractal of one path with `source` (kFractalSegmentSlots entries) as its working array; the
// parameters are admitted already.
sdk::ErrorCode FractalizePathIn(const FractalizeParams& params, const PathSegment* generator, int32_t pieces,
                                sdk::ArtHandle path, const HostArray<FractalSegment>& source, PathOutcome& outcome) {
  if (generator == nullptr || pieces < 2) return sdk::kNoError;
  int32_t count = 0;
  if (const sdk::ErrorCode error = Subdivide(params, path, source.get(), count)) {
    if (error != kTooManyAnchors) return error;
    outcome.undrawn = error;
    return sdk::kNoError;
  }
  if (count < 2 || count > kFractalPointLimit) return sdk::kNoError;
  bool closed = false;
  if (const sdk::ErrorCode error = sPath->getPathClosed(path, &closed)) return error;
  const int64_t predicted = PredictedPoints(params.level, pieces, count, closed);
  if (predicted < 1 || predicted > kFractalPointLimit) return kTooManyAnchors;

  std::vector<PathSegment> gen(generator, generator + pieces);
  const double base = std::hypot(gen.back().p.h - gen.front().p.h, gen.back().p.v - gen.front().p.v);
  if (!(base > 0)) return sdk::kNoError;
  gen.front().corner = gen.back().corner = true;
  HostArray<FractalSegment> target(static_cast<std::size_t>(predicted), "newSegs");
  if (target.result() != sdk::kNoError) return target.result();
  const double c = Distortion(params);
  int32_t n = 0;
  for (int32_t level = 1; level <= params.level; ++level) {
    const bool last = level == params.level;
    n = GenerateLevel(gen, base, source.get(), count, closed, last, target.get());
    if (params.unevenGen_f != 0 && c != 0) {
      for (int32_t i = 0; i < n; ++i) Jitter(target[i], c);
    }
    if (!last) {
      std::copy_n(target.get(), n, source.get());
      count = n;
    }
  }
  HostArray<PathSegment> result(static_cast<std::size_t>(n), "new segments");
  if (result.result() != sdk::kNoError) return result.result();
  for (int32_t i = 0; i < n; ++i) {
    result[i] = target[i];
    // A fractal that overflowed is not written; the path keeps its shape.
    if (!IsFinite(result[i])) {
      outcome.undrawn = kMapOverflow;
      return sdk::kNoError;
    }
  }
  if (const sdk::ErrorCode error = sPath->setPathSegmentCount(path, n)) return error;
  outcome.drawn = true;
  return sPath->setPathSegments(path, 0, n, result.get());
}

// Every path of the chain from `first` on, groups and compound paths entered.
sdk::ErrorCode FractalizeArtChain(const FractalizeParams& params, const PathSegment* generator, int32_t pieces,
                                  sdk::ArtHandle first, const HostArray<FractalSegment>& work);

sdk::ErrorCode FractalizeArtIn(const FractalizeParams& params, const PathSegment* generator, int32_t pieces,
                               sdk::ArtHandle art, const HostArray<FractalSegment>& work) {
  int16_t type = 0;
  if (const sdk::ErrorCode error = sArt->getArtType(art, &type)) return error;
  if (type == kArtPath) {
    PathOutcome outcome;
    return FractalizePathIn(params, generator, pieces, art, work, outcome);
  }
  if (type != kArtGroup && type != kArtCompoundPath) return sdk::kNoError;
  sdk::ArtHandle child = nullptr;
  if (const sdk::ErrorCode error = sArt->getArtFirstChild(art, &child)) return error;
  return FractalizeArtChain(params, generator, pieces, child, work);
}

sdk::ErrorCode FractalizeArtChain(const FractalizeParams& params, const PathSegment* generator, int32_t pieces,
                                  sdk::ArtHandle first, const HostArray<FractalSegment>& work) {
  for (sdk::ArtHandle art = first; art != nullptr;) {
    if (const sdk::ErrorCode error = FractalizeArtIn(params, generator, pieces, art, work)) return error;
    sdk::ArtHandle next = nullptr;
    if (const sdk::ErrorCode error = sArt->getArtSibling(art, &next)) return error;
    art = next;
  }
  return sdk::kNoError;
}

}  // namespace

sdk::ErrorCode FractalizePath(const FractalizeParams& given, const PathSegment* generator, int32_t pieces,
                              sdk::ArtHandle path) {
  FractalizeParams params = given;
  AdmitFractalizeParams(params);
  const HostArray<FractalSegment> work(kFractalSegmentSlots, kWorkName);
  if (work.result() != sdk::kNoError) return work.result();
  PathOutcome outcome;
  return FractalizePathIn(params, generator, pieces, path, work, outcome);
}

sdk::ErrorCode FractalizeArtTree(const FractalizeParams& given, const PathSegment* generator, int32_t pieces,
                                 sdk::ArtHandle art) {
  FractalizeParams params = given;
  AdmitFractalizeParams(params);
  const HostArray<FractalSegment> work(kFractalSegmentSlots, kWorkName);
  if (work.result() != sdk::kNoError) return work.result();
  return FractalizeArtIn(params, generator, pieces, art, work);
}

sdk::ErrorCode FractalizeSelectedPaths(const FractalizeParams& given) {
  FractalizeParams params = given;
  AdmitFractalizeParams(params);
  if (gGlobals->fractalizeReuseSeed != 0) {
    gGlobals->fractalizeReuseSeed = 0;
  } else {
    gGlobals->fractalizeSeed = DefaultSeed();
  }
  sRandom->setRandomSeed(gGlobals->fractalizeSeed);
  int16_t pieces = 0;
  ParseGeneratorShape(params, nullptr, pieces);
  HostArray<PathSegment> generator(static_cast<std::size_t>(std::max<int16_t>(pieces, 1)), "genSegs");
  if (generator.result() != sdk::kNoError) return generator.result();
  ParseGeneratorShape(params, generator.get(), pieces);
  const sdk::MatchingArtSpec specs[] = {{kArtPath, sdk::kArtSelected, sdk::kArtSelected},
                                        {kArtTextPath, sdk::kArtSelected, sdk::kArtSelected}};
  MatchedArt matched;
  if (const sdk::ErrorCode error = sMatchingArt->getMatchingArt(specs, 2, &matched.arts, &matched.count)) return error;
  if (matched.count == 0) return kNoPathSelected;
  const HostArray<FractalSegment> work(kFractalSegmentSlots, kWorkName);
  if (work.result() != sdk::kNoError) return work.result();
  bool drawn = false;
  sdk::ErrorCode undrawn = sdk::kNoError;
  for (int32_t i = 0; i < matched.count; ++i) {
    int16_t type = 0;
    if (const sdk::ErrorCode error = sArt->getArtType(matched.arts[i], &type)) return error;
    if (type != kArtPath) continue;
    PathOutcome outcome;
    if (const sdk::ErrorCode error =
            FractalizePathIn(params, generator.get(), pieces, matched.arts[i], work, outcome)) {
      return error;
    }
    drawn = drawn || outcome.drawn;
    if (undrawn == sdk::kNoError) undrawn = outcome.undrawn;
  }
  // Values that draw on none of the paths are a failure, not a run that changed nothing.
  return drawn ? sdk::kNoError : undrawn;
}

}  // namespace kaleidon
